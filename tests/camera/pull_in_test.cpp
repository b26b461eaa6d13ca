// Style RPG: a line cast from the pivot toward the wanted point pulls the camera in front of walls.

#include <gtest/gtest.h>

#include <cmath>

#include "camera_test_world.h"

namespace hw::testing {
namespace {

constexpr int kWallLayer = 8;

struct PullInCase {
    const char* name;
    float wall_face_z;  ///< the wall's face toward the hero; the camera looks along +z from -z
    int wall_layer;
    float min_distance;
    float expected;  ///< camera distance after one physics step
};

TEST(RpgPullIn, AWallOnTheLinePutsTheCamera02InFrontOfItAtOnce) {
    const PullInCase cases[] = {
        {"wall between hero and camera", -2.0f, kWallLayer, 0.0f, 1.8f},
        {"below minDistance the pulled-in distance is kept", -2.0f, kWallLayer, 3.0f, 1.8f},
        {"a wall within 0.2 of the pivot gives a negative distance", -0.1f, kWallLayer, 0.0f, -0.1f},
        {"a wall just behind the camera, within the 0.2 margin, still pulls in", -5.1f, kWallLayer, 0.0f,
         4.9f},
        {"a wall beyond the wanted point is not tested", -5.3f, kWallLayer, 0.0f, 5.0f},
        {"a wall on a layer outside collisionLayers is ignored", -2.0f, 3, 0.0f, 5.0f},
    };
    for (const PullInCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        w.wall_at("Wall", c.wall_face_z, c.wall_layer);
        auto& cam = w.camera<SimpleRpgCamera>(&hero, [&](SimpleRpgCamera& s) {
            s.collisionLayers = LayerMask::from_layers({kWallLayer});
            s.minDistance = c.min_distance;
        });
        w.steps();
        EXPECT_NEAR(cam.distance, c.expected, 1e-4f) << c.name;
        const Vector3 at = cam.game_object().position();
        EXPECT_NEAR(at.z, -c.expected, 1e-4f) << c.name << ": placed at the pulled-in distance";
        EXPECT_NEAR(at.x, 0.0f, 1e-5f) << c.name;
    }
}

TEST(RpgPullIn, WhenTheWallGoesTheCameraEasesBackOutAtTheZoomRate) {
    CameraWorld w;
    GameObject& hero = w.hero();
    GameObject& wall = w.wall_at("Wall", -2.0f);
    auto& cam = w.camera<SimpleRpgCamera>(&hero);
    w.steps(5);
    ASSERT_NEAR(cam.distance, 1.8f, 1e-4f);
    w.t.world.destroy(wall.ref());
    w.steps();  // the wall goes at the end of this frame
    ASSERT_NEAR(cam.distance, 1.8f, 1e-4f);
    w.steps();
    EXPECT_NEAR(cam.distance, 1.8f + (5.0f - 1.8f) * 0.32f, 1e-4f) << "16 x 0.02 of the way in one step";
    float previous = cam.distance;
    for (int step = 0; step < 60; ++step) {
        w.steps();
        ASSERT_GT(cam.distance, previous - 1e-6f);
        previous = cam.distance;
    }
    EXPECT_NEAR(cam.distance, 5.0f, 1e-3f);
}

TEST(RpgPullIn, ANegativeDistancePutsTheCameraOnTheFarSideOfThePivot) {
    CameraWorld w;
    GameObject& hero = w.hero({0.0f, 0.0f, 0.0f}, 30.0f);
    const Quaternion facing = Quaternion::yaw_pitch(0.0f, 30.0f);
    GameObject& wall = w.t.world.create_object("Wall");
    wall.set_rotation(facing);
    wall.set_position(facing * Vector3{0.0f, 0.0f, -0.15f});  // face 0.1 behind the pivot
    wall.add_component<BoxCollider>().set_size({4.0f, 4.0f, 0.1f});
    auto& cam = w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) {
        s.originRotation = {30.0f, 0.0f};
    });
    w.steps();
    EXPECT_NEAR(cam.distance, -0.1f, 1e-4f);
    const Vector3 expected = facing.forward() * 0.1f;
    EXPECT_LT(hw::distance(cam.game_object().position(), expected), 1e-4f) << "in front of the hero";
}

TEST(RpgPullIn, GeometryBetweenTheTargetAndALiftedPivotIsNotTested) {
    CameraWorld w;
    GameObject& hero = w.hero();
    // A ceiling between the hero and the lifted pivot: a cast from the hero would meet it, the
    // segment from the pivot to the wanted point runs above it.
    w.box("Ceiling", {0.0f, 1.5f, 0.0f}, {4.0f, 0.2f, 4.0f});
    auto& cam = w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) { s.targetOffset = {0.0f, 3.0f}; });
    w.steps();
    EXPECT_FLOAT_EQ(cam.distance, 5.0f);
    EXPECT_NEAR(cam.game_object().position().y, 3.0f, 1e-5f) << "camera lifted with the pivot";
}

/// Distance of a camera of class Cam after one step, with a sideways pivot offset of 1 and one
/// thin wall piece of 0.4 x 4 x 0.1 centred at `wall`.
template <class Cam>
float distance_with_offset_wall(Vector3 wall, Vector3* camera_at) {
    CameraWorld w;
    GameObject& hero = w.hero();
    w.box("Post", wall, {0.4f, 4.0f, 0.1f});
    auto& cam = w.camera<Cam>(&hero, [](Cam& s) { s.targetOffset = {1.0f, 0.0f}; });
    w.steps();
    *camera_at = cam.game_object().position();
    return cam.distance;
}

TEST(RpgPullIn, TheTouchCameraAimsItsLineCastWithoutTheSidewaysOffset) {
    // Pivot (1, 0, 0). The desktop camera casts to (1, 0, -5.2), the touch camera to (0, 0, -5.2).
    const float s = 4.45f / 5.2f;  // where the touch camera's segment crosses z = -4.45
    const float touch_hit = std::sqrt(s * s + 4.45f * 4.45f) - 0.2f;
    struct Case {
        const char* name;
        Vector3 wall;
        float desktop, touch;
    } cases[] = {
        {"a post on the shifted line stops only the desktop camera", {1.0f, 0.0f, -3.0f}, 2.75f, 5.0f},
        {"a post on the centre line stops only the touch camera", {0.0f, 0.0f, -4.5f}, 5.0f, touch_hit},
    };
    for (const Case& c : cases) {
        Vector3 desktop_at, touch_at;
        EXPECT_NEAR(distance_with_offset_wall<SimpleRpgCamera>(c.wall, &desktop_at), c.desktop, 1e-3f)
            << c.name;
        // The oblique segment meets Bullet's box a few thousandths early (its collision margin).
        EXPECT_NEAR(distance_with_offset_wall<MobileSimpleRpgCamera>(c.wall, &touch_at), c.touch, 1e-2f)
            << c.name;
        EXPECT_NEAR(desktop_at.x, 1.0f, 1e-5f) << c.name << ": both place the camera with the offset";
        EXPECT_NEAR(touch_at.x, 1.0f, 1e-5f) << c.name;
    }
}

}  // namespace
}  // namespace hw::testing

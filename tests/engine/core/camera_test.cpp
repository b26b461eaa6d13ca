// The camera: rays through screen points, points back onto the screen, the main camera lookup,
// copies and refused settings.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/math_expect.h"
#include "support/test_world.h"

namespace hw {
namespace {

using math_expect::near;
using testing::TestWorld;

/// A camera at (1, 2, 3) looking along +x (yaw 90), 90 degrees of vertical view on a 200 x 100
/// screen: the screen edges lie at 45 degrees up and down and at atan(2) to the sides.
class CameraRays : public ::testing::Test {
protected:
    // GoogleTest builds a fresh fixture for each test, so a test may move, re-parent or
    // reconfigure the camera without disturbing the others.
    CameraRays() {
        GameObject& object = t.world.create_object("Camera");
        object.set_position({1.0f, 2.0f, 3.0f});
        // The first argument is the pitch and the second the yaw, despite the order in the
        // function's name. The straight-down case further on passes the 90 first.
        object.set_rotation(Quaternion::yaw_pitch(0.0f, 90.0f));
        camera = &object.add_component<Camera>();
        camera->set_field_of_view(90.0f);
        // The 2:1 shape matters: with a square screen, mixing up the horizontal and vertical scale
        // would go unnoticed.
        camera->set_screen_size({200.0f, 100.0f});
    }
    TestWorld t;
    // Points at a component that belongs to the world in t, so it is usable only while t lives and
    // the camera object is not destroyed.
    Camera* camera = nullptr;
};

// One table row: a pixel, counted from the bottom-left corner, and the direction its ray should
// take.
struct PixelRay {
    Vector2 pixel;
    Vector3 direction;  // unnormalised
};

TEST_F(CameraRays, ThroughTheCentreEdgesAndCorners) {
    // Camera right is world -z, camera up world +y, forward world +x.
    const std::vector<PixelRay> cases{
        {{100, 50}, {1, 0, 0}},    // centre: forward
        {{100, 100}, {1, 1, 0}},   // top edge: 45 degrees up
        {{100, 0}, {1, -1, 0}},    // bottom edge
        {{200, 50}, {1, 0, -2}},   // right edge: tan = 1 * aspect 2
        {{0, 0}, {1, -1, 2}},      // bottom-left corner
        {{200, 100}, {1, 1, -2}},  // top-right corner
        {{150, 75}, {1, 0.5f, -1}},
    };
    for (const PixelRay& c : cases) {
        // The table direction is normalised before comparing because the camera returns unit
        // directions. The length gets its own, tighter check, since distances passed to ray.point
        // depend on it.
        const Ray ray = camera->screen_point_to_ray(c.pixel);
        EXPECT_TRUE(near(ray.direction, c.direction.normalized())) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-6f);
        // The ray starts on the near plane, 0.3 in front of the camera along its forward.
        EXPECT_NEAR(ray.origin.x - 1.0f, 0.3f, 1e-6f);
        EXPECT_TRUE(near(ray.point(0.0f), ray.origin));
    }
    // The origin is the pixel's own place on the near plane, not the camera position. For the
    // bottom-left corner the offsets are the tangents times 0.3: 0.3 forward, 0.3 down and 0.6 to
    // the left, so (1, 2, 3) becomes (1.3, 1.7, 3.6).
    EXPECT_TRUE(near(camera->screen_point_to_ray({100, 50}).origin, {1.3f, 2.0f, 3.0f}));
    EXPECT_TRUE(near(camera->screen_point_to_ray({0, 0}).origin, {1.3f, 1.7f, 3.6f}));
}

// A round trip: a pixel becomes a ray, a point 7 units along it is projected back, and the same
// pixel must come out. The pixels include off-centre ones with unequal x and y, so swapped or
// mirrored axes would fail.
TEST_F(CameraRays, WorldToScreenUndoesTheRay) {
    for (Vector2 pixel : {Vector2{100, 50}, Vector2{0, 0}, Vector2{37, 91}, Vector2{200, 12}}) {
        const Ray ray = camera->screen_point_to_ray(pixel);
        const Vector3 screen = camera->world_to_screen_point(ray.point(7.0f));
        EXPECT_NEAR(screen.x, pixel.x, 1e-3f);
        EXPECT_NEAR(screen.y, pixel.y, 1e-3f);
        // The z result is depth along forward, not distance from the camera. For the centre pixel
        // it is 0.3 + 7 = 7.3, but for the corner (0, 0) only 0.3 + 7 / sqrt(6), about 3.16,
        // because that ray leans away from forward.
        EXPECT_NEAR(screen.z, ray.point(7.0f).x - 1.0f, 1e-4f) << "depth along the camera's forward";
    }
    EXPECT_LT(camera->world_to_screen_point({-5.0f, 2.0f, 3.0f}).z, 0.0f) << "behind the camera";
    // This point is the camera position itself, where the depth is 0 and a plain perspective
    // division would divide by zero. The result must still be finite; its exact value is left
    // open.
    const Vector3 on_plane = camera->world_to_screen_point({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(std::isfinite(on_plane.x) && std::isfinite(on_plane.y));
}

// The camera has no placement of its own, so moving or re-parenting its object must change the
// next ray without any further call.
TEST_F(CameraRays, FollowsItsObjectAndParent) {
    GameObject& rig = t.world.create_object("Rig");
    rig.set_position({0.0f, 10.0f, 0.0f});
    // Passing false keeps the local placement instead of the world one. The two lines below then
    // overwrite it, which leaves the camera exactly at the rig, at height 10.
    camera->game_object().set_parent(&rig, false);
    camera->game_object().set_local_position(Vector3::kZero);
    camera->game_object().set_local_rotation(Quaternion::yaw_pitch(90.0f, 0.0f));  // looking straight down
    const Ray ray = camera->screen_point_to_ray({100, 50});
    EXPECT_TRUE(near(ray.direction, Vector3::kDown));
    // Looking down from height 10, the near plane sits 0.3 lower, at 9.7.
    EXPECT_TRUE(near(ray.origin, {0.0f, 9.7f, 0.0f}));
}

// One bad coordinate discards the whole point: y is a valid 3 here, yet the ray goes through the
// centre in both axes, which is straight along +x for this camera.
TEST_F(CameraRays, NonFiniteScreenPointUsesTheCentre) {
    const Ray ray = camera->screen_point_to_ray({std::nanf(""), 3.0f});
    EXPECT_TRUE(near(ray.direction, Vector3::kRight));
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              std::vector<std::string>{"Camera: screen point is not finite; using the screen centre"});
}

// Each setter returns false, logs one warning and leaves its value alone. The getters at the end
// therefore also pin down the defaults a new camera starts with.
TEST(Camera, RefusedSettingsKeepTheOldValue) {
    TestWorld t;
    Camera& camera = t.world.create_object("Camera").add_component<Camera>();
    EXPECT_FALSE(camera.set_field_of_view(180.0f));
    EXPECT_FALSE(camera.set_field_of_view(std::nanf("")));
    // The clip planes are checked against each other as well as alone: near 2000 fails because far
    // is still 1000, and far 0.2 fails because near is still 0.3. Moving both planes may therefore
    // need a particular order of calls.
    EXPECT_FALSE(camera.set_near_clip_plane(0.0f));
    EXPECT_FALSE(camera.set_near_clip_plane(2000.0f));
    EXPECT_FALSE(camera.set_far_clip_plane(0.2f));
    EXPECT_FALSE(camera.set_far_clip_plane(INFINITY));
    EXPECT_FALSE(camera.set_screen_size({0.0f, 720.0f}));
    EXPECT_EQ(camera.field_of_view(), 60.0f);
    EXPECT_EQ(camera.near_clip_plane(), 0.3f);
    EXPECT_EQ(camera.far_clip_plane(), 1000.0f);
    EXPECT_EQ(camera.screen_size(), (Vector2{1280.0f, 720.0f}));
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{
                  "Camera: field of view 180 refused (must be between 0 and 180 degrees)",
                  "Camera: field of view nan refused (must be between 0 and 180 degrees)",
                  "Camera: near clip plane 0 refused (must be above 0 and below the far plane)",
                  "Camera: near clip plane 2000 refused (must be above 0 and below the far plane)",
                  "Camera: far clip plane 0.2 refused (must be finite and beyond the near plane)",
                  "Camera: far clip plane inf refused (must be finite and beyond the near plane)",
                  "Camera: screen size 0 x 720 refused (both sides must be finite and at least 1 pixel)"}));
}

// All five settings are moved away from their defaults, so a copy that silently started afresh
// would be caught.
TEST(Camera, CopiesKeepTheSettings) {
    TestWorld t;
    GameObject& original = t.world.create_object("Camera");
    Camera& camera = original.add_component<Camera>();
    camera.set_field_of_view(35.0f);
    camera.set_far_clip_plane(50.0f);
    camera.set_near_clip_plane(1.0f);
    camera.set_screen_size({640.0f, 480.0f});
    camera.set_enabled(false);
    GameObject& copy = t.world.instantiate(original.ref());
    Camera* copied = copy.get_component<Camera>();
    ASSERT_NE(copied, nullptr);
    // The copy must own a separate component; sharing the original's would make the comparisons
    // below pass without proving anything.
    ASSERT_NE(copied, &camera);
    EXPECT_EQ(copied->field_of_view(), 35.0f);
    EXPECT_EQ(copied->near_clip_plane(), 1.0f);
    EXPECT_EQ(copied->far_clip_plane(), 50.0f);
    EXPECT_EQ(copied->screen_size(), (Vector2{640.0f, 480.0f}));
    EXPECT_FALSE(copied->enabled());
}

// The candidates are created from least to most suitable, each failing for one reason, and are
// then switched on, switched off and retagged to show that the lookup follows the current state.
TEST(Camera, MainCameraIsTheFirstActiveSwitchedOnCameraTaggedMainCamera) {
    TestWorld t;
    EXPECT_EQ(main_camera(t.world), nullptr);

    GameObject& untagged = t.world.create_object("Loose");
    untagged.add_component<Camera>();
    GameObject& bare = t.world.create_object("NoCamera");
    bare.set_tag("MainCamera");
    GameObject& first = t.world.create_object("First");
    first.set_tag("MainCamera");
    Camera& first_camera = first.add_component<Camera>();
    first_camera.set_enabled(false);
    GameObject& second = t.world.create_object("Second");
    second.set_tag("MainCamera");
    Camera& second_camera = second.add_component<Camera>();
    EXPECT_EQ(main_camera(t.world), &second_camera)
        << "untagged, camera-less and switched-off ones are passed";

    first_camera.set_enabled(true);
    EXPECT_EQ(main_camera(t.world), &first_camera) << "creation order";
    first.set_active(false);
    EXPECT_EQ(main_camera(t.world), &second_camera) << "inactive objects are passed";
    second.set_tag("Untagged");
    EXPECT_EQ(main_camera(t.world), nullptr);
    // Made active again first, so that the tag, the switch and the object state would all qualify
    // it, and the null result can only come from the removal.
    first.set_active(true);
    t.world.destroy(first.ref());
    t.world.step(0.02f);
    EXPECT_EQ(main_camera(t.world), nullptr) << "a removed camera is never returned";
}

}  // namespace
}  // namespace hw

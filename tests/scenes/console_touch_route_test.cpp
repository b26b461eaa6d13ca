// Touch and mouse commands on the bundled on-foot and music screens, given as a route gives them:
// the orbit camera turned and zoomed with the mouse, the touch character sent across the ground by
// a tap, the touch camera dragged and pinched, and the visualizer's colours set with its sliders.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera/MobileSimpleRpgCamera.h"
#include "camera/SimpleRpgCamera.h"
#include "harness/console_commands.h"
#include "harness/transcript.h"
#include "music/MusicVisulizer.h"
#include "platform/camera.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

/// The bundled game with a console on it, in `scene`.
struct RouteGame {
    // A constructor cannot use the fatal ASSERT macros, which return a value-less result, so a
    // failed load is recorded and the test runs on.
    explicit RouteGame(const char* scene) : transcript(nullptr) { EXPECT_TRUE(game.load(scene)); }
    /// Runs the lines in order; every one must run.
    void route(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            const CommandResult result = console.run_line(line);
            // A failure leaves only this helper: the remaining lines are skipped, but the calling
            // test continues with its own checks.
            ASSERT_TRUE(result.ok) << line << ": " << result.error;
        }
    }
    GameObject& at(const char* path) {
        GameObject* found = game.world->find(path);
        // Throwing lets callers use the result as a reference without a null check; the test
        // framework reports the exception as a failure of that test.
        if (!found) throw std::runtime_error(std::string("no active object ") + path);
        return *found;
    }

    // The order of these members matters: the console is built from the game's world and the
    // transcript, so both must exist before it and outlive it.
    testing::BundledGame game;
    Transcript transcript;
    Console console{*game.world, transcript};
};

// Height is left out, so a camera's elevation above the character does not count as distance.
float ground_distance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST(ConsoleTouchRoute, TheMouseTurnsTheOrbitCameraForGoodWithTheRightButtonAndTheWheelZooms) {
    RouteGame t("on-foot");
    t.route({"wait 1"});
    const SimpleRpgCamera& rig = *t.at("Main Camera").get_component<SimpleRpgCamera>();
    // A copy taken before the drags; rig is a reference, so later reads through it show the
    // current yaw.
    const float yaw = rig.originRotation.x;
    const float distance = ground_distance(t.at("Main Camera").position(), t.at("Hero").position());
    t.route({"mouse-drag left 640 360 840 360 0.3", "wait 2"});
    EXPECT_NEAR(rig.originRotation.x, yaw, 1e-3f) << "a left drag only looks around";
    // The same path and duration as the left drag, so the button is the only difference between
    // the two gestures.
    t.route({"mouse-drag right 640 360 840 360 0.3", "wait 0.5"});
    EXPECT_GT(std::fabs(rig.originRotation.x - yaw), 10.0f) << "a right drag moves the resting yaw";
    t.route({"wheel -3", "wait 1"});
    EXPECT_GT(ground_distance(t.at("Main Camera").position(), t.at("Hero").position()), distance + 0.5f)
        << "the wheel toward the player zooms out";
}

TEST(ConsoleTouchRoute, ATapSendsTheTouchCharacterThereAndFingersTurnAndZoomTheTouchCamera) {
    RouteGame t("on-foot");
    // The mouse-driven hero and camera are switched off first, so the main camera looked up below
    // can be the touch layout's.
    t.at("Hero").set_active(false);
    t.at("Main Camera").set_active(false);
    // The layout starts inactive and at() finds only active objects, so it is picked from the
    // scene's roots by name. Once it is active, at() can reach its children.
    GameObject* layout = nullptr;
    for (GameObject* root : t.game.world->scene_roots())
        if (root->name() == "Touch layout") layout = root;
    ASSERT_NE(layout, nullptr);
    layout->set_active(true);
    t.route({"wait 1"});
    GameObject& hero = t.at("Touch layout/Touch hero");
    const Vector3 start = hero.position();
    // The goal lies on the ground about 6.3 m from the start, so ending within 1 m of it requires
    // a real walk.
    const Vector3 goal{start.x + 2.0f, 0.0f, start.z + 6.0f};
    const Camera* camera = main_camera(*t.game.world);
    ASSERT_NE(camera, nullptr);
    const Vector3 seen = camera->world_to_screen_point(goal);
    // A point behind the camera has no usable screen position, so the depth must be positive
    // before x and y are tapped.
    ASSERT_GT(seen.z, 0.0f);
    // The pixel position holds for the camera as it stands now; frames run between the projection
    // and the tap could make it point elsewhere.
    t.route({"tap " + std::to_string(seen.x) + " " + std::to_string(seen.y), "wait 4"});
    EXPECT_LT(ground_distance(hero.position(), goal), 1.0f)
        << "click-to-move by touch walks to the tapped point";

    const MobileSimpleRpgCamera& rig =
        *t.at("Touch layout/Touch camera").get_component<MobileSimpleRpgCamera>();
    const float yaw = rig.originRotation.x;
    t.route({"drag 400 300 700 300 0.5", "wait 0.5"});
    EXPECT_GT(std::fabs(rig.originRotation.x - yaw), 10.0f) << "a one-finger drag turns the view for good";
    // Measured after the turning drag, so the comparison below sees the pinch alone.
    const float before = ground_distance(t.at("Touch layout/Touch camera").position(), hero.position());
    // The fingers stay centred on 640, 360 while their gap grows from 100 to 300 pixels in half a
    // second.
    t.route({"pinch 640 360 100 300 0.5", "wait 1"});
    EXPECT_GT(ground_distance(t.at("Touch layout/Touch camera").position(), hero.position()), before + 0.5f)
        << "spreading two fingers moves the camera away";
}

TEST(ConsoleTouchRoute, TheVisualizerSlidersSetItsHueSaturationAndBrightness) {
    RouteGame t("music");
    MusicVisulizer* visualizer = nullptr;
    for (GameObject* root : t.game.world->scene_roots())
        for (MusicVisulizer* found : root->get_components_in_children<MusicVisulizer>())
            visualizer = found;
    ASSERT_NE(visualizer, nullptr);
    // Three different values, so sliders wired to the wrong fields would be noticed; the short
    // wait lets frames run before the fields are read.
    t.route(
        {"slide Canvas/Hue 0.25", "slide Canvas/Saturation 0.5", "slide Canvas/Brightness 0.75", "wait 0.1"});
    EXPECT_FLOAT_EQ(visualizer->variation, 0.25f);
    EXPECT_FLOAT_EQ(visualizer->s, 0.5f);
    EXPECT_FLOAT_EQ(visualizer->v, 0.75f);
}

}  // namespace
}  // namespace hw

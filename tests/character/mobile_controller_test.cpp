// The touch controller: movement from the written InputX and InputY, always running, no jump,
// run toggle or autorun, touches for click-to-move, and the controllable switch.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "click_scene.h"
#include "on_foot_test_helpers.h"
#include "on_foot_test_world.h"

namespace hw {
namespace {

using testing::ClickScene;
using testing::heading;
using testing::kBlockerEntry;
using testing::kTarget;
using testing::yaw_of;
using TouchController = MobileSimpleRpgPlayerController;

// Length in seconds of one physics step, which turns a speed into the distance per step that sets
// the walk clip's playback speed. It must match the step that OnFootWorld runs.
constexpr float kStep = 0.02f;

/// A touch-controlled character standing at the origin, with clickable ground and a main camera.
struct TouchScene : ClickScene<TouchController> {
    TouchScene()
        : ClickScene<TouchController>("Untagged", [](TouchController& controller) {
              controller.clickToMove = true;
              controller.clickableTags = {"Walkable"};
              // Kept far from the running speed of 6, so that a controller that walked by mistake
              // would show a clearly different velocity.
              controller.walkSpeed = 1.0f;
          }) {}
};

// The two inputs last differently. A sideways input is used up by the turn it causes, 3 degrees
// for one step, while a forward input stays in force until another value is written.
TEST(TouchControllerInput, AWrittenTurnTurnsOnceAndAWrittenForwardInputRunsUntilWrittenAgain) {
    TouchScene s;
    s.hero.controller.InputX(1.0f);
    s.w.steps(1);
    EXPECT_NEAR(yaw_of(s.hero.object), 3.0f, 1e-4f);
    EXPECT_EQ(s.hero.controller.Rotation(), 1.0f);
    s.w.steps(5);
    EXPECT_NEAR(yaw_of(s.hero.object), 3.0f, 1e-4f) << "the turn cleared the input";
    EXPECT_EQ(s.hero.controller.Rotation(), 0.0f);

    s.hero.controller.InputY(1.0f);
    s.w.steps(20);
    EXPECT_NEAR(s.hero.controller.Velocity().magnitude(), 6.0f, 1e-4f) << "always running, walkSpeed unused";
    EXPECT_EQ(s.hero.controller.InputY(), 1.0f);
    EXPECT_EQ(s.hero.animator.Action(), "run");
    s.hero.controller.InputY(0.0f);
    s.w.steps(2);
    EXPECT_EQ(s.hero.controller.Velocity(), Vector3::kZero);
}

// The forward input is written once and must outlast everything the keyboard controller would
// react to, including a vertical axis that stays at -1 to the end.
TEST(TouchControllerInput, KeysAndButtonsOfTheKeyboardControllerDoNothing) {
    TouchScene s;
    s.hero.controller.InputY(1.0f);
    s.w.steps(3);
    // Each round presses, steps, releases and steps again, so it counts as a separate press. The
    // number of rounds is odd because an even number of presses would bring a toggle back to where
    // it began and hide it.
    for (int i = 0; i < 3; ++i) {
        s.w.input.press_key(KeyCode::kR);
        s.w.input.press_button("Jump");
        s.w.input.press_mouse_button(2);
        s.w.input.set_axis("Vertical", -1.0f);
        s.w.steps(1);
        s.w.input.release_key(KeyCode::kR);
        s.w.input.release_button("Jump");
        s.w.input.release_mouse_button(2);
        s.w.steps(1);
    }
    EXPECT_TRUE(s.hero.controller.Grounded());
    EXPECT_EQ(s.hero.controller.InputY(), 1.0f) << "no axes are read";
    EXPECT_NEAR(s.hero.controller.Velocity().magnitude(), 6.0f, 1e-4f) << "R does not switch to walking";
    // With the written input at 0, any remaining velocity would have to come from autorun or from
    // the axis still held at -1.
    s.hero.controller.InputY(0.0f);
    s.w.steps(3);
    EXPECT_EQ(s.hero.controller.Velocity(), Vector3::kZero) << "no autorun";
}

TEST(TouchControllerInput, ANegativeForwardInputBackpedalsWithTheWalkClipReversed) {
    TouchScene s;
    s.hero.controller.InputY(-1.0f);
    s.w.steps(20);
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{0.0f, 0.0f, -3.0f}));
    EXPECT_EQ(s.hero.animator.Action(), "walk");
    // 3 units per second for 0.02 s is 0.06 units a step, which is within the walking range, so
    // the speed is 1 + 13 * 0.06 = 1.78, negated for moving backward.
    EXPECT_NEAR(s.hero.clip_speed(), -(1.0f + 13.0f * 3.0f * kStep), 1e-3f);
}

TEST(TouchControllerInput, TheRightMouseButtonStillMakesTheSidewaysInputStrafe) {
    TouchScene s;
    s.w.input.press_mouse_button(1);
    s.hero.controller.InputX(-1.0f);
    s.w.steps(6);
    // Unlike a turn, strafing leaves the sideways input in place, so one write keeps the character
    // moving for all six steps.
    EXPECT_EQ(s.hero.controller.InputX(), -1.0f);
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{-6.0f, 0.0f, 0.0f}));
    EXPECT_EQ(yaw_of(s.hero.object), 0.0f);
    EXPECT_EQ(s.hero.animator.Action(), "run_strafe_left_90");
}

TEST(TouchClickToMove, TheFirstTouchSetsTheDestinationWhileControllable) {
    struct Case {
        const char* what;
        bool controllable;
        bool second_finger;
        bool moves;
    };
    const std::vector<Case> cases{
        {"one finger", true, false, true},
        {"a second finger elsewhere is ignored", true, true, true},
        {"not controllable", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TouchScene s;
        s.hero.controller.Controllable(c.controllable);
        const Vector3 start = s.hero.object.position();
        // The finger ids 7 and 8 show that the choice does not depend on ids starting at 0 or 1.
        s.w.input.begin_touch(7, s.pixel_of(kTarget));
        // Lets the first finger set the destination alone before the second one lands somewhere
        // else.
        s.w.steps(1);
        if (c.second_finger)
            s.w.input.begin_touch(8, s.pixel_of(kBlockerEntry + Vector3{3.0f, -5.25f, 3.0f}));
        s.w.steps(3);
        if (c.moves) {
            EXPECT_EQ(s.hero.controller.InputY(), 1.0f);
            EXPECT_NEAR(yaw_of(s.hero.object), heading(start, kTarget), 0.1f);
        } else {
            EXPECT_EQ(s.hero.controller.InputY(), 0.0f);
            EXPECT_EQ(s.hero.object.position(), start);
        }
    }
}

// Being not controllable shuts out touches but not written inputs: the turn is still applied once,
// for -3 degrees, and the run still reaches 6 units per second.
TEST(TouchClickToMove, WrittenInputsStillMoveTheCharacterWhenNotControllable) {
    TouchScene s;
    s.hero.controller.Controllable(false);
    s.hero.controller.InputY(1.0f);
    s.hero.controller.InputX(-1.0f);
    s.w.steps(10);
    EXPECT_NEAR(yaw_of(s.hero.object), -3.0f, 1e-4f);
    EXPECT_NEAR(s.hero.controller.Velocity().magnitude(), 6.0f, 1e-4f);
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

TEST(TouchControllerInput, WritesThatAreNotFiniteAreRefusedOnceAndTheCharacterKeepsWalking) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    TouchScene s;
    s.hero.controller.InputY(0.5f);
    s.hero.controller.InputX(0.0f);
    // Drops whatever was logged while the scene was built, so the counts below start from zero.
    s.w.t.log->clear();
    // Three bad values go to three properties, nine refused writes in all, yet each property
    // reports just its first.
    for (float bad : {kNan, kInf, -kInf}) {
        s.hero.controller.InputX(bad);
        s.hero.controller.InputY(bad);
        s.hero.controller.Velocity(Vector3{0.0f, bad, 0.0f});
    }
    EXPECT_EQ(s.hero.controller.InputX(), 0.0f);
    EXPECT_EQ(s.hero.controller.InputY(), 0.5f);
    EXPECT_EQ(s.w.t.log->count(LogLevel::kWarning), 3u) << "one line per property for a run of bad writes";

    s.w.steps(1);
    s.hero.controller.InputY(1.0f);
    s.w.steps(30);
    EXPECT_TRUE(s.hero.controller.Grounded());
    EXPECT_NEAR(s.hero.controller.Velocity().magnitude(), 6.0f, 1e-4f);
    // 30 steps at 6 units per second cover about 3.6 units. A position that had become NaN would
    // fail here too, as comparisons with NaN are false.
    EXPECT_GT(s.hero.object.position().z, 2.0f);
    EXPECT_EQ(s.w.t.log->count(LogLevel::kWarning), 3u);

    // Still silent, because the good write in between went to InputY and each property keeps its
    // own run of bad writes.
    s.hero.controller.InputX(kNan);
    EXPECT_EQ(s.w.t.log->count(LogLevel::kWarning), 3u);
    s.hero.controller.InputX(0.0f);
    s.hero.controller.InputX(kNan);
    EXPECT_EQ(s.w.t.log->count(LogLevel::kWarning), 4u) << "a good write re-arms the report";
}

}  // namespace
}  // namespace hw

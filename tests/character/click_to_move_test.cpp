// Click-to-move of both controllers through the main camera and real ray casts: which hit becomes
// the destination, the approach that slows within 2 units and stops within 0.1, giving up when
// pushed away, the destination found at start, and a scene without a main camera.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
using testing::OnFootWorld;
using testing::yaw_of;
using Controller = SimpleRpgPlayerController;
using TouchController = MobileSimpleRpgPlayerController;

// Each case builds a fresh scene, clicks once at kTarget and runs a single step. The heading after
// that step tells which hit was taken, since the ground point and the entry point on the blocker
// have separate expected headings. The cases that must not move check exact values, so even a
// slight turn or drift fails them.
TEST(ClickToMovePick, TheFirstHitInReportedOrderCarryingAClickableTagBecomesTheDestination) {
    struct Case {
        const char* what;
        std::string blocker_tag;
        std::vector<std::string> tags;
        bool controllable;
        bool click_to_move;
        bool moves;
        // Read only when moves is true, so the cases that stay put leave it empty.
        Vector3 goal;
    };
    const std::vector<Case> cases{
        {"through a non-clickable object onto the ground",
         "Untagged",
         {"Walkable"},
         true,
         true,
         true,
         kTarget},
        {"a clickable object in front wins whatever the tag order",
         "Crate",
         {"Walkable", "Crate"},
         true,
         true,
         true,
         kBlockerEntry},
        {"no hit carries a clickable tag", "Untagged", {"Mud"}, true, true, false, {}},
        {"no clickable tags", "Untagged", {}, true, true, false, {}},
        {"not controllable", "Untagged", {"Walkable"}, false, true, false, {}},
        {"click-to-move off", "Untagged", {"Walkable"}, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickScene<Controller> s(c.blocker_tag, [&](Controller& controller) {
            controller.clickToMove = c.click_to_move;
            controller.clickableTags = c.tags;
        });
        s.hero.controller.Controllable(c.controllable);
        // Taken before the click because the controller turns toward the goal from where the step
        // begins, not from where it ends.
        const Vector3 start = s.hero.object.position();
        s.click(kTarget);
        s.w.steps(1);
        if (c.moves) {
            // Full input also shows that the goal lies at least 2 units away, as the approach
            // would already have scaled the input down nearer than that.
            EXPECT_EQ(s.hero.controller.InputY(), 1.0f);
            EXPECT_NEAR(yaw_of(s.hero.object), heading(start, c.goal), 0.05f);
            EXPECT_NEAR(s.hero.object.forward().y, 0.0f, 1e-6f) << "it faces the point at its own height";
        } else {
            EXPECT_EQ(s.hero.controller.InputY(), 0.0f);
            EXPECT_EQ(yaw_of(s.hero.object), 0.0f);
            EXPECT_EQ(s.hero.object.position(), start);
        }
    }
}

// Follows one approach step by step and checks the input against min(d / 2, 1): 3 units away gives
// 1, 1 unit gives 0.5 and 0.2 units gives 0.1. Below 0.1 units the input drops to 0, which ends
// the loop.
TEST(ClickToMoveApproach, RunsAtFullInputThenSlowsWithinTwoUnitsAndStopsWithinATenth) {
    ClickScene<Controller> s("Untagged", [](Controller& controller) {
        controller.clickToMove = true;
        controller.clickableTags = {"Walkable"};
    });
    s.click(kTarget);
    bool slowed = false;
    bool arrived = false;
    // The limit of 400 steps, 8 seconds of 0.02 s each, turns a character that never arrives into
    // a failure of the assertion after the loop instead of a hang.
    for (int i = 0; i < 400 && !arrived; ++i) {
        // Distance and heading are measured before the step, because the controller picks its
        // input from the position it had before moving. Measured afterwards, d would be one step
        // too short for the formula below.
        const Vector3 from = s.hero.object.position();
        const float d = distance(from, kTarget);
        s.w.steps(1);
        const float input = s.hero.controller.InputY();
        if (input == 0.0f) {
            EXPECT_LT(d, 0.1f + 1e-4f) << "stops only within 0.1";
            arrived = true;
            break;
        }
        // This bound and the one for stopping overlap by 1e-4 on either side of 0.1, so rounding
        // right at the limit may go either way without failing.
        EXPECT_GT(d, 0.1f - 1e-4f) << "goes on only while 0.1 or more away";
        EXPECT_NEAR(input, std::min(d * 0.5f, 1.0f), 1e-4f) << "at distance " << d;
        EXPECT_NEAR(yaw_of(s.hero.object), heading(from, kTarget), 0.1f);
        // Records that at least one step ran below full input; without it the test could pass
        // without ever reaching the slowing part of the formula.
        slowed = slowed || input < 1.0f;
    }
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(slowed);
    const Vector3 reached = s.hero.object.position();
    EXPECT_LT(distance(reached, kTarget), 0.1f);

    // Clicks the same point again after arrival. The input must stay 0 for all ten steps, so the
    // character neither creeps closer nor leaves its idle clip.
    s.click(kTarget);
    s.w.steps(10);
    EXPECT_EQ(s.hero.controller.InputY(), 0.0f) << "the point last reached is no new destination";
    EXPECT_LT(distance(s.hero.object.position(), reached), 1e-4f);
    EXPECT_EQ(s.hero.animator.Action(), "idle");
}

TEST(ClickToMoveApproach, StopsAtOnceWhenPushedAwayFromThePoint) {
    ClickScene<Controller> s("Untagged", [](Controller& controller) {
        controller.clickToMove = true;
        controller.clickableTags = {"Walkable"};
    });
    s.click(kTarget);
    s.w.steps(5);
    // The stop below means something only if the character was still running at full input just
    // before the push, so this has to hold first.
    ASSERT_EQ(s.hero.controller.InputY(), 1.0f);
    const Vector3 pushed = s.hero.object.position() - Vector3{0.0f, 0.0f, 1.0f};
    s.hero.object.set_position(pushed);
    s.w.steps(1);
    EXPECT_EQ(s.hero.controller.InputY(), 0.0f);
    // One step at 0 could be a pause. Ten more steps without input show that the destination was
    // dropped and that the approach does not resume from the new, larger distance.
    s.w.steps(10);
    EXPECT_EQ(s.hero.controller.InputY(), 0.0f);
    EXPECT_LT(distance(s.hero.object.position(), pushed), 0.2f);
}

// Holds the vertical axis at -1 while a destination is set. The backward axis selects the
// backpedal speed, then the destination replaces the input with 1, so the character moves forward
// to the point at 2 units per second.
TEST(ClickToMoveApproach, TheSpeedIsChosenFromTheKeyboardInputBeforeTheDestinationOverridesIt) {
    ClickScene<Controller> s("Untagged", [](Controller& controller) {
        controller.clickToMove = true;
        controller.clickableTags = {"Walkable"};
        // Set explicitly so that the expected speed does not rest on the controller's default.
        controller.backpedalSpeed = 2.0f;
    });
    s.w.input.set_axis("Vertical", -1.0f);
    s.click(kTarget);
    s.w.steps(5);
    EXPECT_EQ(s.hero.controller.InputY(), 1.0f);
    EXPECT_NEAR(s.hero.controller.Velocity().magnitude(), 2.0f, 1e-4f)
        << "toward the point at the backpedal speed";
    // Measuring from the origin after five steps still works because a straight walk to the point
    // keeps the same heading all the way.
    EXPECT_NEAR(yaw_of(s.hero.object), heading({}, kTarget), 0.1f);
}

// A character that starts on its own pending destination is within 0.1 of it, so the first step
// forces the input to 0 although forward is held. That step uses the destination up, and the
// second one lets the forward input through. In the other cases the forward input already counts
// on the first step.
TEST(ClickToMoveStart,
     TheStartingPositionIsAPendingDestinationOnlyForTheKeyboardControllerAwayFromTheOrigin) {
    struct Case {
        const char* what;
        bool touch;
        Vector3 feet;
        bool click_to_move;
        float first_input;
    };
    const std::vector<Case> cases{
        {"keyboard, away from the origin", false, {5.0f, 0.1f, 5.0f}, true, 0.0f},
        {"keyboard, at the origin", false, {0.0f, 0.0f, 0.0f}, true, 1.0f},
        {"keyboard, click-to-move off", false, {5.0f, 0.1f, 5.0f}, false, 1.0f},
        {"touch, away from the origin", true, {5.0f, 0.1f, 5.0f}, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnFootWorld w;
        w.mesh_ground("Ground", 0.0f, {}, 30.0f, "Walkable");
        // Starts at -1, which no case expects, so a value that was never read cannot pass for a
        // result.
        float first = -1.0f;
        float second = -1.0f;
        if (c.touch) {
            // The two controllers give different Hero types, so each branch runs its own steps and
            // hands only the two inputs to the shared checks. The forward input is written during
            // setup, in time for the first step.
            auto hero = w.hero<TouchController>(c.feet, [&](TouchController& controller) {
                controller.clickToMove = c.click_to_move;
                controller.InputY(1.0f);
            });
            w.steps(1);
            first = hero.controller.InputY();
            w.steps(1);
            second = hero.controller.InputY();
        } else {
            w.input.set_axis("Vertical", 1.0f);
            auto hero = w.hero<Controller>(
                c.feet, [&](Controller& controller) { controller.clickToMove = c.click_to_move; });
            w.steps(1);
            first = hero.controller.InputY();
            w.steps(1);
            second = hero.controller.InputY();
        }
        EXPECT_EQ(first, c.first_input);
        EXPECT_EQ(second, 1.0f) << "from the second step on the forward input is used";
    }
}

// The pointer goes down once and is not released during the 20 steps, so a warning given on each
// step would show up as many lines. The backward input meanwhile shows that the rest of the step
// still runs.
TEST(ClickToMoveWithoutCamera, WarnsOnceAndTheControllerGoesOnDrivingTheClips) {
    struct Case {
        bool touch;
        const char* warning;
    };
    for (const Case& c :
         {Case{false, "SimpleRpgPlayerController: no main camera, click-to-move ignores the pointer"},
          Case{true, "MobileSimpleRpgPlayerController: no main camera, click-to-move ignores the pointer"}}) {
        SCOPED_TRACE(c.warning);
        float clip_speed = 0.0f;
        std::vector<std::string> warnings;
        if (c.touch) {
            ClickScene<TouchController> s(
                "Untagged",
                [](TouchController& controller) {
                    controller.clickToMove = true;
                    controller.clickableTags = {"Walkable"};
                },
                false);
            // The false argument above leaves the scene without a main camera.
            s.hero.controller.InputY(-1.0f);
            s.w.input.begin_touch(1, {640.0f, 200.0f});
            s.w.steps(20);
            clip_speed = s.hero.clip_speed();
            // Copied out because the scene, and the log with it, ends with this block.
            warnings = s.w.t.log->texts(LogLevel::kWarning);
        } else {
            ClickScene<Controller> s(
                "Untagged",
                [](Controller& controller) {
                    controller.clickToMove = true;
                    controller.clickableTags = {"Walkable"};
                },
                false);
            s.w.input.set_axis("Vertical", -1.0f);
            s.w.input.press_mouse_button(0);
            s.w.steps(20);
            clip_speed = s.hero.clip_speed();
            warnings = s.w.t.log->texts(LogLevel::kWarning);
        }
        // Comparing the whole list checks the text, that it came once, and that no other warning
        // was logged.
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        EXPECT_LT(clip_speed, -1.0f) << "the walk clip still gets its reverse speed";
    }
}

}  // namespace
}  // namespace hw

// The keyboard controller on flat ground: standing, turning in place, strafing, walking
// backwards, autorun and the controllable switch, through real physics and real input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "on_foot_test_helpers.h"
#include "on_foot_test_world.h"

namespace hw {
namespace {

using testing::Hero;
using testing::OnFootWorld;
using testing::yaw_of;
using Controller = SimpleRpgPlayerController;

// The expected distances and gravity terms are multiplied by this, so it has to equal the length
// of one step of the test world.
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 25;

/// A character standing on mesh ground (top at 0) after it landed and the idle fade ended.
struct Standing {
    // Declared before `hero` because the initializer of `hero` adds the ground to this world first
    // and then the character.
    OnFootWorld w;
    Hero<Controller> hero;

    explicit Standing(const std::function<void(Controller&)>& setup = {})
        : hero((w.mesh_ground("Ground", 0.0f), w.hero<Controller>({0.0f, 0.1f, 0.0f}, setup))) {
        w.steps(kSettleSteps);
    }
    /// Presses and releases key `key` over one frame.
    void tap_key(KeyCode key) {
        // Held for a single step, so a key that toggles something, such as R, toggles it once per
        // call.
        w.input.press_key(key);
        w.steps(1);
        w.input.release_key(key);
    }
};

TEST(StandingStill, StaysPutGroundedAndIdleWithTheGroundPushBeforeGravity) {
    struct Case {
        const char* what;
        float anti_bunny;
        bool walking;  // running switched off with R
        float push;    // expected downward speed before gravity
    };
    // The push is the anti-bunny factor times the current move speed: 0.75 * 6 = 4.5 when running
    // and 0.75 * 3 = 2.25 when walking.
    const std::vector<Case> cases{
        {"running (the default)", 0.75f, false, 0.75f * 6.0f},
        {"walking after R", 0.75f, true, 0.75f * 3.0f},
        {"no anti-bunny push", 0.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Standing s([&](Controller& controller) { controller.antiBunny = c.anti_bunny; });
        if (c.walking) s.tap_key(KeyCode::kR);
        s.w.steps(5);
        const Vector3 rest = s.hero.object.position();
        // Drops the contacts of the landing, so the last record below comes from the ten steps of
        // standing still.
        s.hero.contacts_before.records.clear();
        s.w.steps(10);

        EXPECT_EQ(s.hero.object.position(), rest);
        EXPECT_TRUE(s.hero.controller.Grounded());
        EXPECT_EQ(s.hero.animator.Action(), "idle");
        EXPECT_EQ(s.hero.clip(), "idle");
        EXPECT_EQ(s.hero.clip_speed(), 1.0f);
        ASSERT_FALSE(s.hero.contacts_before.records.empty());
        const testing::ContactRecord& ground = s.hero.contacts_before.records.back();
        EXPECT_EQ(ground.object, "Ground");
        EXPECT_FLOAT_EQ(ground.velocity.x, 0.0f);
        EXPECT_FLOAT_EQ(ground.velocity.z, 0.0f);
        // When running that is 4.5 + 20 * 0.02 = 4.9 downwards, and when walking 2.25 + 0.4 =
        // 2.65.
        EXPECT_FLOAT_EQ(ground.velocity.y, -c.push - 20.0f * kStep) << "the push, then one step of gravity";
        // The record above was taken before the controller handled the contact; this is the
        // velocity left once the step is over.
        EXPECT_EQ(s.hero.controller.Velocity(), Vector3::kZero) << "landing clears the vertical speed";
    }
}

TEST(TurningInPlace, TurnsByHalfTheTurnSpeedPerStepAndShimmies) {
    struct Case {
        float axis;
        float turn_speed;
        const char* clip;
    };
    // Half an axis still picks the full shimmy clip, since only the sign chooses the side. The
    // last case shows that the angle follows `turnSpeed`.
    const std::vector<Case> cases{
        {-1.0f, 6.0f, "shimmy_left"},
        {1.0f, 6.0f, "shimmy_right"},
        {0.5f, 6.0f, "shimmy_right"},
        {1.0f, 10.0f, "shimmy_right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.axis) + " at turn speed " + std::to_string(c.turn_speed));
        Standing s([&](Controller& controller) { controller.turnSpeed = c.turn_speed; });
        const Vector3 rest = s.hero.object.position();
        s.w.input.set_axis("Horizontal", c.axis);
        s.w.steps(10);
        // Ten steps at axis 1 and turn speed 6 give 10 * 6 * 0.5 = 30 degrees, and axis 0.5 gives
        // 15. The yaw is signed, so the left turn ends at -30.
        EXPECT_NEAR(yaw_of(s.hero.object), 10.0f * c.axis * c.turn_speed * 0.5f, 1e-3f);
        EXPECT_EQ(s.hero.controller.Rotation(), c.axis);
        EXPECT_EQ(s.hero.controller.InputX(), 0.0f) << "every turn clears the input";
        EXPECT_EQ(s.hero.object.position(), rest);
        EXPECT_EQ(s.hero.animator.Action(), c.clip);
        EXPECT_EQ(s.hero.clip(), c.clip);

        // Without the axis a single step is enough to drop the turn and ask for "idle" again.
        s.w.input.set_axis("Horizontal", 0.0f);
        s.w.steps(1);
        EXPECT_EQ(s.hero.controller.Rotation(), 0.0f);
        EXPECT_EQ(s.hero.animator.Action(), "idle");
    }
}

TEST(Strafing, TheRightButtonTurnsTheTurnIntoASidewaysMoveWithTheDiagonalFactorFromTheSecondStep) {
    Standing s;
    s.w.input.press_mouse_button(1);
    s.w.input.set_axis("Horizontal", 1.0f);
    s.w.input.set_axis("Vertical", 1.0f);

    // Stepped one at a time, because the diagonal factor used in a step was worked out from the
    // step before.
    s.w.steps(1);
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{6.0f, 0.0f, 6.0f})) << "the first diagonal step uses 1";
    EXPECT_EQ(s.hero.controller.InputX(), 1.0f) << "a strafe keeps the input";
    EXPECT_EQ(s.hero.controller.Rotation(), 0.0f);
    s.w.steps(1);
    // 0.7071 * 6 is about 4.24 on each axis, which brings the total speed back to 6; the first
    // step ran at about 8.5.
    const float diagonal = 0.7071f * 6.0f;
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{diagonal, 0.0f, diagonal}));
    s.w.steps(5);
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{diagonal, 0.0f, diagonal}));
    EXPECT_NEAR(yaw_of(s.hero.object), 0.0f, 1e-4f) << "no turning while the right button is held";
    EXPECT_EQ(s.hero.animator.Action(), "run_strafe_right_45");

    s.w.input.set_axis("Vertical", 0.0f);
    s.w.steps(1);
    // The forward input is already gone, but the reduced factor of the previous diagonal step
    // still applies for this one step.
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{diagonal, 0.0f, 0.0f}))
        << "the factor comes from the inputs of the step before";
    s.w.steps(1);
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{6.0f, 0.0f, 0.0f}));
    EXPECT_EQ(s.hero.animator.Action(), "run_strafe_right_90");
}

TEST(Strafing, WalkingSidewaysPlaysTheWalkStrafeClipFasterWithTheDistancePerStep) {
    Standing s;
    // Switches from running at 6 to walking at 3, which also selects the walk version of the
    // strafe clip.
    s.tap_key(KeyCode::kR);
    s.w.input.press_mouse_button(1);
    s.w.input.set_axis("Horizontal", -1.0f);
    s.w.steps(6);
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{-3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(s.hero.animator.Action(), "walk_strafe_left_90");
    // Walking at 3 covers 3 * 0.02 = 0.06 units per step, so the clip plays at 1 + 0.78 = 1.78
    // times its normal speed.
    EXPECT_NEAR(s.hero.clip_speed(), 1.0f + 13.0f * 0.06f, 1e-3f);
}

TEST(WalkingBackwards, UsesTheBackpedalSpeedAndPlaysTheWalkClipInReverse) {
    // Differs from both the walk speed and the backpedal speed of 3 seen in the autorun test, so
    // the result can only come from this field.
    Standing s([](Controller& controller) { controller.backpedalSpeed = 2.5f; });
    const Vector3 start = s.hero.object.position();
    s.w.input.set_axis("Vertical", -1.0f);
    s.w.steps(20);
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{0.0f, 0.0f, -2.5f}));
    // 2.5 * 0.02 * 20 is one unit, which leaves no room for a slow start: the full speed applies
    // from the first step.
    EXPECT_NEAR(s.hero.object.position().z - start.z, -2.5f * kStep * 20, 1e-3f);
    EXPECT_EQ(s.hero.animator.Action(), "walk");
    EXPECT_EQ(s.hero.clip(), "walk");
    // The distance per step is 2.5 * 0.02 = 0.05, so the speed is -(1 + 0.65) = -1.65; the minus
    // sign makes the clip run backwards.
    const float speed = -(1.0f + 13.0f * 2.5f * kStep);
    EXPECT_NEAR(s.hero.clip_speed(), speed, 1e-3f);
    const float before = s.hero.clips.state("walk")->time();
    s.w.steps(1);
    float moved = s.hero.clips.state("walk")->time() - before;
    // Undoes the wrap of the one second clip. Going from 0.01 back to 0.977 looks like +0.967, and
    // taking off 1 gives the true -0.033.
    if (moved > 0.5f) moved -= 1.0f;
    EXPECT_NEAR(moved, speed * kStep, 1e-4f) << "the clip plays backwards";
}

TEST(Autorun, TheMiddleButtonRunsForwardUntilAnyForwardOrBackwardInput) {
    Standing s;
    // Pressed for one step and released, so the running that follows comes from the stored autorun
    // state and not from a held button.
    s.w.input.press_mouse_button(2);
    s.w.steps(1);
    s.w.input.release_mouse_button(2);
    s.w.steps(10);
    EXPECT_EQ(s.hero.controller.InputY(), 1.0f);
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{0.0f, 0.0f, 6.0f}));
    EXPECT_EQ(s.hero.animator.Action(), "run");

    s.w.input.set_axis("Vertical", -1.0f);
    s.w.steps(3);
    EXPECT_EQ(s.hero.controller.InputY(), -1.0f) << "the back key cancels autorun and is used as it is";
    EXPECT_EQ(s.hero.controller.Velocity(), (Vector3{0.0f, 0.0f, -3.0f}));
    // Letting go of the back key tells a cancelled autorun from one that was merely overridden,
    // which would start again here.
    s.w.input.set_axis("Vertical", 0.0f);
    s.w.steps(3);
    EXPECT_EQ(s.hero.controller.InputY(), 0.0f) << "autorun stays off";
    EXPECT_EQ(s.hero.controller.Velocity(), Vector3::kZero);
}

TEST(Controllable, SwitchedOffItKeepsTheLastForwardInputButStopsTurningAndJumping) {
    Standing s;
    s.w.input.set_axis("Vertical", 1.0f);
    s.w.input.set_axis("Horizontal", 1.0f);
    // The character runs and turns at once, so its heading is no longer zero when control is taken
    // away.
    s.w.steps(5);
    s.hero.controller.Controllable(false);
    s.w.input.set_axis("Vertical", 0.0f);
    s.w.input.set_axis("Horizontal", 0.0f);
    // One step passes after the switch before the heading is sampled, so the comparison covers
    // only uncontrolled steps.
    s.w.steps(1);
    const float heading = yaw_of(s.hero.object);
    const Vector3 before = s.hero.object.position();
    s.w.input.press_button("Jump");
    s.w.steps(1);
    s.w.input.release_button("Jump");
    s.w.steps(9);
    EXPECT_EQ(s.hero.controller.InputY(), 1.0f);
    EXPECT_EQ(s.hero.controller.InputX(), 0.0f);
    EXPECT_NEAR(yaw_of(s.hero.object), heading, 1e-4f);
    // One jump step plus nine more make ten, and 6 * 0.02 * 10 = 1.2 units. The straight-line
    // distance matches only if the heading stays fixed.
    EXPECT_NEAR(distance(s.hero.object.position(), before), 6.0f * kStep * 10, 1e-3f);
    EXPECT_TRUE(s.hero.controller.Grounded()) << "no jump while not controllable";

    s.tap_key(KeyCode::kR);
    s.w.steps(1);
    // The magnitude is compared because the character no longer faces along an axis. The speed of
    // 3 shows that R still switched to walking.
    EXPECT_NEAR(s.hero.controller.Velocity().magnitude(), 3.0f, 1e-4f) << "R is not gated";
}

TEST(InertDriver, AMissingModelLeavesTheControllerMovingWithoutClips) {
    OnFootWorld w;
    w.mesh_ground("Ground", 0.0f);
    auto hero = w.hero<Controller>({0.0f, 0.1f, 0.0f});
    // Cleared before the first step, so the driver already finds no model when it makes its
    // start-up check.
    hero.animator.model = ObjectRef();
    w.steps(kSettleSteps);
    w.input.set_axis("Vertical", 1.0f);
    w.steps(10);
    EXPECT_EQ(hero.controller.Velocity(), (Vector3{0.0f, 0.0f, 6.0f}));
    EXPECT_EQ(hero.animator.Action(), "run") << "the controller goes on asking";
    EXPECT_FALSE(hero.clips.is_playing());
    EXPECT_EQ(w.t.log->texts(), std::vector<std::string>{"SimpleRpgAnimator: No model selected"});
}

}  // namespace
}  // namespace hw

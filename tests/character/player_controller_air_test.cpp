// The keyboard controller off the ground: jumps, rises stopped by ceilings and walls, walking off
// ledges and the fall report, the walkable-contact test at the slope limit, and wall pushes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "on_foot_test_helpers.h"
#include "on_foot_test_world.h"

namespace hw {
namespace {

using testing::ContactRecord;
using testing::fall_reports;
using testing::Hero;
using testing::OnFootWorld;
using Controller = SimpleRpgPlayerController;

// Covers both waits the tests rely on: a drop of 0.1 units at gravity 20 takes about 0.1 s, or 5
// steps of 0.02 s, and the 0.3 s cross-fade to "idle" takes 15 more.
constexpr int kSettleSteps = 25;

/// Presses the "Jump" button for one frame.
void jump(OnFootWorld& w) {
    // The button is down during exactly one step and up again afterwards, so a later call is a new
    // press. When the call returns, the frame that handles the jump has already run.
    w.input.press_button("Jump");
    w.steps(1);
    w.input.release_button("Jump");
}

/// Heights of the character after each of `count` frames.
std::vector<float> heights(OnFootWorld& w, const Hero<Controller>& hero, int count) {
    std::vector<float> found;
    for (int i = 0; i < count; ++i) {
        w.steps(1);
        // Sampled after the step, so the height before the first frame is not in the list.
        found.push_back(hero.object.position().y);
    }
    return found;
}

// Plays the same jump twice, with and without another press in mid-air, and compares the two
// height lists.
TEST(Jump, RisesAtJumpPowerOnlyFromTheGroundAndASecondPressInTheAirDoesNothing) {
    std::vector<std::vector<float>> runs;
    for (bool second_press : {false, true}) {
        OnFootWorld w;
        w.mesh_ground("Ground", 0.0f);
        auto hero = w.hero<Controller>({0.0f, 0.1f, 0.0f});
        w.steps(kSettleSteps);
        const float rest = hero.object.position().y;
        jump(w);
        EXPECT_FALSE(hero.controller.Grounded());
        // Exactly 8, so no gravity has been taken off yet when the jump frame ends.
        EXPECT_EQ(hero.controller.Velocity().y, 8.0f);
        // Five frames at 20 * 0.02 = 0.4 each take the speed from 8 to about 6, so the second
        // press below comes during the rise.
        std::vector<float> path = heights(w, hero, 5);
        EXPECT_EQ(hero.animator.Action(), "jump");
        // Both branches run exactly one frame, which keeps the two paths aligned index by index.
        if (second_press)
            jump(w);
        else
            w.steps(1);
        path.push_back(hero.object.position().y);
        // The whole flight lasts about 2 * 8 / 20 = 0.8 s, or 40 frames, so 60 more frames include
        // the landing and some rest.
        const std::vector<float> rest_of_path = heights(w, hero, 60);
        path.insert(path.end(), rest_of_path.begin(), rest_of_path.end());
        const float peak = *std::max_element(path.begin(), path.end()) - rest;
        EXPECT_GT(peak, 1.4f);
        // An ideal throw at speed 8 under gravity 20 peaks at 64 / 40 = 1.6. Motion in steps that
        // loses speed before each move stays a little under that.
        EXPECT_LT(peak, 8.0f * 8.0f / (2.0f * 20.0f));
        EXPECT_TRUE(hero.controller.Grounded());
        EXPECT_NEAR(hero.object.position().y, rest, 1e-4f);
        // A drop of less than 1.6 units is far below the fall threshold of 10 that applies when a
        // test sets none.
        EXPECT_TRUE(fall_reports(*w.t.log).empty());
        runs.push_back(path);
    }
    // Compared bit for bit: any effect of the second press on speed or timing would show up in
    // some frame.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(Jump, APressWhileFallingFromTheStartDoesNothing) {
    OnFootWorld w;
    w.mesh_ground("Ground", 0.0f);
    auto hero = w.hero<Controller>({0.0f, 3.0f, 0.0f});
    // After five frames the character has dropped only a fraction of its 3 units, so the press is
    // certain to come in the air.
    w.steps(5);
    jump(w);
    EXPECT_LT(hero.controller.Velocity().y, 0.0f);
    EXPECT_EQ(hero.animator.Action(), "fall");
}

TEST(Jump, RisingIntoACeilingOrAWallStopsTheRiseWithoutAPush) {
    struct Case {
        const char* what;
        Vector3 center;
        Vector3 size;
        float forward;  // "Vertical" held while jumping
    };
    // The ceiling's underside is at y = 3 - 0.5 = 2.5, and the wall's near face is at z = 2.5 -
    // 0.5 = 2 and reaches up to y = 10, too high to jump over.
    const std::vector<Case> cases{
        {"ceiling", {0.0f, 3.0f, 0.0f}, {10.0f, 1.0f, 10.0f}, 0.0f},
        {"wall", {0.0f, 5.0f, 2.5f}, {10.0f, 10.0f, 1.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnFootWorld w;
        w.mesh_ground("Ground", 0.0f);
        w.box("Obstacle", c.center, c.size);
        auto hero = w.hero<Controller>({0.0f, 0.1f, 0.0f});
        w.steps(kSettleSteps);
        const float rest = hero.object.position().y;
        w.input.set_axis("Vertical", c.forward);
        // One step with the axis held lets the character walk before it jumps, so the wall case
        // takes off with forward speed.
        w.steps(1);
        // Both lists are emptied together, because entry i of one is paired with entry i of the
        // other below.
        hero.contacts_before.records.clear();
        hero.contacts.records.clear();
        jump(w);
        const std::vector<float> path = heights(w, hero, 40);

        const auto& before = hero.contacts_before.records;
        const auto& after = hero.contacts.records;
        // Each contact is recorded once before and once after the controller handles it, so
        // unequal sizes would make the pairing by index meaningless.
        ASSERT_EQ(before.size(), after.size());
        // Only the first touch of the obstacle matters; later ones may come while the character is
        // already falling.
        const auto first = std::find_if(before.begin(), before.end(),
                                        [](const ContactRecord& r) { return r.object == "Obstacle"; });
        ASSERT_NE(first, before.end());
        const ContactRecord& left = after[static_cast<std::size_t>(first - before.begin())];
        EXPECT_GT(first->velocity.y, 0.0f) << "the contact came while rising";
        EXPECT_EQ(left.velocity.y, 0.0f);
        // Contrast with the WallPush test, where a walking character has its velocity replaced by
        // a push away from the wall.
        EXPECT_EQ(left.velocity.x, first->velocity.x) << "no push while rising";
        EXPECT_EQ(left.velocity.z, first->velocity.z);
        EXPECT_FALSE(left.grounded);
        // A free jump rises more than 1.4 units, so a peak under 1.2 shows that the obstacle
        // really cut it short.
        EXPECT_LT(*std::max_element(path.begin(), path.end()) - rest, 1.2f);
    }
}

/// An upper platform (top at 110, edge at z = 5) over lower ground (top at 100): both heights in
/// one binary range of floats, so the drop between them is exact.
struct LedgeCourse {
    // Must stay declared before `hero`: members are built in declaration order, and the
    // initializer of `hero` already uses this world.
    OnFootWorld w;
    Hero<Controller> hero;
    float fall_start = 0.0f;   // FallPosition in the last airborne frame
    float landing = 0.0f;      // FallPosition after landing
    bool kept_speed = true;    // the horizontal velocity stayed the same in the air
    bool showed_fall = false;  // the "fall" clip was asked for in the air

    // The comma expression puts both boxes into the world before the character, so there is ground
    // under it from the first step.
    explicit LedgeCourse(float fall_threshold)
        : hero((w.box("Platform", {0.0f, 109.5f, -5.0f}, {20.0f, 1.0f, 20.0f}),
                w.box("Lower", {0.0f, 99.5f, 10.0f}, {40.0f, 1.0f, 60.0f}),
                w.hero<Controller>({0.0f, 110.1f, 0.0f}, [=](Controller& controller) {
                    controller.fallThreshold = fall_threshold;
                }))) {
        w.steps(kSettleSteps);
        w.input.set_axis("Vertical", 1.0f);
        bool airborne = false;
        Vector3 air_velocity;
        // Walking 5 units to the edge at speed 6 takes about 42 steps and falling 10 units about
        // 50, so 200 is ample. If no landing comes, `landing` stays 0 and the caller's range check
        // fails.
        for (int i = 0; i < 200; ++i) {
            w.steps(1);
            // The height bound ignores airborne frames close to the lower ground, so the samples
            // come from the free fall and not from the touchdown.
            if (!hero.controller.Grounded() && hero.object.position().y > 100.5f) {
                // The first airborne frame supplies the velocity that the later ones are compared
                // with.
                if (!airborne) air_velocity = hero.controller.Velocity();
                airborne = true;
                kept_speed = kept_speed && hero.controller.Velocity().x == air_velocity.x &&
                             hero.controller.Velocity().z == air_velocity.z;
                showed_fall = showed_fall || hero.animator.Action() == "fall";
                // Overwritten in each airborne frame, so the value from the last one remains after
                // landing.
                fall_start = hero.controller.FallPosition();
            } else if (airborne && hero.controller.Grounded()) {
                landing = hero.controller.FallPosition();
                break;
            }
        }
    }
};

// A first run measures the drop, then the thresholds are derived from that number, so the limit
// can be tested to a single float step.
TEST(WalkingOffALedge, FallsWithItsSpeedAndReportsOnlyTheDropBeyondTheThreshold) {
    // A threshold of 1000 is far beyond the drop of about 10, so this run only measures.
    const LedgeCourse measured(1000.0f);
    ASSERT_GT(measured.landing, 100.0f);
    ASSERT_LT(measured.landing, 100.2f);
    EXPECT_TRUE(measured.kept_speed);
    EXPECT_TRUE(measured.showed_fall);
    const float drop = measured.fall_start - measured.landing;
    ASSERT_GT(drop, 9.8f);
    // The smallest height difference a float can hold at the landing height, and so the smallest
    // drop beyond the threshold that can be reported.
    const float height_step = std::nextafter(measured.landing, 200.0f) - measured.landing;

    struct Case {
        const char* what;
        float threshold;
        std::vector<float> reports;
    };
    // A report holds the drop minus the threshold and comes only when that is above zero. With a
    // drop of 10, a threshold of 7.5 would report 2.5 and a threshold of 10 nothing.
    const std::vector<Case> cases{
        {"drop below the threshold", drop + 1.0f, {}},
        {"drop exactly at the threshold", drop, {}},
        {"drop one float step beyond", drop - height_step, {height_step}},
        {"drop 2.5 beyond", drop - 2.5f, {2.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LedgeCourse run(c.threshold);
        // The thresholds fit only if each run repeats the measured one exactly; otherwise the
        // one-step case would prove nothing.
        EXPECT_EQ(run.fall_start, measured.fall_start) << "the runs are the same";
        EXPECT_EQ(run.landing, measured.landing);
        EXPECT_EQ(fall_reports(*run.w.t.log), c.reports);
    }
    LedgeCourse beyond(drop - 2.5f);
    EXPECT_EQ(beyond.w.t.log->texts(LogLevel::kInfo), std::vector<std::string>{"Fell 2.5 units."});
}

TEST(FallReport, MeasuresFromTheHighestPointOfAJump) {
    OnFootWorld w;
    w.mesh_ground("Ground", 0.0f);
    auto hero = w.hero<Controller>({0.0f, 0.1f, 0.0f},
                                   [](Controller& controller) { controller.fallThreshold = 1.0f; });
    w.steps(kSettleSteps);
    jump(w);
    // Starts from the height after the jump frame; the loop raises it while the character is in
    // the air.
    float highest = hero.object.position().y;
    float fall_start = 0.0f;
    while (!hero.controller.Grounded()) {
        // Read before the step, so when the loop ends it still holds the value from before the
        // landing frame replaced it.
        fall_start = hero.controller.FallPosition();
        w.steps(1);
        if (!hero.controller.Grounded()) highest = std::max(highest, hero.object.position().y);
    }
    const float landing = hero.controller.FallPosition();
    EXPECT_EQ(fall_start, highest);
    // The order of the subtractions matters: threshold first, then landing height. Another
    // grouping could round differently and fail the exact comparison.
    EXPECT_EQ(fall_reports(*w.t.log), std::vector<float>{(fall_start - 1.0f) - landing});
}

TEST(FallReport, ACharacterStartingBelowZeroMeasuresItsFirstFallFromZero) {
    OnFootWorld w;
    w.mesh_ground("Ground", -20.0f);
    auto hero = w.hero<Controller>({0.0f, -19.9f, 0.0f});
    // Stops at the first grounded frame, so the fall position read next belongs to this landing.
    for (int i = 0; i < kSettleSteps && !hero.controller.Grounded(); ++i)
        w.steps(1);
    ASSERT_TRUE(hero.controller.Grounded());
    const float landing = hero.controller.FallPosition();
    // With the threshold of 10 and a landing near -20, the report is about 10 units, although the
    // character really dropped only about 0.1.
    EXPECT_EQ(fall_reports(*w.t.log), std::vector<float>{(0.0f - 10.0f) - landing});
}

// The limit is compared with the normal's y times 90, not with an angle in degrees. With a limit
// of 55 the normal's y must be at least 55 / 90 = 0.61, which is a slope of about 52 degrees.
TEST(SlopeLimit, AContactWhoseNormalYTimes90EqualsTheLimitIsWalkable) {
    // Returns its result through a pointer because ASSERT macros need a function that returns
    // void.
    auto first_ramp_contact = [](float slope_limit, ContactRecord* found) {
        OnFootWorld w;
        w.mesh_ground("Ramp", 0.0f, {}, 20.0f, "Untagged", 20.0f);
        auto hero = w.hero<Controller>({0.0f, 1.0f, 0.0f},
                                       [=](Controller& controller) { controller.slopeLimit = slope_limit; });
        for (int i = 0; i < 50 && hero.contacts.records.empty(); ++i)
            w.steps(1);
        ASSERT_FALSE(hero.contacts.records.empty());
        *found = hero.contacts.records.front();
        EXPECT_EQ(hero.mover.slope_limit(), slope_limit) << "the limit is handed to the mover";
    };
    ContactRecord probe;
    first_ramp_contact(55.0f, &probe);
    // The probe's own normal gives the limit for the equal case. A normal y of 0.94, as on a 20
    // degree slope, would give about 84.6.
    const float limit = probe.normal.y * 90.0f;
    ASSERT_GT(limit, 80.0f);
    ASSERT_LT(limit, 90.0f);

    struct Case {
        const char* what;
        float slope_limit;
        bool walkable;
    };
    for (const Case& c :
         {Case{"equal", limit, true}, Case{"just above", std::nextafter(limit, 90.0f), false}}) {
        SCOPED_TRACE(c.what);
        ContactRecord contact;
        first_ramp_contact(c.slope_limit, &contact);
        EXPECT_EQ(contact.normal, probe.normal);
        EXPECT_EQ(contact.grounded, c.walkable);
        // The expected push is the flat part of the normal scaled to length 1, or nothing when the
        // contact counts as ground.
        const Vector3 push =
            c.walkable ? Vector3{} : Vector3{probe.normal.x, 0.0f, probe.normal.z}.normalized();
        EXPECT_EQ(contact.velocity.x, push.x);
        EXPECT_EQ(contact.velocity.z, push.z);
        if (c.walkable) {
            EXPECT_EQ(contact.velocity.y, 0.0f);
        }
    }
}

TEST(WallPush, WalkingIntoAWallStopsThePushesAwayAndLeavesTheGroundUntilTheNextWalkableContact) {
    OnFootWorld w;
    w.mesh_ground("Ground", 0.0f);
    w.box("Wall", {0.0f, 5.0f, 2.5f}, {10.0f, 10.0f, 1.0f});
    auto hero = w.hero<Controller>({0.0f, 0.1f, 0.0f});
    w.steps(kSettleSteps);
    w.input.set_axis("Vertical", 1.0f);
    // At speed 6, 30 steps would cover 3.6 units, more than the 2 units to the wall's face, so the
    // character is pressing against it by now.
    w.steps(30);
    hero.contacts_before.records.clear();
    hero.contacts.records.clear();
    w.steps(1);

    const auto& before = hero.contacts_before.records;
    const auto& after = hero.contacts.records;
    // Exactly one wall and one ground contact in the frame. Their order matters: the wall clears
    // the grounded state first and the ground restores it.
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].object, "Wall");
    EXPECT_EQ(after[1].object, "Ground");
    EXPECT_TRUE(before[0].grounded);
    EXPECT_GT(before[0].velocity.z, 0.0f);
    const Vector3 push = Vector3{after[0].normal.x, 0.0f, after[0].normal.z}.normalized();
    EXPECT_LT(push.z, -0.99f);
    EXPECT_FALSE(after[0].grounded) << "the wall leaves the ground";
    EXPECT_EQ(after[0].velocity, push) << "velocity zeroed, then one unit per second away from the wall";
    EXPECT_TRUE(after[1].grounded) << "until the next walkable contact";
    // The ground contact leaves the sideways push alone, so it is still the velocity at the end of
    // the frame.
    EXPECT_EQ(hero.controller.Velocity(), push);
    EXPECT_LT(hero.object.position().z, 2.0f - 0.5f);
}

}  // namespace
}  // namespace hw

// Trigger overlaps: enter, stay every later step, exit, also when a side is removed, switched off
// or deactivated; which pairs report at all; the order of delivery.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace hw {
namespace {

using Lines = std::vector<std::string>;
using testing::PhysicsWorld;

/// A trigger zone 2 units wide at the origin with a ball that scripts move through it.
struct ZoneAndBall {
    // Must stay the first member: zone and ball are initialised through p, and members are
    // initialised in the order they are declared.
    PhysicsWorld p;
    GameObject& zone = p.trigger("Zone", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    GameObject& ball = p.ball("Ball", {-5.0f, 0.0f, 0.0f}, /*kinematic=*/true);

    ZoneAndBall() {
        // Both sides write to the one journal in p, so a single overlap event gives two lines, one
        // from each side.
        p.listen(zone);
        p.listen(ball);
    }
    /// Places the ball at x and runs one physics step; returns the events of that step.
    Lines step_at(float x) {
        // The ball is kinematic, so it stays where it is put. Since take() empties the journal,
        // each call returns the lines written since the call before it, and earlier steps do not
        // leak into the result.
        ball.set_position({x, 0.0f, 0.0f});
        p.steps(1);
        return p.take();
    }
};

TEST(PhysicsTriggers, EnterThenStayEveryLaterStepThenExitAsABodyCrosses) {
    struct Step {
        float x;
        Lines events;
    };
    // The zone ends at x = -1 and 1 and the ball's radius is 0.5, so they overlap while x is
    // between -1.5 and 1.5. At -1.4 and 1.4 they still overlap by 0.1. The last row comes back
    // after a full exit and must give an enter again, not a stay.
    const std::vector<Step> steps = {
        {-3.0f, {}},
        {-1.4f, {"Zone.enter Ball", "Ball.enter Zone"}},
        {0.0f, {"Zone.stay Ball", "Ball.stay Zone"}},
        {1.4f, {"Zone.stay Ball", "Ball.stay Zone"}},
        {3.0f, {"Zone.exit Ball", "Ball.exit Zone"}},
        {5.0f, {}},
        {0.5f, {"Zone.enter Ball", "Ball.enter Zone"}},
    };
    // One scene serves the whole table, because what a row expects depends on where the rows
    // before it left the ball.
    ZoneAndBall s;
    for (const Step& step : steps)
        EXPECT_EQ(s.step_at(step.x), step.events) << "ball at x = " << step.x;
}

TEST(PhysicsTriggers, ABodyThatPassesJustOutsideNeverEnters) {
    struct Case {
        float gap;  ///< between the ball's surface and the zone's side as it passes
        bool enters;
    };
    // The zone's side is at z = 1 and the ball's radius is 0.5, so a centre at z = 1.5 + gap
    // leaves exactly that gap. With -0.01 the ball dips in by a hundredth and must be noticed; a
    // gap of 0.004 must not count as touching.
    for (const Case& c : {Case{0.01f, false}, Case{0.004f, false}, Case{-0.01f, true}}) {
        ZoneAndBall s;
        Lines events;
        // Steps of 0.25 are exact in binary, so the loop visits 25 places including both ends. It
        // begins and ends outside the zone, so a ball that enters must also have left when the
        // counting starts.
        for (float x = -3.0f; x <= 3.0f; x += 0.25f) {
            s.ball.set_position({x, 0.0f, 1.5f + c.gap});
            s.p.steps(1);
            for (const std::string& line : s.p.take())
                events.push_back(line);
        }
        EXPECT_EQ(std::count(events.begin(), events.end(), "Zone.enter Ball"), c.enters ? 1 : 0) << c.gap;
        EXPECT_EQ(std::count(events.begin(), events.end(), "Zone.exit Ball"), c.enters ? 1 : 0) << c.gap;
    }
}

TEST(PhysicsTriggers, AnOverlapThatEndsWithoutAStepStillEndsWithOneExit) {
    struct Case {
        const char* name;
        void (*end)(ZoneAndBall&);
        Lines events;
    };
    // Who hears the exit depends on how the overlap ends. A removed or deactivated object gets no
    // exit itself, so only the other side writes a line. Switching off a collider leaves both
    // objects active, and both are told.
    const std::vector<Case> cases = {
        // A removal waits for the end of the frame: that frame's step still reports the stay.
        {"ball removed",
         [](ZoneAndBall& s) { s.p.t.world.destroy(s.ball); },
         {"Zone.stay Ball", "Ball.stay Zone", "Zone.exit Ball"}},
        {"zone removed",
         [](ZoneAndBall& s) { s.p.t.world.destroy(s.zone); },
         {"Zone.stay Ball", "Ball.stay Zone", "Ball.exit Zone"}},
        {"ball deactivated", [](ZoneAndBall& s) { s.ball.set_active(false); }, {"Zone.exit Ball"}},
        {"zone deactivated", [](ZoneAndBall& s) { s.zone.set_active(false); }, {"Ball.exit Zone"}},
        {"zone collider off",
         [](ZoneAndBall& s) { s.zone.get_component<Collider>()->set_enabled(false); },
         {"Zone.exit Ball", "Ball.exit Zone"}},
        {"ball collider off",
         [](ZoneAndBall& s) { s.ball.get_component<Collider>()->set_enabled(false); },
         {"Zone.exit Ball", "Ball.exit Zone"}},
    };
    for (const Case& c : cases) {
        ZoneAndBall s;
        // The first step brings the enter and the second a stay. step_at() takes both from the
        // journal, so the lines compared below come only from ending the overlap and from the step
        // after it.
        s.step_at(0.0f);
        s.step_at(0.1f);
        c.end(s);
        s.p.steps(1);
        EXPECT_EQ(s.p.take(), c.events) << c.name;
        // Further steps would show an exit delivered twice or a stay for a pair that has already
        // ended.
        s.p.steps(3);
        EXPECT_EQ(s.p.take(), Lines{}) << c.name << ": nothing after the exit";
    }
}

TEST(PhysicsTriggers, ADeactivatedBodyComesBackWithAFreshEnter) {
    ZoneAndBall s;
    s.step_at(0.0f);
    s.ball.set_active(false);
    // Drops the exit that the zone receives. It has to be written during set_active(false) itself:
    // if it waited for a step, the check after the next two steps would find it.
    s.p.take();
    s.p.steps(2);
    EXPECT_EQ(s.p.take(), Lines{});
    // The ball has not moved and is still inside the zone, so the pair must be treated as new and
    // start with an enter.
    s.ball.set_active(true);
    s.p.steps(1);
    EXPECT_EQ(s.p.take(), (Lines{"Zone.enter Ball", "Ball.enter Zone"}));
}

TEST(PhysicsTriggers, ExitArrivesWhileTheLeavingColliderStillExists) {
    PhysicsWorld p;
    GameObject& zone = p.trigger("Zone", {}, {2.0f, 2.0f, 2.0f});
    GameObject& ball = p.ball("Ball", {}, true);
    ball.set_tag("Player");

    /// Reads the tag of whatever leaves.
    struct TagOnExit final : Script {
        // Starts empty, so reading "Player" later proves both that the handler ran and that the
        // leaving object still had its tag.
        std::string seen;
        void on_trigger_exit(Collider& other) { seen = other.game_object().tag(); }
    };
    auto& reader = zone.add_script<TagOnExit>();
    p.steps(1);
    // The removal takes effect at the end of the next frame, so one more step is needed before the
    // exit can be checked.
    p.t.world.destroy(ball);
    p.steps(1);
    EXPECT_EQ(reader.seen, "Player");
}

TEST(PhysicsTriggers, TheHandlerSeesTheTagOfTheObjectThatTouched) {
    /// Counts what a checkpoint would: enters and stays of colliders tagged "Player".
    struct PlayerCounter final : Script {
        int enters = 0;
        int stays = 0;
        // compare_tag() gives a bool, which adds 1 for a match and 0 otherwise.
        void on_trigger_enter(Collider& other) { enters += other.game_object().compare_tag("Player"); }
        void on_trigger_stay(Collider& other) { stays += other.game_object().compare_tag("Player"); }
    };
    struct Case {
        const char* tag;
        int enters;
        int stays;
    };
    // Of three steps the first gives the enter and the other two a stay each, hence 1 and 2 for
    // the matching tag.
    for (const Case& c : {Case{"Player", 1, 2}, Case{"Untagged", 0, 0}, Case{"enemy", 0, 0}}) {
        PhysicsWorld p;
        GameObject& zone = p.trigger("Zone", {}, {2.0f, 2.0f, 2.0f});
        auto& counter = zone.add_script<PlayerCounter>();
        GameObject& ball = p.ball("Ball", {}, true);
        ball.set_tag(c.tag);
        p.steps(3);
        EXPECT_EQ(counter.enters, c.enters) << c.tag;
        EXPECT_EQ(counter.stays, c.stays) << c.tag;
    }
}

TEST(PhysicsTriggers, OnlyPairsWithAMovingSideReport) {
    struct Case {
        const char* name;
        void (*add)(PhysicsWorld&);
        bool reports;
    };
    const std::vector<Case> cases = {
        {"static box", [](PhysicsWorld& p) { p.box("Other", {}, Vector3::kOne); }, false},
        {"static trigger", [](PhysicsWorld& p) { p.trigger("Other", {}, Vector3::kOne); }, false},
        {"kinematic body", [](PhysicsWorld& p) { p.ball("Other", {}, true); }, true},
        {"dynamic body",
         [](PhysicsWorld& p) {
             // Without gravity the dynamic ball stays at the centre of the zone for both steps.
             p.ball("Other", {}, false).get_component<Rigidbody>()->set_use_gravity(false);
         },
         true},
        {"mover",
         [](PhysicsWorld& p) {
             // The mover's origin is at its feet, so y = -1 centres its 2 unit high capsule on the
             // zone.
             p.walker("Other", {0.0f, -1.0f, 0.0f});
         },
         true},
        {"static box under a body",
         [](PhysicsWorld& p) {
             // The parent stands at x = 5, outside the zone, so it gives no lines of its own. The
             // child box has no body but belongs to the parent's, which makes it a moving side.
             // The event still names the object that holds the collider, "Other", and not
             // "Parent".
             GameObject& parent = p.ball("Parent", {5.0f, 0.0f, 0.0f}, true);
             GameObject& child = p.box("Other", {}, Vector3::kOne);
             child.set_parent(&parent);
         },
         true},
    };
    for (const Case& c : cases) {
        PhysicsWorld p;
        p.listen(p.trigger("Zone", {}, {2.0f, 2.0f, 2.0f}));
        c.add(p);
        p.steps(2);
        const Lines events = p.take();
        // Only the zone has a journal script, so two steps give one enter and one stay.
        const Lines expected = c.reports ? Lines{"Zone.enter Other", "Zone.stay Other"} : Lines{};
        EXPECT_EQ(events, expected) << c.name;
    }
}

TEST(PhysicsTriggers, EveryColliderInsideGetsItsStayInJoiningOrder) {
    PhysicsWorld p;
    p.listen(p.trigger("Zone", {}, {4.0f, 2.0f, 2.0f}));
    // The balls are added as B, A, C at x = 1, -1 and 0, so sorting by name or by position would
    // give a different order from the one expected.
    p.ball("B", {1.0f, 0.0f, 0.0f}, true);
    p.ball("A", {-1.0f, 0.0f, 0.0f}, true);
    p.ball("C", {0.0f, 0.0f, 0.0f}, true);
    p.steps(2);
    EXPECT_EQ(p.take(), (Lines{"Zone.enter B", "Zone.enter A", "Zone.enter C", "Zone.stay B", "Zone.stay A",
                               "Zone.stay C"}));
}

TEST(PhysicsTriggers, LeavingOneZoneIsReportedBeforeEnteringTheNext) {
    PhysicsWorld p;
    p.listen(p.trigger("First", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}));
    p.listen(p.trigger("Second", {4.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}));
    GameObject& ball = p.ball("Ball", {}, true);
    p.steps(2);
    p.take();
    // The jump from one zone to the other happens within a single step, so the exit and the enter
    // fall together and their order can be checked.
    ball.set_position({4.0f, 0.0f, 0.0f});
    p.steps(1);
    EXPECT_EQ(p.take(), (Lines{"First.exit Ball", "Second.enter Ball"}));
}

TEST(PhysicsTriggers, AFallingBodyThatComesToRestInsideKeepsStaying) {
    PhysicsWorld p;
    p.ground();
    // The pad spans y = 0 to 1, and a ball at rest on the ground has its centre at y = 0.5, so it
    // settles well inside.
    p.listen(p.trigger("Pad", {0.0f, 0.5f, 0.0f}, {3.0f, 1.0f, 3.0f}));
    p.ball("Ball", {0.0f, 3.0f, 0.0f});
    p.steps(400);
    const Lines events = p.take();
    // front() and back() below are undefined on an empty vector, so the test must stop here if
    // nothing was written.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "Pad.enter Ball");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Pad.enter Ball"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Pad.exit Ball"), 0);
    EXPECT_EQ(events.back(), "Pad.stay Ball");
    p.steps(5);
    EXPECT_EQ(p.take(), Lines(5, "Pad.stay Ball")) << "a body at rest is still inside";
}

TEST(PhysicsTriggers, HandlersMaySwitchOffOrRemoveEitherSideWhileEventsAreDelivered) {
    /// Does what the checkpoint and pick-up scripts do inside their stay handler.
    struct Reaction final : Script {
        enum class Kind { kHideSelf, kHideOther, kRemoveSelf, kSwitchOffOwnCollider } kind = Kind::kHideSelf;
        void on_trigger_stay(Collider& other) {
            switch (kind) {
                case Kind::kHideSelf:
                    game_object().set_active(false);
                    break;
                case Kind::kHideOther:
                    other.game_object().set_active(false);
                    break;
                case Kind::kRemoveSelf:
                    world().destroy(game_object());
                    break;
                case Kind::kSwitchOffOwnCollider:
                    game_object().get_component<Collider>()->set_enabled(false);
                    break;
            }
        }
    };
    struct Case {
        const char* name;
        Reaction::Kind kind;
        Lines events;  ///< of the second and third steps
    };
    // A side that is hidden or switched off in the zone's handler cancels the ball's stay for that
    // step, because the change counts at once. Removal waits for the end of the frame, so there
    // "Ball.stay Zone" still arrives before the exit.
    const std::vector<Case> cases = {
        {"zone hides itself", Reaction::Kind::kHideSelf, {"Zone.stay Ball", "Ball.exit Zone"}},
        {"zone hides the ball", Reaction::Kind::kHideOther, {"Zone.stay Ball", "Zone.exit Ball"}},
        {"zone removes itself",
         Reaction::Kind::kRemoveSelf,
         {"Zone.stay Ball", "Ball.stay Zone", "Ball.exit Zone"}},
        {"zone switches its collider off",
         Reaction::Kind::kSwitchOffOwnCollider,
         {"Zone.stay Ball", "Zone.exit Ball", "Ball.exit Zone"}},
    };
    for (const Case& c : cases) {
        PhysicsWorld p;
        GameObject& zone = p.trigger("Zone", {}, {2.0f, 2.0f, 2.0f});
        p.listen(zone);
        zone.add_script<Reaction>().kind = c.kind;
        p.listen(p.ball("Ball", {}, true));
        // The first step gives only enters, and the reaction acts on a stay, so the scene is still
        // whole when those lines are dropped. The next two steps cover the reaction and one step
        // after it, where a repeated event would show.
        p.steps(1);
        p.take();
        p.steps(2);
        EXPECT_EQ(p.take(), c.events) << c.name;
    }
}

TEST(PhysicsTriggers, ARemovalThatUnloadsTheSceneEndsOverlapsSilently) {
    PhysicsWorld p;
    p.t.world.add_code_scene("Next", [](World&) {});
    p.t.world.set_build_list({"Next"});
    p.listen(p.trigger("Zone", {}, {2.0f, 2.0f, 2.0f}));
    p.ball("Ball", {}, true);
    p.steps(2);
    p.take();
    p.t.world.load_scene("Next");
    p.steps(2);
    // The journal belongs to p and not to the scene, so it can still be read after the scene's
    // objects are gone. The overlap was running when the scene was unloaded, yet no exit may be
    // written, and the error log must stay empty too.
    EXPECT_EQ(p.take(), Lines{});
    EXPECT_EQ(p.t.log->texts(LogLevel::kError), std::vector<std::string>{});
}

}  // namespace
}  // namespace hw

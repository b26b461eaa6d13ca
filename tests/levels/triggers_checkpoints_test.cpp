// The switching triggers of a mission course: start, checkpoints, the mission area and death,
// driven by a body that is moved into their trigger boxes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/checpoint.h"
#include "levels/checpointlevelsall.h"
#include "levels/checpointstart.h"
#include "levels/dead.h"
#include "triggers_course.h"

namespace hw {
namespace {

using testing::TriggerCourse;

// Trigger zones are centred on this point, so a body placed here overlaps its zone. The shared
// trigger tests start and finish at the outside point.
constexpr Vector3 kInside{0.0f, 0.0f, 0.0f};
constexpr Vector3 kOutside{-6.0f, 0.0f, 0.0f};

/// Attaches one trigger script to `zone` and points its fields, in declared order, at `markers`.
using Attach = void (*)(GameObject& zone, const std::vector<ObjectRef>& markers);

/// One kind of switching trigger: its script, the objects its fields name and how it switches them.
struct TriggerKind {
    const char* script;
    Attach attach;
    // The length of this list decides how many marker objects are made, so `attach` may only index
    // below it. The two lists after it need the same length, because whole vectors are compared.
    std::vector<bool> initial;      // active flags of the field objects, in field order
    std::vector<bool> after_enter;  // after the step in which the body enters
    std::vector<bool> after_stay;   // after the next step, the body still inside
    float scale_after_enter;
};

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The lambdas capture nothing, which lets them convert to the plain `Attach` function
// pointer.
const std::vector<TriggerKind>& trigger_kinds() {
    static const std::vector<TriggerKind> kinds = {
        {"checpoint",
         [](GameObject& zone, const std::vector<ObjectRef>& m) {
             // This kind works from its stay handler: the entering step leaves 1,0,0 as it was,
             // and the following step turns it into 0,1,1.
             auto& s = zone.add_script<checpoint>();
             s.a = m[0];
             s.b = m[1];
             s.flash = m[2];
         },
         {true, false, false},
         {true, false, false},
         {false, true, true},
         1.0f},
        {"checpointstart",
         [](GameObject& zone, const std::vector<ObjectRef>& m) {
             auto& s = zone.add_script<checpointstart>();
             s.checpointA = m[0];
             s.startA = m[1];
             s.timer = m[2];
             s.flash = m[3];
         },
         {false, true, false, false},
         {false, true, false, false},
         {true, false, true, true},
         1.0f},
        {"dead",
         [](GameObject& zone, const std::vector<ObjectRef>& m) {
             // Unlike the two checkpoints above, this kind switches in the entering step itself,
             // so both expected rows are equal.
             auto& s = zone.add_script<dead>();
             s.a = m[0];
             s.b = m[1];
             s.c = m[2];
             s.camera = m[3];
         },
         {true, false, false, false},
         {false, true, true, true},
         {false, true, true, true},
         1.0f},
        {"checpointlevelsall",
         [](GameObject& zone, const std::vector<ObjectRef>& m) {
             auto& s = zone.add_script<checpointlevelsall>();
             s.canvas = m[0];
             s.canvasasli = m[1];
         },
         {false, true},
         {true, false},
         {true, false},
         0.02f},
    };
    return kinds;
}

/// A trigger of one kind at the origin with its field objects, and one body tagged `tag` outside.
struct OneTrigger {
    // The build scope stays open until the constructor returns, so the zone, its markers, the
    // script's fields and the body are all set up before any physics step runs.
    OneTrigger(const TriggerKind& kind, const std::string& tag) {
        auto scope = c.build();
        zone = c.zone("Zone", kInside);
        std::vector<ObjectRef> refs;
        for (std::size_t i = 0; i < kind.initial.size(); ++i) {
            GameObject& marker = c.object("Marker" + std::to_string(i), kind.initial[i]);
            markers.push_back(&marker);
            refs.emplace_back(marker);
        }
        kind.attach(*zone, refs);
        body = &c.body("Body", tag, kOutside);
    }
    std::vector<bool> states() const {
        std::vector<bool> flags;
        for (GameObject* marker : markers)
            flags.push_back(marker->active_self());
        return flags;
    }
    // Exactly one step follows each move, which lets a test see the entering step and the first
    // staying step separately.
    void move_to(Vector3 position) {
        body->set_position(position);
        c.physics_steps(1);
    }

    // Declared first and therefore destroyed last, so the world outlives the reference and
    // pointers below it.
    TriggerCourse c;
    ObjectRef zone;
    GameObject* body = nullptr;
    std::vector<GameObject*> markers;
};

TEST(MissionTriggers, ThePlayerSwitchesEachTriggersObjectsOnEnteringOrWhileStaying) {
    for (const TriggerKind& kind : trigger_kinds()) {
        SCOPED_TRACE(kind.script);
        OneTrigger s(kind, "Player");
        s.c.physics_steps(2);
        EXPECT_EQ(s.states(), kind.initial) << "the player is still outside";

        s.move_to(kInside);
        EXPECT_EQ(s.states(), kind.after_enter) << "the step in which the player enters";
        EXPECT_FLOAT_EQ(s.c.t.world.time_scale(), kind.scale_after_enter);

        // A shift of 0.3 keeps the body within the zone, so this step delivers a stay and not a
        // second enter.
        s.move_to({0.3f, 0.0f, 0.0f});
        EXPECT_EQ(s.states(), kind.after_stay) << "the player stays inside";
        s.c.physics_steps(3);
        EXPECT_EQ(s.states(), kind.after_stay) << "repeating the stay changes nothing more";
        EXPECT_TRUE(s.c.t.log->lines().empty());
    }
}

TEST(MissionTriggers, AColliderWithoutThePlayerTagChangesNothingOnEnteringStayingOrLeaving) {
    // "player" and "Player " differ from the real tag only in case and a trailing space, so they
    // pin down an exact comparison.
    const char* const tags[] = {"Untagged", "enemy", "player", "Player ", "VmkCamera"};
    for (const TriggerKind& kind : trigger_kinds()) {
        for (const char* tag : tags) {
            SCOPED_TRACE(std::string(kind.script) + " touched by a collider tagged \"" + tag + "\"");
            OneTrigger s(kind, tag);
            s.move_to(kInside);
            s.move_to({0.3f, 0.0f, 0.0f});
            s.c.physics_steps(2);
            EXPECT_EQ(s.states(), kind.initial);
            EXPECT_FLOAT_EQ(s.c.t.world.time_scale(), 1.0f);
            // The mission area reacts to any collider that leaves, whatever its tag. Nothing
            // visible changes here because leaving restores the state it already has: mission
            // canvas off, main canvas on, time scale 1.
            s.move_to(kOutside);
            EXPECT_EQ(s.states(), kind.initial) << "after leaving";
            EXPECT_TRUE(s.c.t.log->lines().empty());
        }
    }
}

/// The area around a mission with a player car and a second, untagged body.
struct MissionArea : ::testing::Test {
    // The canvases start as they are outside mission mode, and both bodies start 10 units from the
    // centre, on opposite sides and clear of the area.
    MissionArea() {
        auto scope = c.build();
        GameObject& zone = c.zone("Area", kInside, {6.0f, 6.0f, 6.0f});
        canvas = &c.object("MissionCanvas", false);
        canvasasli = &c.object("MainCanvas");
        auto& area = zone.add_script<checpointlevelsall>();
        area.canvas = *canvas;
        area.canvasasli = *canvasasli;
        player = &c.body("Car", "Player", {-10.0f, 0.0f, 0.0f});
        other = &c.body("Crate", "Untagged", {10.0f, 0.0f, 0.0f});
    }
    /// Moves `body` and runs one physics step.
    void move(GameObject& body, Vector3 position) {
        body.set_position(position);
        c.physics_steps(1);
    }
    /// True while time nearly stands still and the mission canvas replaces the main one.
    bool in_mission_mode() const {
        // The comparison is exact on purpose of the check below: a scale that is neither 0.02 nor
        // 1 counts as not slowed and then fails the test for 1. The expectations are not fatal, so
        // a sequence of moves runs on after a mismatch.
        const bool slowed = c.t.world.time_scale() == 0.02f;
        EXPECT_EQ(canvas->active_self(), slowed);
        EXPECT_EQ(canvasasli->active_self(), !slowed);
        if (!slowed) {
            EXPECT_FLOAT_EQ(c.t.world.time_scale(), 1.0f);
        }
        return slowed;
    }

    TriggerCourse c;
    GameObject* canvas = nullptr;
    GameObject* canvasasli = nullptr;
    GameObject* player = nullptr;
    GameObject* other = nullptr;
};

TEST_F(MissionArea, ThePlayerEnteringSlowsTimeAndSwapsCanvasesAndAnyLeavingColliderUndoesIt) {
    struct Move {
        const char* what;
        bool player;
        Vector3 to;
        bool mission_mode;
    };
    // The rows form one sequence, each starting from the positions and mode the previous one left,
    // so they can't be reordered. After the crate leaves, the player is still inside but mission
    // mode is off. Staying does not bring it back; only leaving and entering again does.
    const Move moves[] = {
        {"the player drives in", true, {-1.0f, 0.0f, 0.0f}, true},
        {"the player stays", true, {0.0f, 0.0f, 0.0f}, true},
        {"a crate comes in", false, {1.0f, 0.0f, 0.0f}, true},
        {"the crate leaves with the player still inside", false, {10.0f, 0.0f, 0.0f}, false},
        {"the player staying does not enter again", true, {0.5f, 0.0f, 0.0f}, false},
        {"the player leaves", true, {-10.0f, 0.0f, 0.0f}, false},
        {"the player comes back", true, {0.0f, 0.0f, 0.0f}, true},
        {"the player leaves again", true, {10.0f, 0.0f, 0.0f}, false},
    };
    for (const Move& m : moves) {
        move(m.player ? *player : *other, m.to);
        EXPECT_EQ(in_mission_mode(), m.mission_mode) << m.what;
    }
    EXPECT_TRUE(c.t.log->lines().empty());
}

TEST_F(MissionArea, ThePlayerRemovedInsideTheAreaEndsTheSlowMotion) {
    move(*player, kInside);
    // Without this fatal check the last expectation could pass simply because mission mode had
    // never begun.
    ASSERT_TRUE(in_mission_mode());
    // Destroying a body inside the area has to count as leaving it. Otherwise time would stay at
    // 0.02 with nobody left to drive out.
    c.t.world.destroy(*player);
    c.physics_steps(2);
    EXPECT_FALSE(in_mission_mode());
}

// The `flash` field is left unset. The handler switches `a` and `b` before it reaches that field,
// so both changes remain although the call ends in an error.
TEST(MissionTriggers, AMissingFieldStopsTheHandlerThereWithOneErrorLinePerCall) {
    TriggerCourse c;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    {
        auto scope = c.build();
        GameObject& zone = c.zone("Checkpoint3", kInside);
        a = &c.object("A");
        b = &c.object("B", false);
        auto& point = zone.add_script<checpoint>();
        point.a = *a;
        point.b = *b;
        // The body starts inside the zone, so no move is needed to trigger the enter.
        c.body("Car", "Player", kInside);
    }
    // The first step is the enter, which this script ignores, and the second is the only stay.
    // That gives exactly one error line; each further step inside would add another.
    c.physics_steps(2);
    EXPECT_FALSE(a->active_self());
    EXPECT_TRUE(b->active_self());
    EXPECT_EQ(
        c.t.log->texts(LogLevel::kError),
        std::vector<std::string>{"checpoint on \"Checkpoint3\" in on_trigger_stay: unset object reference"});
}

}  // namespace
}  // namespace hw

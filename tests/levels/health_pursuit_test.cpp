// The pursuit switch and the one-time notice: the wanted state entered through a real trigger and
// kept in the store across scene loads, and a notice that, once dismissed, never shows again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/install_physics.h"
#include "health_arena.h"
#include "levels/mojrem.h"
#include "levels/notsone.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/button.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::set_states;
using testing::states;
using testing::TestWorld;

// Checks two scripts that keep their state in the world's preferences, so that it survives a scene
// load. The pursuit switch writes its value when the player enters a trigger and shows or hides
// its objects from the stored value when a scene starts; mojremazad() clears it. The notice is
// shown until its button is clicked, which stores the dismissal, shows the level and removes the
// notice with its children. Loading a scene again builds new objects, so whatever is right
// afterwards must come from the store.
constexpr float kStep = 0.02f;

/// The pursuit objects of a scene with the switch on a trigger box at x = 5.
struct Pursuit {
    mojrem* script = nullptr;
    /// not, poliss, stars, notfalse in that order.
    std::vector<ObjectRef> objects;

    Pursuit(World& world, const std::string& placed) {
        auto scope = world.build_scope();
        GameObject& zone = world.create_object("WantedZone");
        zone.set_position({5.0f, 0.0f, 0.0f});
        auto& box = zone.add_component<BoxCollider>();
        box.set_size({2.0f, 2.0f, 2.0f});
        box.set_trigger(true);
        script = &zone.add_script<mojrem>();
        // The trailing underscore is needed because "not" is an operator keyword in C++ and cannot
        // name a field.
        script->not_ = world.create_object("WantedNotice");
        script->poliss = world.create_object("Police");
        script->stars = world.create_object("Stars");
        script->notfalse = world.create_object("NotWanted");
        objects = {script->not_, script->poliss, script->stars, script->notfalse};
        set_states(objects, placed);
    }
};

/// A car (kinematic ball) tagged `tag` that tests place by hand.
GameObject& car(World& world, const std::string& tag) {
    GameObject& made = world.create_object("Car");
    made.set_tag(tag);
    made.set_position({-5.0f, 0.0f, 0.0f});
    made.add_component<SphereCollider>();
    // Kinematic, so neither gravity nor contacts move it between the placements made by the tests.
    made.add_component<Rigidbody>().set_kinematic(true);
    return made;
}

TEST(Pursuit, SceneStartShowsTheStoredState) {
    struct Case {
        const char* name;
        bool has_value;
        int value;
        const char* placed;
        const char* shown;  ///< not, poliss, stars, notfalse after the first frame
    };
    // Only 1 means wanted; 2 and a missing value act like 0. When not wanted, the first three are
    // hidden but notfalse is left alone, which is why "1110" ends as "0000".
    const std::vector<Case> cases = {
        {"unset", false, 0, "1110", "0000"},  // notfalse is left as placed
        {"unset, notfalse shown", false, 0, "1111", "0001"},
        {"0", true, 0, "1111", "0001"},
        {"1", true, 1, "0001", "1110"},
        {"2", true, 2, "1110", "0000"},
    };
    for (const Case& c : cases) {
        TestWorld t;
        if (c.has_value) t.world.prefs().set_int(progress::kWantedKey, c.value);
        Pursuit p(t.world, c.placed);
        t.frames(1, kStep);
        EXPECT_EQ(states(p.objects), c.shown) << c.name;
    }
}

TEST(Pursuit, ThePlayerEnteringTheTriggerBecomesWanted) {
    struct Case {
        const char* tag;
        bool wanted;
    };
    for (const Case& c : {Case{"Player", true}, Case{"Untagged", false}, Case{"enemy", false}}) {
        TestWorld t;
        install_physics(t.world);
        Pursuit p(t.world, "0001");
        GameObject& driver = car(t.world, c.tag);
        // These frames let physics see the car outside first, at x = -5. The zone is 2 wide around
        // x = 5 and so spans 4 to 6, which makes the move to 4.5 an entry.
        t.frames(2, kStep);
        driver.set_position({4.5f, 0.0f, 0.0f});
        t.frames(2, kStep);
        EXPECT_EQ(t.world.prefs().get_int(progress::kWantedKey), c.wanted ? 1 : 0) << c.tag;
        EXPECT_EQ(states(p.objects), c.wanted ? "1110" : "0001") << c.tag;
    }
}

TEST(Pursuit, TheWantedStateOutlivesSceneLoadsUntilThePursuitEnds) {
    TestWorld t;
    install_physics(t.world);
    Pursuit* current = nullptr;
    std::vector<Pursuit> built;
    // The pointer current refers to an element of this vector, and growing it would move the
    // elements and leave the pointer dangling. Three loads fit into the four reserved places.
    built.reserve(4);
    t.world.set_build_list({"city"});
    t.world.add_code_scene("city", [&](World& world) {
        built.emplace_back(world, "0001");
        current = &built.back();
        car(world, "Player");
    });
    t.world.load_scene("city");
    t.frames(2, kStep);
    ASSERT_NE(t.world.find("Car"), nullptr);
    t.world.find("Car")->set_position({5.0f, 0.0f, 0.0f});
    t.frames(2, kStep);
    ASSERT_EQ(states(current->objects), "1110");

    // The new car stands at x = -5 again, outside the zone, so the wanted objects can only come
    // from the stored value and not from a second entry.
    t.world.load_scene("city");
    t.frames(2, kStep);
    EXPECT_EQ(states(current->objects), "1110") << "restored from the store in the new scene";

    // Takes effect within the call: the objects and the stored value are checked without running a
    // frame.
    current->script->mojremazad();
    EXPECT_EQ(states(current->objects), "0001");
    EXPECT_EQ(t.world.prefs().get_int(progress::kWantedKey), 0);
    t.world.load_scene("city");
    t.frames(2, kStep);
    EXPECT_EQ(states(current->objects), "0001") << "not wanted: notfalse stays as the scene placed it";
}

/// The one-time notice: its own object holding the camera, the canvas and the button.
struct Notice {
    ObjectRef own;
    notsone* script = nullptr;
    Button* button = nullptr;
    /// canvas, camera, levels in that order.
    std::vector<ObjectRef> objects;

    explicit Notice(World& world) {
        auto scope = world.build_scope();
        GameObject& notice = world.create_object("Notice");
        own = notice;
        script = &notice.add_script<notsone>();
        GameObject& canvas = world.create_object("NoticeCanvas");
        // Canvas and camera are children and therefore vanish with the notice, while the levels
        // object has no such parent and remains.
        canvas.set_parent(&notice, false);
        GameObject& camera = world.create_object("NoticeCamera");
        camera.set_parent(&notice, false);
        GameObject& close = world.create_object("Close");
        close.set_parent(&canvas, false);
        button = &close.add_component<Button>();
        script->b2 = *button;
        script->canvas = canvas;
        script->camera = camera;
        script->levels = world.create_object("Levels");
        objects = {script->canvas, script->camera, script->levels};
        set_states(objects, "110");
    }
};

TEST(Notice, ShowsUntilDismissedAndThenNeverAgain) {
    TestWorld t;
    Notice* current = nullptr;
    std::vector<Notice> built;
    built.reserve(3);
    t.world.set_build_list({"level"});
    t.world.add_code_scene("level", [&](World& world) {
        built.emplace_back(world);
        current = &built.back();
    });
    t.world.load_scene("level");
    t.frames(3, kStep);
    ASSERT_TRUE(current->own);
    EXPECT_EQ(states(current->objects), "110") << "shown while not dismissed";
    EXPECT_EQ(t.world.prefs().get_string(progress::kNoticeDismissedKey), "");

    // The handler runs inside click(), so the stored value and the flags have changed already, but
    // the objects exist until the frame ends.
    EXPECT_TRUE(current->button->click());
    EXPECT_EQ(t.world.prefs().get_string(progress::kNoticeDismissedKey), "1");
    EXPECT_EQ(states(current->objects), "001");
    t.frames(1, kStep);
    EXPECT_FALSE(current->own) << "removed at the end of the frame";
    EXPECT_EQ(states(current->objects), "xx1") << "the level stays";

    t.world.load_scene("level");
    t.frames(1, kStep);
    EXPECT_FALSE(current->own) << "gone after the first frame of the next scene";
    EXPECT_EQ(states(current->objects), "xx1");
}

TEST(Notice, AlreadyDismissedItShowsTheLevelAndGoesInTheFirstFrame) {
    struct Case {
        const char* stored;
        bool dismissed;
    };
    // The comparison is exact: a trailing space, "0", "On" or an empty value leaves the notice up.
    for (const Case& c :
         {Case{"1", true}, Case{"", false}, Case{"0", false}, Case{"1 ", false}, Case{"On", false}}) {
        TestWorld t;
        t.world.prefs().set_string(progress::kNoticeDismissedKey, c.stored);
        Notice n(t.world);
        // Copied before the frame, because the script goes with the notice and n.script must not
        // be read after that.
        const ObjectRef levels = n.script->levels;
        t.frames(1, kStep);
        EXPECT_EQ(!n.own, c.dismissed) << '"' << c.stored << '"';
        EXPECT_EQ(levels->active_self(), c.dismissed) << '"' << c.stored << '"';
    }
}

TEST(Notice, AClickAfterTheRemovalWasAskedForDoesNotRunTheHandler) {
    TestWorld t;
    t.world.prefs().set_string(progress::kNoticeDismissedKey, "1");
    GameObject& outside = t.world.create_object("OutsideButton");
    Button& button = outside.add_component<Button>();
    Notice n(t.world);
    // This button is not a child of the notice, so it outlives the removal and can still be
    // clicked. It is put in before the first frame, in which the script starts and goes.
    n.script->b2 = button;
    n.script->levels->set_active(false);
    t.frames(1, kStep);
    ASSERT_FALSE(n.own);
    // The script is gone by now; clearing the pointer prevents its accidental use.
    n.script = nullptr;
    // The click itself still succeeds, as the button is alive; a handler left behind by the
    // removed script would be the thing to show up as an error.
    EXPECT_TRUE(button.click());
    EXPECT_TRUE(t.log->texts(LogLevel::kError).empty()) << "the listener went with its script";
}

}  // namespace
}  // namespace hw

// What the console shows of the game beyond its menus: the heads-up line, compass bearings, the
// text map around the player and the mission grid as the store holds it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_world.h"
#include "harness/course_objects.h"
#include "harness/heads_up.h"
#include "harness/mission_grid.h"
#include "harness/text_map.h"
#include "levels/Health.h"
#include "levels/gizmozes.h"
#include "progress/progress_keys.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

using namespace console_test;

// A target seen from the origin, with the bearing in degrees and the compass point it should give.
struct BearingCase {
    Vector3 to;
    float bearing;
    const char* point;
};

TEST(ConsoleViews, BearingsAreCompassDegreesFromNorthClockwise) {
    // North is +z and east is +x. The target (-1, 0, 10) lies atan(1/10) = 5.711 degrees west of
    // north, which must come out as 360 - 5.711 = 354.289 and not as a negative angle. A target
    // straight overhead has no horizontal direction and gives 0.
    const std::vector<BearingCase> cases = {
        {{0, 0, 10}, 0.0f, "N"},    {{10, 0, 10}, 45.0f, "NE"}, {{10, 0, 0}, 90.0f, "E"},
        {{0, 0, -10}, 180.0f, "S"}, {{-10, 0, 0}, 270.0f, "W"}, {{-1, 0, 10}, 354.289f, "N"},
        {{0, 5, 0}, 0.0f, "N"},
    };
    for (const BearingCase& c : cases) {
        SCOPED_TRACE(c.point);
        const float bearing = compass_bearing({}, c.to);
        EXPECT_NEAR(bearing, c.bearing, 1e-3f);
        EXPECT_EQ(compass_point(bearing), c.point);
    }
    // N gives way to NE half-way to 45 degrees, and the boundary of 22.5 itself belongs to NE.
    // Just under 360 the point wraps round to N again.
    EXPECT_EQ(compass_point(22.4f), "N");
    EXPECT_EQ(compass_point(22.5f), "NE");
    EXPECT_EQ(compass_point(359.9f), "N");
}

TEST(ConsoleViews, TheHeadsUpLineFollowsTheCarAndItsNextTrigger) {
    ConsoleWorld t;
    // The car gets a Health here so that the line has a value to show; the 70 set further down
    // must turn up in its text.
    Health& health = t.world.find("Car")->add_script<Health>();
    std::optional<HeadsUp> standing = read_heads_up(t.world);
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->path, "Car");
    EXPECT_NEAR(standing->speed_kmh, 0.0f, 0.5f);
    EXPECT_EQ(standing->next, "Course/Start");
    // The car stands at z 0 and the Start trigger at z 25, hence 25 m.
    EXPECT_NEAR(standing->next_distance, 25.0f, 0.5f);
    EXPECT_EQ(standing->stage, "Course");
    EXPECT_FALSE(standing->clock);
    ASSERT_TRUE(t.run("hold W 1.5").ok);
    health.CurrentHealth = 70;
    std::optional<HeadsUp> moving = read_heads_up(t.world);
    ASSERT_TRUE(moving);
    EXPECT_GT(moving->position.z, standing->position.z + 3.0f);
    EXPECT_GT(moving->speed_kmh, 10.0f);
    // A heading just west of north reads as nearly 360, so it is folded first: 358 becomes 2, and
    // a small drift to either side passes.
    EXPECT_LT(moving->heading < 180.0f ? moving->heading : 360.0f - moving->heading, 5.0f)
        << "still facing north";
    EXPECT_LT(moving->next_distance, standing->next_distance - 3.0f);
    EXPECT_EQ(moving->health, 70);
    const std::vector<std::string> lines = heads_up_lines(*moving);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(", health 70"), std::string::npos) << lines[0];
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the bearing and distance after it free.
    EXPECT_EQ(lines[1].rfind("   mission Course, clock not running, next Course/Start bearing ", 0), 0u)
        << lines[1];
}

TEST(ConsoleViews, StatusSaysSoWhenTheSceneHasNoPlayer) {
    ConsoleWorld t;
    t.world.destroy(t.world.find("Car")->ref());
    t.run("wait 0");
    // Drops what has been said so far, the echo of the wait included, so that the comparison below
    // sees the status command alone.
    t.said();
    ASSERT_TRUE(t.run("status").ok);
    EXPECT_EQ(t.said(),
              (std::vector<std::string>{"> status", "   no player car or character in \"console test\""}));
}

TEST(ConsoleViews, TheMapPutsThePlayerInTheMiddleNorthUpWithALegendOfWhatItShows) {
    ConsoleWorld t;
    const std::vector<std::string> map = text_map(t.world, t.world.find("Car")->position(), 100.0f);
    ASSERT_EQ(map.size(), static_cast<std::size_t>(kMapRows) + 4);
    // Two lines stand above the map's rows and two below, which is the 4 added to kMapRows, and
    // each row has a left margin of four characters. Row 0 is the northern edge.
    const auto row = [&](int r) { return map[static_cast<std::size_t>(r) + 2].substr(4, kMapColumns); };
    EXPECT_EQ(row(kMapRows / 2)[kMapColumns / 2], '@');
    EXPECT_EQ(row(7)[kMapColumns / 2], 'S') << "the start, 25 m north";
    EXPECT_EQ(map.back(), "   @ you, S mission start");
    for (int r = 0; r < kMapRows; ++r)
        EXPECT_EQ(row(r).find_first_of("CF"), std::string::npos) << "checkpoint and finish are still hidden";

    // The course's last trigger stands at z 85, which is 315 m from this centre and far outside
    // the reach of 50, so the legend has nothing to explain.
    const std::vector<std::string> far = text_map(t.world, {0, 0, 400}, 50.0f);
    EXPECT_EQ(far.back(), "   nothing marked within reach");
}

struct GridCase {
    std::vector<const char*> keys;  ///< set to "On"
    const char* mission_one;
};

// The furthest key decides alone: "Level1l2" without "Level1" still counts stages 1 and 2 as done.
// Keys are matched whole, so "Level10" says nothing about mission 1.
TEST(ConsoleViews, TheMissionGridTellsTheFurthestStageSetInTheStore) {
    const std::vector<GridCase> cases = {
        {{}, "   mission 1: stage 1 open"},
        {{"Level1"}, "   mission 1: stage 2 open (stage 1 done)"},
        {{"Level1l2"}, "   mission 1: stage 3 open (stages 1 and 2 done)"},
        {{"Level1", "Level1l3"}, "   mission 1: complete"},
        {{"Level10"}, "   mission 1: stage 1 open"},
    };
    for (const GridCase& c : cases) {
        ConsoleWorld t;
        for (const char* key : c.keys)
            t.world.prefs().set_string(key, "On");
        // Set in every case as a near miss. Were keys matched by their beginning, it would lift
        // mission 1 to stage 3 even with an otherwise empty store.
        t.world.prefs().set_string("Level1l2x", "On");
        const std::vector<std::string> lines = mission_grid_lines(t.world);
        ASSERT_GE(lines.size(), 13u);
        EXPECT_EQ(lines[1], c.mission_one);
    }
    ConsoleWorld t;
    t.world.prefs().set_string("levelparking3", "On");
    t.world.prefs().set_string("Level2", "on");
    const std::vector<std::string> lines = mission_grid_lines(t.world);
    EXPECT_EQ(lines[2], "   mission 2: stage 1 open") << "only exactly \"On\" counts";
    EXPECT_EQ(lines[11], "   levels unlocked: none");
    EXPECT_EQ(lines[12], "   parking levels open: 1, 3; locked: 2, 4, 5, 6, 7, 8, 9, 10");
}

// The store's keys, whether the map should show the marker for mission 5, and the grid's line for
// that mission.
struct LockedCase {
    std::vector<const char*> keys;
    bool mission_five_shown;
    const char* mission_five;
};

TEST(ConsoleViews, AMissionTheMapHidesIsListedAsLockedWhateverStageTheStoreHolds) {
    // Mission 5 lies under the map's level 4 marker, shown once "Level4" holds "On".
    const std::vector<LockedCase> cases = {
        {{}, false, "   mission 5: locked (opens with level 4)"},
        {{"Level5"}, false, "   mission 5: locked (opens with level 4; stage 1 done)"},
        {{"Level5l3"}, false, "   mission 5: locked (opens with level 4; all stages done)"},
        {{"Level4", "Level5"}, true, "   mission 5: stage 2 open (stage 1 done)"},
        {{"Level4"}, true, "   mission 5: stage 1 open"},
    };
    for (const LockedCase& c : cases) {
        testing::BundledGame game;
        // The keys are stored before the scene is loaded, so they are already there when the map's
        // scripts first run.
        for (const char* key : c.keys)
            game.world->prefs().set_string(key, "On");
        ASSERT_TRUE(game.load("DemoGlobalMap"));
        game.play(0.1f);
        const GameObject* marker = nullptr;
        for (GameObject* root : game.world->scene_roots())
            for (const gizmozes* markers : root->get_components_in_children<gizmozes>())
                marker = markers->g4.get();
        ASSERT_NE(marker, nullptr);
        // Ties the marker to the grid line checked below: should the scene point this reference at
        // another object, the test stops here instead of comparing two different missions.
        ASSERT_EQ(marker->path(), "Missions/Mission 5");
        // The map and the grid are checked against the same store, so the two cannot drift apart
        // in what they call locked.
        EXPECT_EQ(marker->active_self(), c.mission_five_shown) << "the map's level 4 marker";
        const std::vector<std::string> lines = mission_grid_lines(*game.world);
        ASSERT_GE(lines.size(), 13u);
        EXPECT_EQ(lines[5], c.mission_five);
        EXPECT_EQ(lines[1], "   mission 1: stage 1 open") << "mission 1 lies under no marker";
        if (c.keys.empty()) {
            EXPECT_EQ(lines[6], "   mission 6: locked (opens with levels 4 and 5)");
        }
    }
}

}  // namespace
}  // namespace hw

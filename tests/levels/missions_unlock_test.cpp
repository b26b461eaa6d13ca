// The mission grid and the level markers: which objects the stored unlock keys show when the
// mission scene starts.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levels/gizmozes.h"
#include "levels/levels.h"
#include "triggers_course.h"

namespace hw {
namespace {

using testing::TriggerCourse;
using Keys = std::vector<std::pair<std::string, std::string>>;

/// Active flags of one mission's stage-1, stage-2 and stage-3 objects.
struct Stages {
    // Each flag is the active state of one object: m3, m3l2 and m3l3 for mission 3.
    bool first;
    bool second;
    bool third;
    // EXPECT_EQ needs this comparison; the defaulted form compares all three flags.
    friend bool operator==(const Stages&, const Stages&) = default;
};

// As the scene author placed them: distinct from every state the grid can produce.
constexpr Stages kPlaced{true, false, true};
// The three results the grid can set show one stage object or none, whereas kPlaced shows two. An
// untouched mission can therefore not be mistaken for one the grid has set.
constexpr Stages kStage2{false, true, false};
constexpr Stages kStage3{false, false, true};
constexpr Stages kComplete{false, false, false};

// Lets a failed comparison print the flags, for example {1,0,1} for kPlaced, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Stages& s) {
    return out << "{" << s.first << "," << s.second << "," << s.third << "}";
}

/// The mission grid with all thirty stage objects placed as kPlaced, started once with `keys`
/// stored.
struct MissionGrid {
    // Stores the keys and builds the grid but runs no frame. The test runs the first one, and that
    // is when the grid reads the keys.
    explicit MissionGrid(const Keys& keys) {
        for (const auto& [key, value] : keys)
            c.prefs().set_string(key, value);
        auto scope = c.build();
        auto& grid = c.t.world.create_object("Grid").add_script<levels>();
        objects = testing::fill_fields(c.t.world, grid);
        // The objects come out of fill_fields active, so switching off the second stage of each
        // mission gives kPlaced.
        for (int i = 1; i <= 10; ++i)
            objects.at("m" + std::to_string(i) + "l2")->set_active(false);
    }
    // Builds the field names from the number, so 3 reads "m3", "m3l2" and "m3l3". A name that is
    // not in the map makes at() throw.
    Stages mission(int i) const {
        const std::string m = "m" + std::to_string(i);
        return {objects.at(m)->active_self(), objects.at(m + "l2")->active_self(),
                objects.at(m + "l3")->active_self()};
    }

    TriggerCourse c;
    std::map<std::string, GameObject*> objects;
};

// The key ending in l3 wins over the one ending in l2, and that one over the plain key. A later
// key counts without the earlier ones, and a mission with no key set to "On" is left as placed.
TEST(MissionGrid, TheFurthestStageWhoseKeyHoldsOnDecidesEachMission) {
    struct Case {
        const char* name;
        Keys keys;
        std::map<int, Stages> changed;  // every other mission keeps kPlaced
    };
    // The key names run one stage behind the objects: "Level3" shows m3l2, "Level3l2" shows m3l3,
    // and "Level3l3" hides all three.
    const Case cases[] = {
        {"no key", {}, {}},
        {"stage 2 reached", {{"Level3", "On"}}, {{3, kStage2}}},
        {"stage 3 key alone", {{"Level3l2", "On"}}, {{3, kStage3}}},
        {"stage 2 and complete", {{"Level3", "On"}, {"Level3l3", "On"}}, {{3, kComplete}}},
        {"all three keys", {{"Level3", "On"}, {"Level3l2", "On"}, {"Level3l3", "On"}}, {{3, kComplete}}},
        {"stage 2 and 3", {{"Level7", "On"}, {"Level7l2", "On"}}, {{7, kStage3}}},
        {"mission 10 complete alone", {{"Level10l3", "On"}}, {{10, kComplete}}},
        {"mission 5 without mission 4", {{"Level5", "On"}}, {{5, kStage2}}},
        {"missions of every stage at once",
         {{"Level1", "On"}, {"Level2l2", "On"}, {"Level9l3", "On"}, {"Level10", "On"}},
         {{1, kStage2}, {2, kStage3}, {9, kComplete}, {10, kStage2}}},
        {"values that are not exactly On",
         {{"Level2", "1"}, {"Level3", "on"}, {"Level4l2", "ON"}, {"Level5l3", "On "}, {"Level6", ""}},
         {}},
        {"keys outside the ten missions", {{"Level11", "On"}, {"Level0", "On"}, {"Level11l2", "On"}}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MissionGrid g(k.keys);
        g.c.frames(1);
        // All ten missions are checked in every case, so a key that also changes a neighbouring
        // mission is caught.
        for (int i = 1; i <= 10; ++i) {
            auto it = k.changed.find(i);
            EXPECT_EQ(g.mission(i), it == k.changed.end() ? kPlaced : it->second) << "mission " << i;
        }
        // No case repeats a key, so the number of stored entries equals the number of pairs.
        EXPECT_EQ(g.c.stored().size(), k.keys.size()) << "the grid writes no key";
        EXPECT_TRUE(g.c.t.log->lines().empty());
    }
}

// The first frame runs the grid's start with no key stored. The key set afterwards must have no
// effect, even after five more frames.
TEST(MissionGrid, ItActsOnlyWhenTheSceneStarts) {
    MissionGrid g({});
    g.c.frames(1);
    g.c.prefs().set_string("Level3", "On");
    g.c.frames(5);
    EXPECT_EQ(g.mission(3), kPlaced);
}

/// The level markers g1..g20, `gizmozasli` and `time` with chosen starting states, started once
/// with `keys` stored.
struct LevelMarkers {
    // Creates every object hidden, then switches on the markers named in `placed_on`. As in
    // MissionGrid, the keys are in place before the first frame.
    LevelMarkers(const Keys& keys, const std::set<int>& placed_on) {
        for (const auto& [key, value] : keys)
            c.prefs().set_string(key, value);
        auto scope = c.build();
        script = &c.t.world.create_object("Markers").add_script<gizmozes>();
        objects = testing::fill_fields(c.t.world, *script, false);
        for (int i : placed_on)
            objects.at("g" + std::to_string(i))->set_active(true);
        // Starts shown while `time` starts hidden, the reverse of what an unlock leaves, so a
        // change to either can be seen.
        objects.at("gizmozasli")->set_active(true);
    }
    std::set<int> shown() const {
        std::set<int> on;
        for (int i = 1; i <= 20; ++i)
            if (objects.at("g" + std::to_string(i))->active_self()) on.insert(i);
        return on;
    }
    bool on(const char* field) const { return objects.at(field)->active_self(); }

    TriggerCourse c;
    // Kept so that a test can clear a field before the first frame.
    gizmozes* script = nullptr;
    std::map<std::string, GameObject*> objects;
};

Keys unlocked(const std::vector<int>& levels) {
    Keys keys;
    for (int i : levels)
        keys.emplace_back("Level" + std::to_string(i), "On");
    return keys;
}

// The markers are walked from level 1 upwards. A locked level 4 or 12 ends the walk, while other
// locked levels are passed over. With 4 and 13 unlocked, marker 4 is shown, the walk ends at 12,
// and 13 stays hidden.
TEST(LevelMarkers, EveryUnlockedLevelUpToTheFirstStopIsShown) {
    struct Case {
        const char* name;
        Keys keys;
        std::set<int> placed_on;  // markers the scene author left on
        std::set<int> shown;
        bool any_unlocked;  // gizmozasli hidden and time shown
    };
    std::vector<int> all(20);
    // Index 0 holds level 1, so the list runs from 1 to 20.
    for (int i = 0; i < 20; ++i)
        all[static_cast<std::size_t>(i)] = i + 1;
    const Case cases[] = {
        {"nothing unlocked", {}, {}, {}, false},
        {"nothing unlocked keeps the author's markers", {}, {2, 15}, {2, 15}, false},
        {"level 1", unlocked({1}), {}, {1}, true},
        {"levels 1 to 3 fail without stopping", unlocked({3}), {}, {3}, true},
        {"level 5 without level 4 is not looked at", unlocked({5}), {}, {}, false},
        {"level 2 and level 5 without level 4", unlocked({2, 5}), {}, {2}, true},
        {"levels 4 and 5", unlocked({4, 5}), {}, {4, 5}, true},
        {"levels 6 to 11 fail without stopping", unlocked({4, 7, 11}), {}, {4, 7, 11}, true},
        {"level 13 without level 12", unlocked({4, 13}), {}, {4}, true},
        {"past both stops", unlocked({4, 12, 13, 20}), {}, {4, 12, 13, 20}, true},
        {"markers are only switched on", unlocked({4}), {9}, {4, 9}, true},
        {"all twenty", unlocked(all), {}, std::set<int>(all.begin(), all.end()), true},
        {"values that are not exactly On",
         {{"Level1", "1"}, {"Level2", "on"}, {"Level3", "ON"}},
         {},
         {},
         false},
        {"level 4 as on stops the walk", {{"Level4", "on"}, {"Level5", "On"}}, {}, {}, false},
        {"level 12 as 1 stops the walk",
         {{"Level4", "On"}, {"Level12", "1"}, {"Level13", "On"}},
         {},
         {4},
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LevelMarkers m(k.keys, k.placed_on);
        m.c.frames(1);
        EXPECT_EQ(m.shown(), k.shown);
        // The two objects change together: one unlocked level reached by the walk hides gizmozasli
        // and shows time. Level 5 alone lies behind the stop at 4 and changes neither.
        EXPECT_EQ(m.on("gizmozasli"), !k.any_unlocked);
        EXPECT_EQ(m.on("time"), k.any_unlocked);
        EXPECT_EQ(m.c.stored().size(), k.keys.size()) << "the markers write no key";
        EXPECT_TRUE(m.c.t.log->lines().empty());
    }
}

// The cleared g5 works as a tripwire, because using it logs an error. With levels 5 and 6 unlocked
// the log stays empty, so the walk ended at level 4; with 4 and 5 unlocked the error shows that it
// went on.
TEST(LevelMarkers, LevelsBehindAStopAreNotEvenRead) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"behind the stop at level 4", {5, 6}, {}},
        {"past the stop at level 4", {4, 5}, {"gizmozes on \"Markers\" in start: unset object reference"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LevelMarkers m(unlocked(k.levels), {});
        // Has to be cleared before the frame below, in which the script's start runs.
        m.script->g5 = ObjectRef();
        m.c.frames(1);
        EXPECT_EQ(m.c.t.log->texts(LogLevel::kError), k.errors);
    }
}

}  // namespace
}  // namespace hw

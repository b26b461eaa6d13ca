// The "park-levels" scene: the chosen level shown before anything starts, the parking finish
// with its panels found by tag, and the whole road from the menu into the scene.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "levels/GameController.h"
#include "levels/finishingparking.h"
#include "levels/levelsparkingGarage.h"
#include "levels/levelsparkingscen.h"
#include "progress/progress_keys.h"
#include "triggers_course.h"

namespace hw {
namespace {

using testing::TriggerCourse;

/// Notes when the scripts of one parking level wake up and start, and how many finish panels of
/// other levels are active when it wakes up.
class LevelProbe final : public Script {
public:
    int level = 0;
    std::set<int>* awoken = nullptr;
    std::set<int>* started = nullptr;
    // Minus one means that awake has not run. The tests expect 0, so a probe that never woke up
    // fails the check instead of passing as one that saw no foreign panels.
    int foreign_panels_at_awake = -1;
    void awake() {
        awoken->insert(level);
        foreign_panels_at_awake = 0;
        // The tag search returns active objects only, and each panel hangs under its level, so a
        // panel is counted here only while its level is switched on. Panels are told apart by the
        // level number at the end of their name, such as finish7.
        for (GameObject* panel : world().find_all_with_tag("finish"))
            if (panel->name() != "finish" + std::to_string(level)) ++foreign_panels_at_awake;
    }
    void start() { started->insert(level); }
};

TEST(ParkingScene, OnlyTheStoredLevelIsSwitchedOnAndAnyOtherValueSwitchesNothing) {
    const std::set<int> placed = {1, 3, 5, 7, 9};  // as the scene author left them
    struct Case {
        const char* stored;
        std::set<int> active;
    };
    // The stored text must equal one of 1 to 10 exactly; it is not read as a number, so 07, 7 with
    // a space and 1.0 match nothing and leave the levels as placed. For 10, the five placed levels
    // go off and level 10, which was off, goes on.
    const Case cases[] = {
        {"7", {7}},     {"1", {1}},        {"10", {10}},    {"2", {2}},     {"", placed},
        {"0", placed},  {"11", placed},    {"07", placed},  {" 7", placed}, {"7 ", placed},
        {"-1", placed}, {"seven", placed}, {"1.0", placed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("parking = \"") + k.stored + "\"");
        TriggerCourse c;
        c.prefs().set_string("parking", k.stored);
        std::map<std::string, GameObject*> levels;
        {
            // The inner block closes the build scope before the levels are read. The chooser does
            // its work at that point, so its fields and the active states of the levels must all
            // be set inside the block.
            auto scope = c.build();
            auto& chooser = c.t.world.create_object("Levels").add_script<levelsparkingscen>();
            // With false the objects start inactive; only the odd levels are then switched on,
            // which gives the unmatched values a pattern that switching would disturb.
            levels = testing::fill_fields(c.t.world, chooser, false);
            for (int n : placed)
                levels.at("l" + std::to_string(n))->set_active(true);
        }
        std::set<int> active;
        for (int n = 1; n <= 10; ++n)
            if (levels.at("l" + std::to_string(n))->active_self()) active.insert(n);
        EXPECT_EQ(active, k.active) << "switched when the object was created, before any frame";
        EXPECT_EQ(c.stored().size(), 1u) << "the chooser writes nothing";
    }
}

/// The parking scene loaded by name: ten level objects, each holding a probe, its own finish
/// trigger with no panels set, and its own panels tagged "finish", "timer" and "Asli"; the
/// chooser is built before or after the levels; the author left the levels in `placed_on` on.
struct ParkingLevels {
    ParkingLevels(bool chooser_first, const std::set<int>& placed_on) {
        c.t.world.set_build_list({"park-levels"});
        // The builder runs when the scene loads, after the constructor has returned, so it takes
        // `chooser_first` and `placed_on` by copy. It also keeps `this`, so the fixture must stay
        // at the same address.
        c.t.world.add_code_scene("park-levels", [=, this](World& w) {
            levelsparkingscen* chooser = nullptr;
            if (chooser_first) chooser = &w.create_object("Chooser").add_script<levelsparkingscen>();
            std::vector<GameObject*> made;
            for (int n = 1; n <= 10; ++n) {
                GameObject& level = c.object("Level" + std::to_string(n), placed_on.count(n) > 0);
                auto& probe = level.add_script<LevelProbe>();
                probes[n] = probe;
                // The level and both set pointers must be in place before the probe wakes up,
                // because awake writes through a pointer at once.
                probe.level = n;
                probe.awoken = &awoken;
                probe.started = &started;
                for (const char* tag : {"finish", "timer", "Asli"}) {
                    // The panel itself is on and takes its visibility from the level above it.
                    // Switching a level off is therefore enough to take its panels out of the tag
                    // search.
                    GameObject& panel = c.object(std::string(tag) + std::to_string(n), true, &level);
                    panel.set_tag(tag);
                }
                GameObject& zone =
                    c.zone("Finish" + std::to_string(n), {5.0f * static_cast<float>(n), 0.0f, 0.0f});
                zone.set_parent(&level, true);
                // The panel fields stay unset, so the trigger has to find its panels by tag when
                // its level starts, which gives the right ones only if the other nine levels are
                // off by then.
                finishes[n] = zone.add_script<finishingparking>();
                made.push_back(&level);
            }
            if (!chooser) chooser = &w.create_object("Chooser").add_script<levelsparkingscen>();
            ObjectRef* fields[] = {&chooser->l1, &chooser->l2, &chooser->l3, &chooser->l4, &chooser->l5,
                                   &chooser->l6, &chooser->l7, &chooser->l8, &chooser->l9, &chooser->l10};
            // Entry i holds level i + 1, so made[6] goes into l7. A chooser built first also gets
            // its fields only here, after all ten levels exist.
            for (std::size_t i = 0; i < made.size(); ++i)
                *fields[i] = *made[i];
        });
    }
    /// The name of the object a finish field of level n's trigger points at ("" when none).
    std::string field_of(int n, ObjectRef finishingparking::*field) {
        GameObject* target = ((*finishes[n]).*field).get();
        return target ? target->name() : "";
    }

    TriggerCourse c;
    std::set<int> awoken;
    std::set<int> started;
    std::map<int, Ref<finishingparking>> finishes;
    std::map<int, Ref<LevelProbe>> probes;
};

TEST(ParkingScene, TheChosenLevelIsInPlaceBeforeAnyScriptOfTheSceneStarts) {
    const std::set<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::set<int> all_but_7 = {1, 2, 3, 4, 5, 6, 8, 9, 10};
    struct Case {
        const char* name;
        bool chooser_first;
        std::set<int> placed_on;
        int chosen;
    };
    const Case cases[] = {
        {"chooser first, all placed on", true, all, 7},
        {"chooser last, all placed on", false, all, 7},
        {"chooser first, all placed off", true, {}, 3},
        {"chooser last, all placed off", false, {}, 3},
        {"chooser first, only the chosen placed off", true, all_but_7, 7},
        {"chooser last, only the chosen placed off", false, all_but_7, 7},
        {"chooser last, first level", false, all, 1},
        {"chooser first, last level", true, all, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ParkingLevels p(k.chooser_first, k.placed_on);
        // The choice is stored before the load, because the chooser reads it as the scene is
        // built. The load itself happens in the first of the three frames; the others leave time
        // for a late start to show.
        progress::choose_parking(p.c.prefs(), k.chosen);
        p.c.t.world.load_scene("park-levels");
        p.c.frames(3);

        EXPECT_EQ(p.started, std::set<int>{k.chosen}) << "scripts of the other nine levels never start";
        // Built after levels left on, the chooser comes too late to keep their awake from running.
        if (k.chooser_first || k.placed_on.empty()) {
            EXPECT_EQ(p.awoken, std::set<int>{k.chosen}) << "nor wake up";
        }
        // This also covers a chooser built last with only level 7 placed off: that level wakes
        // when the chooser switches it on, so the chooser has to switch the other nine off first,
        // or the probe would count their panels.
        if (k.chooser_first || !k.placed_on.count(k.chosen)) {
            EXPECT_EQ(p.probes[k.chosen]->foreign_panels_at_awake, 0)
                << "the chosen level wakes up with the other levels already off";
        }
        const std::string n = std::to_string(k.chosen);
        // With every level on at the beginning, a lookup made too early could return a panel of
        // another level; the number in the name shows that the panels belong to the chosen one.
        EXPECT_EQ(p.field_of(k.chosen, &finishingparking::finish), "finish" + n);
        EXPECT_EQ(p.field_of(k.chosen, &finishingparking::timer), "timer" + n);
        EXPECT_EQ(p.field_of(k.chosen, &finishingparking::asli), "Asli" + n);
        EXPECT_TRUE(p.c.t.log->lines().empty());
    }
}

/// One parking level: a finish trigger at the origin, its panels (set on the trigger or left to
/// the lookup), the scene's score holder, and the player's car parked above.
struct ParkingFinish {
    ParkingFinish() {
        auto scope = c.build();
        score = &c.t.world.create_object("GameController").add_script<GameController>();
        GameObject& zone = c.zone("Finish", {});
        // A reference that reads as null once the object is destroyed, so tests can ask whether
        // the trigger is gone. The plain `finish` pointer cannot tell them that.
        trigger = zone;
        finish = &zone.add_script<finishingparking>();
        finish->NexLevelName = "levelparking3";
        finish->ManagerScre = *score;
        finish->scoreValue = 700;
        car = &c.body("Car", "Player", {0.0f, 50.0f, 0.0f});
    }

    TriggerCourse c;
    GameController* score = nullptr;
    finishingparking* finish = nullptr;
    ObjectRef trigger;
    GameObject* car = nullptr;
};

TEST(ParkingFinish, MissingPanelsAreLookedUpByTagAmongActiveObjectsWhenTheLevelStarts) {
    enum class Author { kNotSet, kSet, kSetButRemoved };
    struct Case {
        const char* name;
        Author finish;
        Author timer;
        Author asli;
        bool tagged_active;  // the tagged panels are active when the level starts
        const char* finish_is;
        const char* timer_is;
        const char* asli_is;
    };
    const Case cases[] = {
        {"none set", Author::kNotSet, Author::kNotSet, Author::kNotSet, true, "TaggedFinish", "TaggedTimer",
         "TaggedAsli"},
        {"all set", Author::kSet, Author::kSet, Author::kSet, true, "OwnFinish", "OwnTimer", "OwnAsli"},
        {"only the panel set", Author::kSet, Author::kNotSet, Author::kNotSet, true, "OwnFinish",
         "TaggedTimer", "TaggedAsli"},
        {"a removed panel counts as not set", Author::kSetButRemoved, Author::kSet, Author::kSet, true,
         "TaggedFinish", "OwnTimer", "OwnAsli"},
        {"inactive tagged panels are not found", Author::kNotSet, Author::kSet, Author::kNotSet, false, "",
         "OwnTimer", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ParkingFinish p;
        // The trigger is off while the panels are prepared, so its start, and with it the lookup,
        // waits until it is switched on again below.
        p.trigger->set_active(false);
        {
            auto scope = p.c.build();
            for (const char* tag : {"finish", "timer", "Asli"}) {
                std::string name = std::string("Tagged") + tag;
                // Tagged has six letters, so index 6 is the first letter of the tag: Taggedfinish
                // becomes TaggedFinish, and TaggedAsli stays as it is.
                name[6] = static_cast<char>(std::toupper(name[6]));
                GameObject& panel = p.c.object(name, k.tagged_active);
                panel.set_tag(tag);
            }
            auto place = [&](Author how, ObjectRef& field, const char* name) {
                if (how == Author::kNotSet) return;
                GameObject& own = p.c.object(name);
                field = own;
                if (how == Author::kSetButRemoved) p.c.t.world.destroy(own);
            };
            place(k.finish, p.finish->finish, "OwnFinish");
            place(k.timer, p.finish->timer, "OwnTimer");
            place(k.asli, p.finish->asli, "OwnAsli");
        }
        p.c.frames(1);  // a removed panel goes at the end of this frame; the level is still off
        p.trigger->set_active(true);
        p.c.frames(1);
        auto name_of = [](const ObjectRef& field) { return field.get() ? field->name() : std::string(); };
        EXPECT_EQ(name_of(p.finish->finish), k.finish_is);
        EXPECT_EQ(name_of(p.finish->timer), k.timer_is);
        EXPECT_EQ(name_of(p.finish->asli), k.asli_is);
    }
}

TEST(ParkingFinish, ThePlayerFinishingPaysTheRunningScoreUnlocksTheNextLevelAndSlowsTimeToATenth) {
    ParkingFinish p;
    GameObject* panel = nullptr;
    GameObject* timer = nullptr;
    GameObject* asli = nullptr;
    {
        auto scope = p.c.build();
        panel = &p.c.object("Panel");
        timer = &p.c.object("Timer");
        asli = &p.c.object("Screen");
        panel->set_tag("finish");
        timer->set_tag("timer");
        asli->set_tag("Asli");
    }
    p.c.prefs().set_int("AllScore", 1000);
    p.c.frames(1);
    panel->set_active(false);  // found while shown; hidden again until the finish
    // The running score becomes 500 but the stored coins stay at 1000 until the finish. The finish
    // adds 700 to the running score, making 1200, and pays that whole sum: 1000 + 1200 = 2200.
    p.score->AddScore(500);    // as an earlier finish of this scene would have

    GameObject& stranger = p.c.body("Trailer", "Untagged", {});
    p.c.physics_steps(3);
    EXPECT_EQ(progress::coins(p.c.prefs()), 1000) << "only the player finishes";
    stranger.set_position({0.0f, 50.0f, 0.0f});

    p.car->set_position({});
    // The first step with the car inside only marks the entry; the finish acts on the second step,
    // when the car is found still there.
    p.c.physics_steps(1);
    EXPECT_NE(p.trigger.get(), nullptr) << "nothing happens on entering";
    p.c.physics_steps(1);
    EXPECT_EQ(p.trigger.get(), nullptr) << "removed at the end of the finishing frame";
    EXPECT_EQ(progress::coins(p.c.prefs()), 2200) << "the running score with this finish's 700";
    EXPECT_EQ(p.score->AllScore, 1200);
    EXPECT_TRUE(panel->active_self());
    EXPECT_FALSE(timer->active_self());
    EXPECT_FALSE(asli->active_self());
    EXPECT_FLOAT_EQ(p.c.t.world.time_scale(), 0.1f);
    EXPECT_EQ(p.c.stored(),
              (std::vector<PreferenceEntry>{{"AllScore", 2200}, {"levelparking3", std::string("On")}}));
    // The car is still at the origin, so these steps would pay again if the trigger were still
    // there.
    p.c.physics_steps(3);
    EXPECT_EQ(progress::coins(p.c.prefs()), 2200);
    EXPECT_TRUE(p.c.t.log->lines().empty());
}

TEST(ParkingFinish, ItPaysOnceWhenSeveralPhysicsStepsOfOneFrameReportThePlayer) {
    ParkingFinish p;
    for (ObjectRef* field : {&p.finish->finish, &p.finish->timer, &p.finish->asli})
        *field = p.c.object("Panel");
    p.c.frames(1);
    p.car->set_position({});
    // One 0.1 s frame runs several physics steps, and the trigger is removed only at the end of
    // the frame, so the script has to ignore the later reports itself. A second payment would
    // bring the running score to 1400 and the coins to 700 + 1400 = 2100.
    p.c.t.world.step(0.1f);
    p.c.t.world.step(0.1f);
    EXPECT_EQ(progress::coins(p.c.prefs()), 700);
    EXPECT_EQ(p.score->AllScore, 700);
}

TEST(ParkingRoad, AStartButtonLeadsIntoTheSceneWithItsLevelAndARestartPlaysItAgain) {
    TriggerCourse c;
    c.t.world.set_build_list({"parking-menu", "park-levels"});
    c.t.world.add_code_scene("parking-menu", [&c](World& w) {
        auto& menu = w.create_object("Menu").add_script<levelsparkingGarage>();
        testing::fill_fields(w, menu);
    });
    std::map<std::string, GameObject*> levels;
    // The map is filled again on each build of the scene, so after the reload it points to the new
    // objects. All ten levels are created on, and the chooser leaves one.
    c.t.world.add_code_scene("park-levels", [&levels](World& w) {
        auto& chooser = w.create_object("Chooser").add_script<levelsparkingscen>();
        levels = testing::fill_fields(w, chooser);
    });
    c.t.world.load_scene("parking-menu");
    c.frames(1);
    ASSERT_TRUE(c.t.world.find("b7")->get_component<Button>()->click());
    c.frames(1);
    ASSERT_EQ(c.t.world.scene_name(), "park-levels");
    auto active = [&levels] {
        std::set<std::string> on;
        for (const auto& [name, object] : levels)
            if (object->active_self()) on.insert(name);
        return on;
    };
    EXPECT_EQ(active(), std::set<std::string>{"l7"});
    c.t.world.reload_scene();
    c.frames(1);
    EXPECT_EQ(active(), std::set<std::string>{"l7"}) << "the choice outlives the level";
    EXPECT_TRUE(c.t.log->lines().empty());
}

}  // namespace
}  // namespace hw

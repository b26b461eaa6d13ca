// The soak's own parts on small fixtures: the rules a world is checked against, the store that is
// killed and reopened, and the shrinker.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/sqlite_preference_store.h"
#include "engine/ui/install_ui.h"
#include "garage/CarSelectNew.h"
#include "garage/register_garage_scripts.h"
#include "levels/GameController.h"
#include "levels/finishing.h"
#include "levels/register_levels_scripts.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "records/ghost_track.h"
#include "soak/soak_invariants.h"
#include "soak/soak_ledger.h"
#include "soak/soak_shrink.h"
#include "soak/soak_store.h"
#include "support/app_process.h"
#include "support/test_world.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

/// A world with the interface service and a watch; the watch also reads the world's log.
struct Watched {
    Watched() {
        install_ui(t.world);
        watch = &install_soak_watch(t.world);
    }
    // Time advances in steps of a sixtieth of a second and not by the clock, so a test plays the
    // same frames on every machine. A rest shorter than one step is played as a whole step.
    void play(double seconds) {
        for (double played = 0.0; played < seconds; played += 1.0 / 60.0)
            t.world.step(1.0f / 60.0f);
    }
    testing::TestWorld t;
    SoakWatch* watch = nullptr;
};

// An empty string means that no rule is broken, so the tables below can state the expected outcome
// as plain text.
std::string failure_kind(const SoakWatch& watch) {
    return watch.failure() ? watch.failure()->kind : "";
}

TEST(SoakWatch, WarningsAndErrorsBreakTheRuleInfoLinesDoNot) {
    struct Case {
        LogLevel level;
        const char* text;
        const char* kind;
    };
    // The first text contains the word "Error" but is logged at info level, so the level has to
    // decide and not the wording.
    const Case cases[] = {
        {LogLevel::kInfo, "Error no advert to fill the request", ""},
        {LogLevel::kWarning, "Rigidbody.set_mass on \"Car\": refused", "error-log"},
        {LogLevel::kError, "timnim on \"Slow motion\" in start: unset component reference", "error-log"},
    };
    for (const Case& c : cases) {
        // Every case gets its own world and watch, so a failure found in one can't show up in the
        // next.
        Watched w;
        w.t.world.log().write(c.level, c.text);
        EXPECT_EQ(failure_kind(*w.watch), c.kind) << c.text;
        if (*c.kind) {
            EXPECT_TRUE(w.t.world.quit_requested()) << "the console must stop at the broken frame";
        }
    }
}

TEST(SoakWatch, OnlyTheGamesTimeScalesAreAllowed) {
    for (const float scale : {0.0f, 0.02f, 0.05f, 0.1f, 1.0f})
        EXPECT_TRUE(is_game_time_scale(scale)) << scale;
    // 0.01 and 0.5 lie between allowed values, so a mere range check from 0 to 1 would not pass.
    for (const float scale : {0.01f, 0.5f, 2.0f})
        EXPECT_FALSE(is_game_time_scale(scale)) << scale;
    Watched w;
    w.t.world.set_time_scale(0.05f);
    w.play(0.1);
    EXPECT_EQ(failure_kind(*w.watch), "");
    // No frame is played between this call and the check below, so the watch has to report the
    // scale as soon as it is set.
    w.t.world.set_time_scale(0.5f);
    EXPECT_EQ(failure_kind(*w.watch), "time-scale");
}

TEST(SoakWatch, CoinChangesMustBeOnesTheGameMakes) {
    struct Case {
        int before;
        int after;
        bool allowed;
        const char* why;
    };
    // The scene holds a finish's running score of 700 and a garage with prices 2500 and 9000.
    const Case cases[] = {
        {0, 100, true, "a coin pick-up"},
        {200, 5200, true, "a rewarded video or a one-time reward"},
        {100000, 0, true, "every parking level bought"},
        {1000, 1700, true, "a finish pays the running score"},
        {9000, 0, true, "a car bought at its price"},
        {3000, 500, true, "the other car's price"},
        {1000, 1500, false, "500 is no payment of this scene"},
        {1000, 1000 - 9001, false, "the balance went below zero"},
        {0, 2500, false, "a price paid in instead of out"},
    };
    for (const Case& c : cases) {
        Watched w;
        World& world = w.t.world;
        register_levels_scripts(world.scripts());
        register_garage_scripts(world.scripts());
        {
            auto scope = world.build_scope();
            world.create_object("Score").add_script<GameController>();
            world.create_object("Shop").add_script<CarSelectNew>().Values = {2500, 9000};
        }
        // The score is set before the watch is asked, because a finish's payment is compared with
        // the value it has at that moment.
        world.find("Score")->get_component<GameController>()->AllScore = 700;
        // The watch is called directly with both balances, so no store has to hold them first.
        w.watch->on_coins_written(c.before, c.after);
        EXPECT_EQ(!w.watch->failure(), c.allowed) << c.why;
        if (!c.allowed) {
            EXPECT_EQ(failure_kind(*w.watch), "coins") << c.why;
        }
    }
}

TEST(SoakWatch, ARecordNeverGetsWorse) {
    // 0 stands for "no record yet": any first time may replace it, but a record may not go back to
    // it. Writing the same time again is in order, since it isn't worse.
    const struct {
        std::int32_t before;
        std::int32_t after;
        bool allowed;
    } cases[] = {{0, 43580, true},
                 {43580, 41000, true},
                 {43580, 43580, true},
                 {43580, 43600, false},
                 {43580, 0, false}};
    for (const auto& c : cases) {
        Watched w;
        w.watch->on_best_time_written("record.m1s1.best", c.before, c.after);
        EXPECT_EQ(!w.watch->failure(), c.allowed) << c.before << " -> " << c.after;
        if (!c.allowed) {
            EXPECT_EQ(failure_kind(*w.watch), "records");
        }
    }
}

/// A ghost of `steps` fixed steps driving along +z at 10 m/s, to end at `end`.
std::string ghost_to(Vector3 end, int steps) {
    GhostTrack track;
    track.car = "Car Hatch";
    // The loop includes `steps`, so the track has one pose more than it has steps, and the last
    // one lies exactly on `end`. Each earlier pose is 0.2 m further back, which is 10 m/s over a
    // fixed step of 0.02 s. With 500 steps and an end at z = 100 the track starts at z = 0.
    for (int i = 0; i <= steps; ++i)
        track.poses.push_back({{end.x, end.y, end.z - 0.2f * static_cast<float>(steps - i)}, {}});
    return encode_ghost(track);
}

// A record is written only while a finish trigger is being taken, and the ghost written with the
// best time replays to that finish: it reads back, lasts as many fixed steps as the best (give or
// take one) and ends at the car touching the finish.
TEST(SoakWatch, ARecordChangesOnlyAtAFinishAndItsGhostReplaysToIt) {
    struct Case {
        const char* what;
        bool finish_going;
        const char* key;
        std::string value;
        const char* broken;  ///< part of the failure, "" when the write is in order
    };
    const Vector3 car_at{0.0f, 0.5f, 100.0f};
    // The best time set below is worth 500 steps. A ghost of 499 is one off and passes, one of 498
    // is two off and fails. The ghost ending at z = 90 has the right length but stops 10 m short
    // of the car.
    const std::vector<Case> cases = {
        {"a finish counted at the finish", true, "record.m1s1.finishes", "", ""},
        {"a finish counted away from any finish", false, "record.m1s1.finishes", "", "no finish taken"},
        {"the ghost of the best run", true, "record.m1s1.ghost", ghost_to(car_at, 500), ""},
        {"a ghost one step short", true, "record.m1s1.ghost", ghost_to(car_at, 499), ""},
        {"a ghost two steps short", true, "record.m1s1.ghost", ghost_to(car_at, 498), "within one step"},
        {"a ghost that ends away from the car", true, "record.m1s1.ghost", ghost_to({0.0f, 0.5f, 90.0f}, 500),
         "from the car that took the finish"},
        {"a damaged ghost", true, "record.m1s1.ghost", "G1:AAAA", "does not read back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watched w;
        World& world = w.t.world;
        register_levels_scripts(world.scripts());
        // Times are in milliseconds and a fixed step lasts 20 of them, so 500 steps make 10000.
        world.prefs().set_int("record.m1s1.best", 500 * 20);
        GameObject* finish = nullptr;
        {
            auto scope = world.build_scope();
            // The car carries the player tag, a body and a box, and stands where the good ghosts
            // end. The finish is placed 2 m ahead of its centre.
            GameObject& car = world.create_object("Car");
            car.set_tag("Player");
            car.add_component<Rigidbody>();
            car.add_component<BoxCollider>().set_size({1.75f, 1.3f, 4.0f});
            car.set_position(car_at);
            finish = &world.create_object("Finish");
            finish->set_position({0.0f, 2.0f, 102.0f});
            finish->add_component<BoxCollider>().set_trigger(true);
            finish->add_script<finishing>();
        }
        // Destroying the finish stands for its being taken. No frame is played afterwards, so the
        // watch sees it while it is on its way out; left alone, it counts as a finish nobody took.
        if (c.finish_going) world.destroy(ObjectRef(finish));
        // Ghost keys hold text, while the count of finishes is a number, so the value's type
        // follows from the key. The count case leaves `value` unused and writes 1.
        const PreferenceValue value =
            std::string_view(c.key).ends_with(".ghost") ? PreferenceValue(c.value) : PreferenceValue(1);
        w.watch->on_record_written(c.key, value);
        if (std::string(c.broken).empty()) {
            // The detail is read only if the comparison fails, and then there is a failure to read
            // it from.
            EXPECT_EQ(failure_kind(*w.watch), "") << w.watch->failure()->detail;
        } else {
            // Fatal, because the lines below dereference `failure()`.
            ASSERT_EQ(failure_kind(*w.watch), "records");
            EXPECT_NE(w.watch->failure()->detail.find(c.broken), std::string::npos)
                << w.watch->failure()->detail;
        }
    }
}

// While a time trial plays, coins come in only from rewards and no course is unlocked.
TEST(SoakWatch, ATimeTrialPaysNothingAndUnlocksNothing) {
    struct Case {
        const char* what;
        const char* key;
        PreferenceValue before;
        PreferenceValue after;
        bool allowed;
    };
    // +5000 is a reward and stays allowed in a trial, while +100 for a coin, fine elsewhere, is
    // refused; spending is not income and passes. For unlocks the change matters: empty to "On"
    // opens a course, "On" to "On" changes nothing.
    const Case cases[] = {
        {"a rewarded video", "AllScore", 1000, 6000, true},
        {"a car bought", "AllScore", 9000, 0, true},
        {"a coin picked up", "AllScore", 1000, 1100, false},
        {"a finish's pay", "AllScore", 1000, 1500, false},
        {"a stage unlocked", "Level1l2", std::string(), std::string("On"), false},
        {"a parking level unlocked", "levelparking3", std::string(), std::string("On"), false},
        {"an unlocked stage written again", "Level1", std::string("On"), std::string("On"), true},
        {"a record of the trial", "record.m1s1.best", 0, 43580, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watched w;
        w.watch->on_write_in_trial(c.key, c.before, c.after);
        EXPECT_EQ(failure_kind(*w.watch), c.allowed ? "" : "trial");
    }
}

/// One thing that happens to the books in a frame.
struct BookEvent {
    // The kind decides how the other fields are read. Writes use all three; a finish keeps its
    // score in `before` and the key it unlocks in `key`; videos and coins use none of them.
    enum Kind { kWrite, kVideo, kCoin, kFinish } kind;
    std::string key;
    PreferenceValue before;
    PreferenceValue after;
};
BookEvent coins(std::int32_t before, std::int32_t after) {
    // The ledger test follows the balance through this key, so every coin change in its table has
    // to be made here.
    return {BookEvent::kWrite, "AllScore", before, after};
}
BookEvent flag(const char* key, std::int32_t before, std::int32_t after) {
    return {BookEvent::kWrite, key, before, after};
}
BookEvent text(const char* key, const char* before, const char* after) {
    return {BookEvent::kWrite, key, std::string(before), std::string(after)};
}
BookEvent finish(std::int32_t score, const char* unlocks) {
    // `after` is only a filler. The test loop reads the score back from `before` as an integer, so
    // it must be stored as one.
    return {BookEvent::kFinish, unlocks, score, 0};
}
const BookEvent kVideo{BookEvent::kVideo, "", 0, 0};
const BookEvent kCoinTaken{BookEvent::kCoin, "", 0, 0};

// The books of a store, frame by frame: every coin change needs exactly one cause of its amount,
// one-time rewards and purchases happen once, unlocks need their finish, and the balance is the
// sum. Car 1 costs 2500 in this shop, car 2 costs nothing.
TEST(SoakLedger, EveryCoinChangeNeedsItsCauseAndEveryRuleHolds) {
    struct Case {
        const char* what;
        // The outer list holds frames and the inner one the events of a frame, in the order they
        // are reported.
        std::vector<std::vector<BookEvent>> frames;
        const char* broken;  ///< part of the broken rule, "" when the books are in order
    };
    // A cause may come after its write within a frame, as with the coin taken. One video covers
    // one payment of 5000, so a second in the same frame is unearned. In the last case +100
    // matches the coin taken, yet the ledger adds up to 100 while the balance is 300. A one-time
    // reward stays used up even when its flag is set back to 0.
    const std::vector<Case> cases = {
        {"a coin taken", {{coins(0, 100), kCoinTaken}}, ""},
        {"a video then a car", {{kVideo, coins(0, 5000)}, {flag("Car1", 0, 3), coins(5000, 2500)}}, ""},
        {"the rating reward", {{coins(0, 5000), flag("starbazar", 0, 1)}}, ""},
        {"a finish pays and unlocks", {{coins(0, 700), text("Level2", "", "On"), finish(700, "Level2")}}, ""},
        {"a finish that pays nothing", {{coins(0, 0), text("Level2", "", "On"), finish(0, "Level2")}}, ""},
        {"a free car", {{flag("Car2", 0, 3)}}, ""},
        {"every parking level",
         {{finish(100000, ""), coins(0, 100000)}, {coins(100000, 0), text("lockAll", "", "1")}},
         ""},
        {"a payment twice", {{kVideo, coins(0, 5000), coins(5000, 10000)}}, "a payment nothing earned"},
        {"a coin with none taken", {{coins(0, 100)}}, "a payment nothing earned"},
        {"the rating reward again",
         {{coins(0, 5000), flag("starbazar", 0, 1)}, {coins(5000, 10000), flag("starbazar", 1, 1)}},
         "\"starbazar\" was paid again"},
        {"the rating reward paid twice over a reset flag",
         {{coins(0, 5000), flag("starbazar", 0, 1)},
          {flag("starbazar", 1, 0)},
          {coins(5000, 10000), flag("starbazar", 0, 1)}},
         "\"starbazar\" was paid a second time"},
        {"a car without its price", {{flag("Car1", 0, 3)}}, "car 1 became owned without its price"},
        {"a car bought twice",
         {{kVideo, coins(0, 5000)},
          {flag("Car1", 0, 3), coins(5000, 2500)},
          {flag("Car1", 3, 3), coins(2500, 0)}},
         "pays for nothing bought"},
        {"a car bought on credit", {{flag("Car1", 0, 3), coins(1000, -1500)}}, "without the coins for it"},
        {"parking levels for free", {{text("lockAll", "", "1")}}, "without the 100000 coins"},
        {"an unlock without its finish", {{text("Level3", "", "On")}}, "\"Level3\" became \"On\""},
        {"a balance off the books", {{kCoinTaken, coins(200, 300)}}, "is not the sum of the ledger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoakLedger ledger;
        // A price of 0 is a free car, whereas no value means that the shop has no such car, so the
        // two must not be mixed up.
        const auto price_of = [](int index) -> std::optional<std::int32_t> {
            if (index == 1) return 2500;
            if (index == 2) return 0;
            return std::nullopt;
        };
        std::string broken;
        std::int32_t balance = 0;
        std::uint64_t frame = 0;
        for (const std::vector<BookEvent>& events : c.frames) {
            for (const BookEvent& event : events) {
                switch (event.kind) {
                    case BookEvent::kWrite:
                        ledger.note_write(event.key, event.before, event.after);
                        // The balance is the last one written, and stays at 0 until a first coin
                        // write.
                        if (event.key == "AllScore") balance = std::get<std::int32_t>(event.after);
                        break;
                    case BookEvent::kVideo:
                        ledger.note_video_payout();
                        break;
                    case BookEvent::kCoin:
                        ledger.note_coin_taken();
                        break;
                    case BookEvent::kFinish:
                        ledger.note_finish(std::get<std::int32_t>(event.before), event.key);
                        break;
                }
            }
            // The books are settled once per frame, after all its events, so their order within
            // the frame doesn't decide whether a change has its cause. The frame number starts at
            // 1 and rises with every call.
            broken = ledger.settle(balance, ++frame, price_of);
            // Stopping at the first broken frame keeps a later settlement from replacing the
            // message.
            if (!broken.empty()) break;
        }
        if (std::string(c.broken).empty()) {
            EXPECT_EQ(broken, "");
            EXPECT_EQ(ledger.sum(), balance);
        } else {
            // An empty `broken` fails here too, because the expected text can't be found in it.
            EXPECT_NE(broken.find(c.broken), std::string::npos) << broken;
        }
    }
}

TEST(SoakWatch, ASceneWithoutAWayOutIsADeadEnd) {
    struct Case {
        const char* scene;
        bool button;
        bool trigger;
        float time_scale;
        bool dead_end;
    };
    // A button is a way out even at time scale 0. A trigger is one only while time runs, since
    // nothing can move into it otherwise.
    const Case cases[] = {
        {"nothing at all", false, false, 1.0f, true},
        {"a button", true, false, 0.0f, false},
        {"a trigger while the game runs", false, true, 1.0f, false},
        {"a trigger while the game stands still", false, true, 0.0f, true},
    };
    for (const Case& c : cases) {
        Watched w;
        World& world = w.t.world;
        if (c.button) world.create_object("Button").add_component<Button>();
        if (c.trigger) world.create_object("Area").add_component<BoxCollider>().set_trigger(true);
        world.set_time_scale(c.time_scale);
        // The first stretch ends 5 seconds before the limit and the second 5 seconds after it,
        // which leaves room for rounding in the steps. The trigger case at time scale 0 must be
        // reported on the same schedule, so the limit can't be counted in scaled time.
        w.play(SoakWatch::kDeadEndSeconds - 5.0);
        EXPECT_EQ(failure_kind(*w.watch), "") << c.scene << ": too early";
        w.play(10.0);
        EXPECT_EQ(failure_kind(*w.watch), c.dead_end ? "dead-end" : "") << c.scene;
    }
}

TEST(SoakStore, EveryWriteSurvivesAKillAndTheGameReadsOn) {
    TempFolder folder;
    Log log;
    SoakStore store(folder.root / "world", log);
    ASSERT_TRUE(store.ok()) << store.error();
    std::vector<std::string> coins;
    // The observer is set before the first write and is never set again, so the later check of
    // `coins` also shows that it outlives a kill.
    store.observe_ints([&](std::string_view key, std::int32_t before, std::int32_t after) {
        coins.push_back(std::string(key) + " " + std::to_string(before) + "->" + std::to_string(after));
    });
    store.set_int("AllScore", 1500);
    store.set_string("Level1", "On");
    ASSERT_TRUE(store.kill_and_reopen()) << store.error();
    store.set_int("AllScore", 1600);
    ASSERT_TRUE(store.kill_and_reopen()) << store.error();
    EXPECT_EQ(store.kills(), 2);
    // A writer killed 5 ms into rewriting the store had finished some writes: the kill came inside
    // its writing, not before it.
    for (int i = 0; i < 20; ++i)
        store.set_string("key" + std::to_string(i), std::string(300, 'x'));
    // The two kills above may already have added to this count, so only the growth from here on
    // says anything about the ten that follow.
    std::uint64_t finished = store.writes_before_kills();
    // A single kill may land before the first write has finished. Ten of them are made, and only
    // their total has to grow.
    for (int kill = 0; kill < 10; ++kill)
        ASSERT_TRUE(store.kill_and_reopen(5.0)) << store.error();
    EXPECT_GT(store.writes_before_kills(), finished);
    // key19 was the last write before the kills, so it would be the first to be lost if a write
    // were reported as done too early.
    EXPECT_EQ(store.get_string("key19"), std::string(300, 'x'));
    EXPECT_EQ(store.get_int("AllScore"), 1600);
    EXPECT_EQ(store.get_string("Level1"), "On");
    // Exactly two entries: neither the text writes nor the kills and reopenings may call the
    // integer observer.
    EXPECT_EQ(coins, (std::vector<std::string>{"AllScore 0->1500", "AllScore 1500->1600"}));

    // The file in use after the kills is a real store the game opens on its next start.
    const fs::path file = store.file();
    // The file is opened with the game's own store class, so the values must really be in it and
    // not just held in memory by SoakStore.
    auto reopened = SqlitePreferenceStore::open(file, log);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->get_int("AllScore"), 1600);
}

TEST(SoakStore, TheIntegrityCheckRejectsADamagedFile) {
    TempFolder folder;
    Log log;
    const fs::path file = folder.root / "progress.db";
    {
        // The inner scope closes the store before the file is examined and damaged.
        auto opened = SqlitePreferenceStore::open(file, log);
        ASSERT_TRUE(opened.store);
        // 400 values of 200 characters make at least 80000 bytes, which is enough for the damaged
        // range below to lie inside the file.
        for (int i = 0; i < 400; ++i)
            opened.store->set_string("key" + std::to_string(i), std::string(200, 'x'));
    }
    // The intact file has to pass first; otherwise a check that rejects everything would pass this
    // test.
    EXPECT_EQ(store_integrity_problem(file), "");
    {
        // Scribble over the middle pages, keeping the header so the file still opens.
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        // The junk covers bytes 12288 to 28671. Opening the stream for both reading and writing
        // keeps the rest of the file, where writing alone would empty it.
        bytes.seekp(4096 * 3);
        const std::string junk(4096 * 4, '\x5a');
        bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    EXPECT_NE(store_integrity_problem(file), "");
    // A file that isn't there has to be reported as well, not taken for a new, empty store.
    EXPECT_NE(store_integrity_problem(folder.root / "missing.db"), "");
}

TEST(SoakShrink, KeepsOnlyTheLinesTheFailureNeeds) {
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back("wait " + std::to_string(i));
    // The two needed lines lie in different halves of the script, so neither half fails on its own
    // and cutting in halves can't be enough.
    lines[7] = "click Canvas/Onward";
    lines[31] = "click Canvas/Trap";
    // The comment line isn't needed for the failure, so the shrinker has to drop it like any
    // other. It also moves the second click from index 31 to 32.
    lines.insert(lines.begin() + 12, "# the store was killed and reopened here");
    // True means that the shortened script still fails. The order matters: the second click counts
    // only after the first, so the shrinker must keep the lines in sequence.
    const auto needs_both = [](const std::vector<std::string>& candidate) {
        bool onward = false;
        for (const std::string& line : candidate) {
            if (line == "click Canvas/Onward") onward = true;
            if (line == "click Canvas/Trap" && onward) return true;
        }
        return false;
    };
    int tries = 0;
    const auto shrunk = shrink_lines(lines, needs_both, ShrinkBudget{}, &tries);
    EXPECT_EQ(shrunk, (std::vector<std::string>{"click Canvas/Onward", "click Canvas/Trap"}));
    EXPECT_GT(tries, 0);
    // Reaching the two lines has to fit into the default budget, and the count reported must not
    // go beyond it.
    EXPECT_LE(tries, ShrinkBudget{}.tries);
}

TEST(SoakShrink, StopsAtItsBudgetAndNeverMakesTheScriptLonger) {
    std::vector<std::string> lines;
    for (int i = 0; i < 64; ++i)
        lines.push_back("wait " + std::to_string(i));
    int calls = 0;
    // No candidate ever reproduces the failure, so nothing may be removed. The calls are counted
    // here independently of the shrinker's own count.
    const auto always = [&](const std::vector<std::string>&) {
        ++calls;
        return false;
    };
    int tries = 0;
    ShrinkBudget budget;
    budget.tries = 5;
    // When the budget runs out without a shorter failing script, the 64 lines come back unchanged.
    EXPECT_EQ(shrink_lines(lines, always, budget, &tries), lines);
    EXPECT_EQ(tries, 5);
    // The reported tries have to match the real calls, so a try that ran the script without being
    // counted would show up.
    EXPECT_EQ(calls, 5);
}

}  // namespace
}  // namespace hw

// The rewarded placements: schedules, button looks, every callback's effect and line, the coin
// payout, the second chance, the game-over reward and callbacks that outlive their scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ads/MyRewardedScen.h"
#include "ads/MyRewardedScendead.h"
#include "ads/MyRewardedScengarage.h"
#include "ads/ad_test_world.h"
#include "ads/register_ads_scripts.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

using testing::AdTestWorld;
using testing::test_ad_ids;

// The three rewarded scripts run here against a scripted ad network, behind one fixture that hides
// which class is in use. Game time drives their requests, a response supplies the id for the next
// show, and the show's callbacks switch four objects and hand out the reward. The reward differs
// by class: coins, a second chance after a wreck, or a return from the game-over screen. Expected
// looks are written as short strings of states, so one table can serve several classes. The last
// tests remove the scene, or one object, before the callbacks arrive.
const std::string kZone = test_ad_ids().rewarded_zone;
const std::string kRequest = "RequestRewarded(" + kZone + ")";

/// The four objects every rewarded placement switches, in the order on, off, sucses, eroor.
struct Looks {
    // The index is the position in every state string: in "0110" off and sucses are active.
    std::array<ObjectRef, 4> objects;

    /// "1" for an active object, "0" for an inactive one, "x" for a removed one.
    std::string states() const {
        // The reference is tested before it is used, because a removed object has no active state
        // to ask for.
        std::string text;
        for (const auto& object : objects)
            text += !object ? 'x' : object->active_self() ? '1' : '0';
        return text;
    }
    // Needs at least four characters and four live objects; unlike states(), it does not check for
    // removed ones.
    void set(const std::string& states) {
        for (std::size_t i = 0; i < objects.size(); ++i)
            objects[i]->set_active(states[i] == '1');
    }
};

/// Applies an expectation ('1' on, '0' off, '-' unchanged) to a starting state.
std::string expected_states(const std::string& before, const std::string& change) {
    // For example "1111" with "10--" gives "1011", and "0000" with the same change gives "1000".
    // The change must be at least as long as the starting state.
    std::string after = before;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (change[i] != '-') after[i] = change[i];
    return after;
}

// Selects the class under test. Tests that loop over the kinds list all three by hand, so a new
// kind has to be added to those loops too.
enum class Kind { kCoins, kDeath, kGameOver };

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::kCoins:
            return "MyRewardedScen";
        case Kind::kDeath:
            return "MyRewardedScendead";
        case Kind::kGameOver:
            return "MyRewardedScengarage";
    }
    // Reached only by a value outside the enumerators; it keeps the function from ending without a
    // result.
    return "?";
}

/// One rewarded placement of any of the three classes, with every field filled.
struct Placement {
    Kind kind;
    Looks looks;
    ObjectRef holder;
    // Exactly one of these three pointers is set, the one that matches the kind. Show() relies on
    // the others staying null.
    MyRewardedScen* coins = nullptr;
    MyRewardedScendead* death = nullptr;
    MyRewardedScengarage* game_over = nullptr;
    // the death placement's and game-over placement's own objects
    ObjectRef vmkcar, gizmozgarage, vmkcamera, deadnot, asli, gameover;

    Placement(AdTestWorld& w, Kind k) : kind(k) {
        World& world = w.t.world;
        // The scope lasts until the constructor returns, so the script is added and all its fields
        // are filled inside it.
        auto scope = world.build_scope();
        // All four objects start inactive; a test that needs another starting look calls set()
        // afterwards.
        for (std::size_t i = 0; i < 4; ++i)
            looks.objects[i] = w.object(std::array{"On", "Off", "Sucses", "Eroor"}[i], false);
        GameObject& made = world.create_object("Placement");
        holder = made;
        switch (kind) {
            case Kind::kCoins:
                coins = &made.add_script<MyRewardedScen>();
                fill(*coins);
                break;
            case Kind::kDeath:
                death = &made.add_script<MyRewardedScendead>();
                fill(*death);
                // The chained assignment gives the script and the fixture the same reference, so
                // the tests can follow the object without going through the script.
                vmkcar = death->vmkcar = w.object("Car", true);
                gizmozgarage = death->gizmozgarage = w.object("Gizmoz", false);
                vmkcamera = death->vmkcamera = w.object("Camera", true);
                deadnot = death->deadnot = w.object("Dead notice", true);
                break;
            case Kind::kGameOver:
                game_over = &made.add_script<MyRewardedScengarage>();
                fill(*game_over);
                asli = game_over->asli = w.object("Asli", false);
                gameover = game_over->gameover = w.object("Gameover", true);
                break;
        }
    }
    // The three classes are handled through their common field names alone, so each must have on,
    // off, sucses and eroor.
    template <class S>
    void fill(S& script) {
        script.on = looks.objects[0];
        script.off = looks.objects[1];
        script.sucses = looks.objects[2];
        script.eroor = looks.objects[3];
    }
    // Forwards to whichever script exists, so tests can loop over the kinds without a switch.
    void Show() {
        if (coins) coins->Show();
        if (death) death->Show();
        if (game_over) game_over->Show();
    }
};

struct ScheduleCase {
    Kind kind;
    float time_scale;
    float real_seconds;
    std::size_t requests;
};

// Coins tick at 1 and 4 s, the other two at 1, 3 and 5 s. So 3.05 s gives the death placement two
// requests while 3.95 s still gives the coin placement one. At 0.05 the third game second comes
// after 60 real seconds.
TEST(RewardedPlacements, RequestOnGameTimeOneSecondAfterStartThenEveryPeriod) {
    const ScheduleCase cases[] = {
        {Kind::kCoins, 1.0f, 0.95f, 0},
        {Kind::kCoins, 1.0f, 1.05f, 1},
        {Kind::kCoins, 1.0f, 3.95f, 1},
        {Kind::kCoins, 1.0f, 4.05f, 2},
        {Kind::kDeath, 1.0f, 2.95f, 1},
        {Kind::kDeath, 1.0f, 3.05f, 2},
        {Kind::kGameOver, 1.0f, 5.05f, 3},
        // after a time-out or a finish: a 2 s period lasts 40 s of real time
        {Kind::kDeath, 0.05f, 59.9f, 1},
        {Kind::kDeath, 0.05f, 60.1f, 2},
        {Kind::kGameOver, 0.05f, 60.1f, 2},
        {Kind::kCoins, 0.05f, 80.1f, 2},
        // after a health game over nothing is requested
        {Kind::kCoins, 0.0f, 100.0f, 0},
        {Kind::kDeath, 0.0f, 100.0f, 0},
        {Kind::kGameOver, 0.0f, 100.0f, 0},
    };
    for (const auto& c : cases) {
        AdTestWorld w;
        Placement placement(w, c.kind);
        w.t.world.set_time_scale(c.time_scale);
        w.t.world.run_for(c.real_seconds, 0.05f);
        EXPECT_EQ(w.ads.requests().size(), c.requests)
            << kind_name(c.kind) << " at " << c.time_scale << " after " << c.real_seconds << " s";
        for (const auto& request : w.ads.requests())
            EXPECT_EQ(request.zone_id, kZone);
    }
}

// Ticks at 1, 3 and 5 s make three requests within 5.05 s. The response to the first one does not
// stop the timer.
TEST(RewardedPlacements, RequestsGoOnWhileAVideoIsLoaded) {
    AdTestWorld w;
    Placement placement(w, Kind::kDeath);
    w.t.world.run_for(1.05f, 0.05f);
    w.ads.respond(0, "loaded");
    w.t.world.run_for(4.0f, 0.05f);
    EXPECT_EQ(w.ads.requests().size(), 3u);
}

// A request callback with its log lines, which may be none, and the change it makes to the four
// objects.
struct LookCase {
    const char* name;
    std::function<void(ScriptedAdNetwork&)> answer;
    std::vector<std::string> lines;
    const char* change;  // on, off, sucses, eroor: '1' on, '0' off, '-' unchanged
};

// A response turns on active and off inactive, and a failure does the reverse. The failure writes
// no log line, unlike that of the banners and interstitials, so its list is empty.
TEST(RewardedPlacements, TheShowButtonLookFollowsTheLatestRequest) {
    const LookCase cases[] = {
        {"response", [](ScriptedAdNetwork& a) { a.respond(0, "r-1"); }, {"on response r-1"}, "10--"},
        {"failure", [](ScriptedAdNetwork& a) { a.fail_request(0, "no fill"); }, {}, "01--"},
    };
    for (Kind kind : {Kind::kCoins, Kind::kDeath, Kind::kGameOver}) {
        for (const auto& c : cases) {
            // Both starting states are needed. From "0000" alone, a callback that never switched
            // an object off would still pass, and from "1111" alone one that never switched an
            // object on would.
            for (const std::string before : {"0000", "1111"}) {
                AdTestWorld w;
                Placement placement(w, kind);
                placement.looks.set(before);
                w.t.world.run_for(1.05f, 0.05f);
                ASSERT_EQ(w.ads.requests().size(), 1u);
                c.answer(w.ads);
                w.frames();
                EXPECT_EQ(w.log(), c.lines) << kind_name(kind) << " " << c.name;
                EXPECT_EQ(placement.looks.states(), expected_states(before, c.change))
                    << kind_name(kind) << " " << c.name << " from " << before;
            }
        }
    }
}

// Unlike a request case, a show case always has exactly one log line.
struct ShowCase {
    const char* name;
    std::function<void(ScriptedAdNetwork&)> answer;
    std::string line;
    const char* change;
};

// Runs each case from both starting looks on a fresh world. It also checks that the balance stays
// at 100, since opening, closing or failing must not pay; only the reward callback may.
void check_show_cases(Kind kind, const std::vector<ShowCase>& cases) {
    for (const auto& c : cases) {
        for (const std::string before : {"0000", "1111"}) {
            AdTestWorld w;
            w.t.world.prefs().set_int("AllScore", 100);
            Placement placement(w, kind);
            placement.looks.set(before);
            placement.Show();
            c.answer(w.ads);
            w.frames();
            EXPECT_EQ(w.log(), std::vector<std::string>{c.line}) << kind_name(kind) << " " << c.name;
            EXPECT_EQ(placement.looks.states(), expected_states(before, c.change))
                << kind_name(kind) << " " << c.name << " from " << before;
            EXPECT_EQ(w.t.world.prefs().get_int("AllScore"), 100) << kind_name(kind) << " " << c.name;
        }
    }
}

// For coins, opening already switches the error notice on and closing changes nothing. A later
// reward switches the notice off again, so it stays only when no reward comes.
TEST(RewardedPlacements, CoinPlacementShowCallbacks) {
    check_show_cases(
        Kind::kCoins,
        {
            {"onOpened", [](ScriptedAdNetwork& a) { a.open(0, "z1"); }, "onOpenAd z1", "---1"},
            {"onClosed", [](ScriptedAdNetwork& a) { a.close(0, "z1"); }, "onCloseAd  z1", "----"},
            {"onError", [](ScriptedAdNetwork& a) { a.fail_show(0, "gone"); }, "onError gone", "---1"},
        });
}

// These two also switch their button off as soon as the video opens, closes or fails. Opening and
// failing clear the success notice as well, and closing leaves both notices as they are.
TEST(RewardedPlacements, DeathAndGameOverPlacementShowCallbacks) {
    const std::vector<ShowCase> cases = {
        {"onOpened", [](ScriptedAdNetwork& a) { a.open(0, "z1"); }, "onOpenAd z1", "0101"},
        {"onClosed", [](ScriptedAdNetwork& a) { a.close(0, "z1"); }, "onCloseAd  z1", "01--"},
        {"onError", [](ScriptedAdNetwork& a) { a.fail_show(0, "gone"); }, "onError gone", "0101"},
    };
    check_show_cases(Kind::kDeath, cases);
    check_show_cases(Kind::kGameOver, cases);
}

TEST(RewardedPlacements, ShowUsesTheLatestResponseIdOrNone) {
    for (Kind kind : {Kind::kCoins, Kind::kDeath, Kind::kGameOver}) {
        AdTestWorld w;
        Placement placement(w, kind);
        placement.Show();
        // 4.05 s is enough for two requests in every class, at 1 and 4 s or at 1 and 3 s, so both
        // answers below have a request to go to.
        w.t.world.run_for(4.05f, 0.05f);
        w.ads.respond(0, "old");
        w.ads.respond(1, "new");
        w.frames();
        placement.Show();
        ASSERT_EQ(w.ads.shows().size(), 2u);
        EXPECT_EQ(w.ads.shows()[0].response_id, std::nullopt) << kind_name(kind);
        EXPECT_EQ(w.ads.shows()[1].response_id, "new") << kind_name(kind);
    }
}

// One show pays once. The coin placement goes from 1234 to 6234 although the reward is reported
// twice, and to 11234 after a second video. The repeated report gives one warning and no second
// reward line.
TEST(RewardedPlacements, EveryPlacementRewardsAWatchedVideoOnceHoweverOftenItIsReported) {
    for (Kind kind : {Kind::kCoins, Kind::kDeath, Kind::kGameOver}) {
        SCOPED_TRACE(kind_name(kind));
        AdTestWorld w;
        w.t.world.prefs().set_int("AllScore", 1234);
        Placement placement(w, kind);
        w.frames();
        placement.looks.set("0001");
        placement.Show();
        w.ads.open(0, "z");
        w.ads.reward(0, "z");
        // Belongs to the same show as the line above, which is what makes it a repeat; the later
        // reward for show 1 is a new one and counts.
        w.ads.reward(0, "z");
        w.ads.close(0, "z");
        w.frames();
        const int paid = kind == Kind::kCoins ? 5000 : 0;
        EXPECT_EQ(w.t.world.prefs().get_int("AllScore"), 1234 + paid);
        EXPECT_EQ(w.t.log->count(LogLevel::kWarning), 1u) << "the second report is one warning";
        const std::vector<std::string> lines = w.log();
        // The expected line has a space in front and none before the zone; the match is exact.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), " onRewardz"), 1);

        // The second video is tried for the coin placement alone.
        if (kind != Kind::kCoins) continue;
        placement.Show();
        w.ads.open(1, "z");
        w.ads.reward(1, "z");
        w.frames();
        EXPECT_EQ(w.t.world.prefs().get_int("AllScore"), 1234 + 2 * paid) << "a second video pays again";
        // From "0001", the reward puts sucses on and eroor off. The second opening brings eroor
        // back, and the second reward clears it again.
        EXPECT_EQ(placement.looks.states(), "0010") << "sucses on, eroor off";
    }
}

// Opening switches the notice on, and only a reward would switch it off, so closing early leaves
// "0001" and no coins.
TEST(RewardedPlacements, VideoClosedBeforeItsRewardPaysNothingAndLeavesTheErrorNotice) {
    AdTestWorld w;
    Placement placement(w, Kind::kCoins);
    placement.Show();
    w.ads.open(0, "z");
    w.ads.close(0, "z");
    w.frames();
    EXPECT_EQ(progress::coins(w.t.world.prefs()), 0);
    EXPECT_EQ(placement.looks.states(), "0001");
}

// The reward works in two steps. At once it restores time, switches Gizmoz on, and switches the
// camera and the dead notice off. One second of game time later it removes the car, the camera and
// both button objects, which rules out a second chance.
TEST(RewardedPlacements, SecondChanceRemovesTheWreckRestoresTimeAndIsGivenOnce) {
    AdTestWorld w;
    Placement placement(w, Kind::kDeath);
    w.frames();
    w.t.world.set_time_scale(0.05f);
    placement.Show();
    w.ads.open(0, "z");
    w.ads.reward(0, "z");
    w.frames();

    EXPECT_EQ(w.log(), (std::vector<std::string>{"onOpenAd z", " onRewardz"}));
    EXPECT_FLOAT_EQ(w.t.world.time_scale(), 1.0f);
    EXPECT_TRUE(placement.gizmozgarage->active_self());
    // All four start inactive. Opening gives "0101", then the reward turns sucses on and eroor
    // off.
    EXPECT_EQ(placement.looks.states(), "0110");
    EXPECT_FALSE(placement.vmkcamera->active_self()) << "the camera is switched off at once";
    EXPECT_FALSE(placement.deadnot->active_self());

    // time is back at 1, so the removals due in 1 s of game time come 1 s of real time later
    w.t.world.run_for(0.9f, 0.02f);
    // A reference is true while its object exists, active or not, so this shows that the removal
    // has not happened yet at 0.9 s.
    EXPECT_TRUE(placement.vmkcar && placement.vmkcamera && placement.looks.objects[0]);
    // Brings the total to 1.05 s, just past the moment of removal.
    w.t.world.run_for(0.15f, 0.02f);
    EXPECT_FALSE(placement.vmkcar);
    EXPECT_FALSE(placement.vmkcamera);
    EXPECT_EQ(placement.looks.states(), "xx10") << "the buttons are gone: one chance per scene";
    EXPECT_TRUE(placement.holder) << "the placement itself stays and keeps requesting";
}

TEST(RewardedPlacements, DeathPlacementFindsTheVehicleAndItsCameraByTagWhenNotSet) {
    AdTestWorld w;
    ObjectRef car;
    ObjectRef camera;
    MyRewardedScendead* death = nullptr;
    {
        auto scope = w.t.world.build_scope();
        // An inactive object with the same tag is made first, so a search that ignores the active
        // state could pick the wrong car.
        w.object("Parked", false).get()->set_tag("Player");
        car = w.object("Driven", true);
        car->set_tag("Player");
        camera = w.object("Vmk", true);
        camera->set_tag("VmkCamera");
        // Here vmkcar and vmkcamera are left empty, unlike in the fixture, so the script has to
        // look for them by tag.
        death = &w.t.world.create_object("Placement").add_script<MyRewardedScendead>();
    }
    w.frames();
    EXPECT_EQ(death->vmkcar, car) << "the active object tagged Player";
    EXPECT_EQ(death->vmkcamera, camera);
}

// The tag search is only a fallback. The fixture's own car has no tag, so a search that ran anyway
// would find the other car and replace it.
TEST(RewardedPlacements, DeathPlacementKeepsTheVehicleTheSceneGaveIt) {
    AdTestWorld w;
    Placement placement(w, Kind::kDeath);
    w.object("Other car", true)->set_tag("Player");
    w.frames();
    EXPECT_EQ(placement.death->vmkcar, placement.vmkcar);
}

TEST(RewardedPlacements, GameOverRewardBringsBackThePlayingScreenWithTimeStopped) {
    AdTestWorld w;
    Placement placement(w, Kind::kGameOver);
    // Starts with the button and the error notice on, so the "0110" below needs a change in each
    // of the four objects.
    placement.looks.set("1001");
    w.frames();
    placement.Show();
    w.ads.reward(0, "z");
    w.frames();
    EXPECT_EQ(w.log(), std::vector<std::string>{" onRewardz"});
    EXPECT_EQ(placement.looks.states(), "0110");
    EXPECT_TRUE(placement.asli->active_self());
    EXPECT_FALSE(placement.gameover->active_self());
    // Time stays at 0 here, whereas the second chance sets it to 1.
    EXPECT_FLOAT_EQ(w.t.world.time_scale(), 0.0f);
    EXPECT_EQ(progress::coins(w.t.world.prefs()), 0) << "only the coin placement pays";
    // The first request is due after one second of game time. With the scale at 0 that second is
    // never completed, however much real time passes.
    w.t.world.run_for(10.0f, 0.05f);
    EXPECT_TRUE(w.ads.requests().empty()) << "no request while time stands still";
}

/// Two scenes: "level" holds a placement, "garage" holds nothing.
struct SceneChange {
    // Declared before the placement and so destroyed after it; the placement's references go while
    // the world still exists.
    AdTestWorld w;
    Kind kind;
    std::unique_ptr<Placement> placement;

    // Ends with one request and one show open, both at index 0, and their scene gone. The scene's
    // builder captures this object's address, so it must not be copied or moved.
    explicit SceneChange(Kind k) : kind(k) {
        w.t.world.set_build_list({"level", "garage"});
        w.t.world.add_code_scene("level",
                                 [this](World&) { placement = std::make_unique<Placement>(w, kind); });
        w.t.world.add_code_scene("garage", [](World&) {});
        w.t.world.load_scene("level");
        w.frames();
        // Just past the first tick, so exactly one request is made before the scene changes.
        w.t.world.run_for(1.05f, 0.05f);
        placement->Show();
        w.t.world.load_scene("garage");
        w.frames();
    }
};

TEST(RewardedPlacements, CallbacksAfterTheSceneIsGoneStillLogAndPayButTouchNothing) {
    for (Kind kind : {Kind::kCoins, Kind::kDeath, Kind::kGameOver}) {
        // The placement struct outlives its scene, but the references in it are now empty, which
        // the next line checks.
        SceneChange s(kind);
        ASSERT_FALSE(s.placement->holder) << "the level is gone";
        // A value that neither reward would set, 1 or 0, so a late reward that changed time would
        // be seen.
        s.w.t.world.set_time_scale(0.05f);
        s.w.ads.respond(0, "late");
        s.w.ads.fail_request(0, "late failure");
        s.w.ads.open(0, "z");
        s.w.ads.reward(0, "z");
        s.w.ads.close(0, "z");
        s.w.ads.fail_show(0, "late error");
        s.w.frames();
        // Six answers give five lines, because a failed request is silent in these classes.
        EXPECT_EQ(s.w.log(), (std::vector<std::string>{"on response late", "onOpenAd z", " onRewardz",
                                                       "onCloseAd  z", "onError late error"}))
            << kind_name(kind) << ": no error line for the objects that went with the scene";
        EXPECT_EQ(progress::coins(s.w.t.world.prefs()), kind == Kind::kCoins ? 5000 : 0)
            << kind_name(kind) << ": a watched video is paid";
        EXPECT_FLOAT_EQ(s.w.t.world.time_scale(), 0.05f)
            << kind_name(kind) << ": the new scene's time scale is not the old scene's reward";
    }
}

TEST(RewardedPlacements, ResponseAfterTheSceneIsGoneIsRememberedForTheNextPlacement) {
    SceneChange s(Kind::kCoins);
    s.w.ads.respond(0, "late");
    s.w.frames();
    // The id was stored after its own scene had gone, yet a new instance finds it, so it is not
    // tied to the instance that asked.
    auto& next = s.w.t.world.create_object("Next").add_script<MyRewardedScen>();
    next.Show();
    EXPECT_EQ(s.w.ads.shows().back().response_id, "late");
}

TEST(RewardedPlacements, AMissingObjectOfALivePlacementIsOneErrorLineAndTheRestGoesOn) {
    AdTestWorld w;
    // This test registers the scripts, and its expected error line carries the class name as well
    // as the object's name.
    register_ads_scripts(w.t.world.scripts());
    w.t.world.prefs().set_int("AllScore", 7);
    Placement placement(w, Kind::kCoins);
    // Index 2 is sucses, which the reward switches on, so the callback meets a removed object
    // while its placement is still alive.
    w.t.world.destroy(placement.looks.objects[2]);
    w.frames();
    placement.Show();
    w.ads.reward(0, "z");
    w.ads.close(0, "z");
    w.frames();
    // The error comes after the reward line, and the close that follows is still handled, so one
    // failing callback does not block the next.
    EXPECT_EQ(w.log(),
              (std::vector<std::string>{
                  " onRewardz", "MyRewardedScen on \"Placement\" in callback: reference to a removed object",
                  "onCloseAd  z"}));
    // 7 plus 5000: the missing object does not cost the player the payout.
    EXPECT_EQ(w.t.world.prefs().get_int("AllScore"), 5007);
}

}  // namespace
}  // namespace hw

// The main map as the bundled content builds it: the selected car at the spawn point, the intro
// camera, a mission run from its area to its finish with the payout and the unlock, a mission lost
// on its clock, a death in the harbour with the rewarded second chance, crashes, the pursuit and
// the one-time notice. The car is put on each trigger by hand: the tests check the scene's wiring,
// not the driving.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/GameController.h"
#include "levels/Health.h"
#include "levels/finishing.h"
#include "platform/ads/ad_network.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

constexpr std::string_view kMap = "DemoGlobalMap";
/// Intro (30 s) and start countdown (3 s) with room to spare, in seconds of real time at scale 1.
constexpr float kToPlay = 40.0f;
// Time scale expected while the car is inside a mission area, and also while the new car waits in
// the respawn zone.
constexpr float kMissionAreaScale = 0.02f;
// Time scale expected under the finish and game over panels and after the "Slow motion" button.
constexpr float kFinishScale = 0.05f;
/// What one coin pick-up pays into "AllScore".
constexpr int kCoinPayout = 100;
/// Health one crash into an "enemy" costs.
constexpr int kCrashDamage = 15;

/// The bundled game on a fresh store, with helpers to reach the map's play and move the car.
struct MapGame {
    testing::BundledGame game;

    World& world() { return *game.world; }
    PreferenceStore& prefs() { return game.world->prefs(); }
    // Looked up by tag on each call because the player's car can change: the second chance puts a
    // different object on the road.
    GameObject* car() { return world().find_with_tag("Player"); }
    int active_cars() { return static_cast<int>(world().find_all_with_tag("Player").size()); }
    bool active(std::string_view path) const { return game.active(path); }
    /// The live object at `path`, switched on or not (World::find sees active objects only).
    GameObject* object_at(std::string_view path) const {
        // Splits at the first slash: "Canvas/Asli/Pause" gives the root "Canvas" and the child
        // path "Asli/Pause". Without a slash, find returns npos and substr takes the whole path as
        // the root's name.
        const std::size_t slash = path.find('/');
        const std::string_view root_name = path.substr(0, slash);
        for (GameObject* root : game.world->scene_roots())
            if (root->name() == root_name)
                return slash == std::string_view::npos ? root : root->find_child(path.substr(slash + 1));
        return nullptr;
    }
    /// True when the object at `path` exists and is switched on itself (its parents may be off).
    bool shown(std::string_view path) const {
        const GameObject* object = object_at(path);
        return object != nullptr && object->active_self();
    }

    /// Starts the ad network as the start-up scene does.
    void start_ads() {
        // A failed ASSERT leaves only this helper, not the calling test, though the test is still
        // marked as failed.
        AdNetwork* network = world().service<AdNetwork>();
        ASSERT_NE(network, nullptr);
        // Both callbacks are empty: the tests judge the adverts by what the scene then shows, not
        // by the start-up result.
        network->StartNetwork(
            network->ids().application_key, [](const std::string&) {}, [](const AdInitError&) {});
        game.play(1.0f);
    }

    /// Loads the map (or reloads it after a restart) and plays through the intro and the countdown
    /// until the playing screen shows and the countdown is gone (it shows the playing screen every
    /// frame while it runs); dismisses the one-time notice when it is up.
    bool reach_play(bool load = true) {
        // Pass false when a button has just triggered the reload, or when the map is already
        // loaded. Loading again would start the map over and hide whatever the button did.
        if (load && !game.load(kMap)) return false;
        const auto playing = [&] {
            // The scene name is part of the condition so that a screen of another scene cannot
            // count as play.
            return world().scene_name() == kMap && active("Canvas/Asli") && !shown("Canvas/Countdown");
        };
        if (!game.play_until(playing, kToPlay)) return false;
        // The missions stay hidden while the notice is up, so it has to go before the check below
        // can hold.
        if (active("Notice/Panel")) game.click("Got it");
        return active("Missions");
    }

    /// Puts the car at rest on the ground below the object at `path`, facing `heading` (degrees).
    void place_car_at(std::string_view path, float heading = 0.0f) {
        // World::find sees active objects only, so a trigger that is not yet armed fails here with
        // its path in the message.
        GameObject* target = world().find(path);
        GameObject* player = car();
        ASSERT_NE(target, nullptr) << path;
        ASSERT_NE(player, nullptr);
        const Vector3 spot = target->position();
        // Only x and z come from the target. The height is fixed at 0.5 because a trigger's own
        // centre may lie above or below the road.
        player->set_position({spot.x, 0.5f, spot.z});
        player->set_rotation(Quaternion::euler(0.0f, heading, 0.0f));
        // Old speed would otherwise carry the car off the trigger before a physics step could
        // notice it there.
        if (auto* body = player->get_component<Rigidbody>()) {
            body->set_velocity({});
            body->set_angular_velocity({});
        }
    }

    /// Puts the car on the trigger at `path` and plays until the trigger is used up (switched off
    /// or removed). At scale 0.02 a physics step comes only every 60 frames, hence the long budget.
    bool pass(std::string_view path) {
        // At 60 frames a second, the 8-second budget leaves room for about eight of those slow
        // physics steps.
        place_car_at(path);
        return game.play_until([&] { return !active(path); }, 8.0f);
    }
};

struct SpawnCase {
    int stored_car;  ///< "CarID", or -1 for none stored
    std::string_view car;
    std::string_view paint;  ///< the car's paint by car index
};

/// The case as test listings name it: the car that should wait at the spawn point.
std::string spawn_case_name(const SpawnCase& c) {
    // gtest allows only letters, digits and underscores in these names, so -1 becomes "NoneStored"
    // and spaces are dropped. {1, "Car Sedan"} gives "Stored1SpawnsCarSedan".
    std::string name =
        (c.stored_car < 0 ? std::string("NoneStored") : "Stored" + std::to_string(c.stored_car)) + "Spawns";
    for (char letter : c.car)
        if (letter != ' ') name += letter;
    return name;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SpawnCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* out) {
    *out << spawn_case_name(c);
}

// Holds no game of its own: the test body creates it, so the stored choice can be set before the
// map loads.
class MapSpawn : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(MapSpawn, TheSelectedCarWaitsAtTheSpawnPointAndNoOtherCarIsLive) {
    MapGame map;
    // For -1 the key is left unset, which tests the default on a fresh store rather than a stored
    // value.
    if (GetParam().stored_car >= 0) map.prefs().set_int("CarID", GetParam().stored_car);
    ASSERT_TRUE(map.game.load(kMap));

    ASSERT_EQ(map.active_cars(), 1);
    GameObject* car = map.car();
    EXPECT_EQ(car->name(), GetParam().car);
    // The live car must be a root of the scene, not a child of the place it was taken from.
    EXPECT_EQ(car->parent(), nullptr);
    const Vector3 spawn = map.world().find("Spawn point")->position();
    EXPECT_LT(distance(car->position(), spawn), 0.5f);
    EXPECT_NE(car->get_component<Health>(), nullptr) << "the level's copy of the car carries its health bar";
    const GameObject* body = car->find_child("Body");
    ASSERT_NE(body, nullptr);
    const auto* renderer = body->get_component<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->shared_material(), nullptr);
    // The paint is checked by material name, so a car that spawned with another car's paint would
    // fail here.
    EXPECT_EQ(renderer->shared_material()->name(), GetParam().paint);
}

INSTANTIATE_TEST_SUITE_P(CarIndex, MapSpawn,
                         ::testing::Values(SpawnCase{-1, "Car Hatch", "Paint Hatch"},
                                           SpawnCase{1, "Car Sedan", "Paint Sedan"},
                                           SpawnCase{2, "Car Pickup", "Paint Pickup"},
                                           SpawnCase{3, "Car Racer", "Paint Racer"}),
                         [](const auto& param_info) { return spawn_case_name(param_info.param); });

struct IntroCase {
    int scene_change;  ///< "scenchang"
    bool intro_plays;
};

/// The case as test listings name it: the stored flag and whether the intro plays.
std::string intro_case_name(const IntroCase& c) {
    return "Scenchang" + std::to_string(c.scene_change) + (c.intro_plays ? "PlaysTheIntro" : "SkipsTheIntro");
}

void PrintTo(const IntroCase& c, std::ostream* out) {
    *out << intro_case_name(c);
}

class MapIntro : public ::testing::TestWithParam<IntroCase> {};

TEST_P(MapIntro, PlayWaitsForTheIntroUnlessThePlayerCameThroughTheSceneChange) {
    MapGame map;
    // Must be stored before the load, because the map decides about the intro as it starts.
    map.prefs().set_int("scenchang", GetParam().scene_change);
    ASSERT_TRUE(map.game.load(kMap));

    // Ten seconds tells the two cases apart: it is well within the 30-second intro, but longer
    // than the 3-second countdown, so a skipped intro is already in play.
    map.game.play(10.0f);
    EXPECT_EQ(map.active("Intro"), GetParam().intro_plays);
    EXPECT_EQ(map.active("Canvas/Asli"), !GetParam().intro_plays);

    ASSERT_TRUE(map.reach_play(false));
    EXPECT_FALSE(map.active("Intro"));
    // The marker left on the map depends on the way in: the map marker after the intro, the
    // harbour marker when it was skipped.
    EXPECT_EQ(map.active("Markers/Map marker"), GetParam().intro_plays);
    EXPECT_EQ(map.active("Markers/Harbour marker"), !GetParam().intro_plays);
}

// The value 2 is there to show that only exactly 1 skips the intro, not just any value other than
// zero.
INSTANTIATE_TEST_SUITE_P(SceneChangeFlag, MapIntro,
                         ::testing::Values(IntroCase{0, true}, IntroCase{2, true}, IntroCase{1, false}),
                         [](const auto& param_info) { return intro_case_name(param_info.param); });

TEST(MainMap, TheGarageShortcutSkipsTheIntroOnTheWayBackUntilTheCarLeavesTheYard) {
    MapGame map;
    ASSERT_TRUE(map.reach_play());
    // Slowing the game first gives the later check of scale 1 a meaning; at normal speed it would
    // hold even if the garage button did not reset it.
    ASSERT_TRUE(map.game.click("Slow motion"));
    ASSERT_TRUE(map.game.click("Drive to garage"));
    map.game.play(0.1f);
    EXPECT_EQ(map.world().scene_name(), "garage");
    EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f);
    EXPECT_EQ(map.prefs().get_int("scenchang"), 1);

    ASSERT_TRUE(map.game.load(kMap));
    // Five seconds covers the countdown but not the 30-second intro, so reaching the playing
    // screen in time proves that the intro was skipped.
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Asli"); }, 5.0f)) << "no intro";
    EXPECT_TRUE(map.active("Markers/Harbour marker"));
    EXPECT_EQ(map.prefs().get_int("scenchang"), 1);

    // The flag survives the load and is cleared only once the car gets here, so a later load would
    // play the intro again.
    map.place_car_at("Markers/Lookout");
    map.game.play(0.5f);
    EXPECT_EQ(map.prefs().get_int("scenchang"), 0);
}

TEST(MainMap, AMissionRunPaysItsCoinsUnlocksTheNextStageAndOpensTheNextMission) {
    MapGame map;
    ASSERT_TRUE(map.reach_play());
    const std::string stage = "Missions/Mission 1/Stage 1";
    EXPECT_TRUE(map.active(stage));
    EXPECT_FALSE(map.active("Missions/Mission 2"));

    map.place_car_at(stage + "/Area");
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Mission 1-1"); }, 2.0f));
    EXPECT_FLOAT_EQ(map.world().time_scale(), kMissionAreaScale);
    EXPECT_FALSE(map.active("Canvas/Asli"));

    ASSERT_TRUE(map.pass(stage + "/Start"));
    // The playing screen, the clock's parent, is off inside the mission area. The clock's own
    // switch is therefore checked with shown(); active() would be false.
    EXPECT_TRUE(map.shown("Canvas/Asli/Clocks/Clock 1-1"));
    EXPECT_TRUE(map.active(stage + "/Course/Checkpoints/Checkpoint 1"));
    EXPECT_TRUE(map.active("Canvas/Flash"));

    // Follows the order of the course. Each step must be active when the car is put on it, because
    // place_car_at looks it up with World::find.
    for (const char* step : {"Coins/Coin 1", "Checkpoints/Checkpoint 1", "Coins/Coin 2",
                             "Checkpoints/Checkpoint 2", "Coins/Coin 3", "Checkpoints/Checkpoint 3"})
        ASSERT_TRUE(map.pass(stage + "/Course/" + step)) << step;
    EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f) << "leaving the area gives time back";
    EXPECT_TRUE(map.active("Canvas/Asli"));
    const int coins_paid = 3 * kCoinPayout;
    EXPECT_EQ(map.prefs().get_int("AllScore"), coins_paid);
    ASSERT_TRUE(map.active(stage + "/Course/Finish"));
    // The payout is read from the scene, so the test holds when the amount is retuned. It has to
    // be read now, because the finish is used up by the next pass.
    const int stage_payout =
        map.world().find(stage + "/Course/Finish")->get_component<finishing>()->scoreValue;
    EXPECT_GT(stage_payout, 0);

    ASSERT_TRUE(map.pass(stage + "/Course/Finish"));
    EXPECT_TRUE(map.active("Canvas/Finish"));
    EXPECT_FALSE(map.active("Canvas/Asli"));
    EXPECT_FALSE(map.shown("Canvas/Asli/Clocks/Clock 1-1"));
    EXPECT_FALSE(map.active(stage));
    EXPECT_FLOAT_EQ(map.world().time_scale(), kFinishScale);
    const int paid = map.prefs().get_int("AllScore");
    // The stored total holds both kinds of income, 3 x 100 for the coins plus the stage payout,
    // while the controller's score below holds the stage payout alone.
    EXPECT_EQ(paid, coins_paid + stage_payout);
    EXPECT_EQ(map.world().find("Game controller")->get_component<GameController>()->GetScore(), stage_payout);
    EXPECT_EQ(map.prefs().get_string("Level1"), "On");

    ASSERT_TRUE(map.game.click("Replay"));
    ASSERT_TRUE(map.reach_play(false));
    // The total must survive the reload unchanged: neither lost nor paid a second time.
    EXPECT_EQ(map.prefs().get_int("AllScore"), paid);
    EXPECT_FALSE(map.active(stage));
    // Finishing one stage opens two things at once, the next stage of this mission and the first
    // stage of the next mission, but not the mission after that.
    EXPECT_TRUE(map.active("Missions/Mission 1/Stage 2"));
    EXPECT_TRUE(map.active("Missions/Mission 2/Stage 1"));
    EXPECT_FALSE(map.active("Missions/Mission 3"));
    EXPECT_FALSE(map.active("Level markers/City closed sign"));
    EXPECT_TRUE(map.active("Canvas/Asli/Map progress"));
}

TEST(MainMap, AMissionLostOnItsClockShowsTheGameOverPanelAndItsRestartStartsAfresh) {
    MapGame map;
    // Marks the first mission's stage as finished before the load, which is what opens Mission 2
    // without driving Mission 1.
    map.prefs().set_string("Level1", "On");
    ASSERT_TRUE(map.reach_play());
    const std::string stage = "Missions/Mission 2/Stage 1";
    ASSERT_TRUE(map.active(stage));

    map.place_car_at(stage + "/Area");
    ASSERT_TRUE(map.pass(stage + "/Start"));
    ASSERT_TRUE(map.game.click("Start mission"));
    EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f);
    // The clock shows only after the car has left the mission area, so the car is taken well away
    // from it.
    map.place_car_at("Spawn point");
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Asli/Clocks/Clock 2-1"); }, 1.0f))
        << "the clock counts once the car is out of the mission area";

    // The car stays where it is and time runs at normal speed, so only the clock can end the
    // mission. The budget must be longer than the clock.
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Game over"); }, 120.0f));
    EXPECT_FLOAT_EQ(map.world().time_scale(), kFinishScale);
    EXPECT_FALSE(map.shown("Canvas/Asli/Clocks/Clock 2-1"));
    EXPECT_FALSE(map.active(stage + "/Course"));
    EXPECT_TRUE(map.active(stage + "/Failed sign"));
    EXPECT_EQ(map.prefs().get_int("AllScore"), 0);
    EXPECT_EQ(map.prefs().get_string("Level2"), "");

    ASSERT_TRUE(map.game.click("Try again"));
    // "Try again" reloads the map by itself, so reach_play must not load it again.
    ASSERT_TRUE(map.reach_play(false));
    EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f);
    EXPECT_TRUE(map.active(stage + "/Start"));
    EXPECT_FALSE(map.active("Canvas/Game over"));
    EXPECT_FALSE(map.active(stage + "/Failed sign"));
}

TEST(MainMap, DrivingIntoTheHarbourKillsAndTheRewardedVideoPutsANewCarOnTheRoad) {
    MapGame map;
    // The rewarded video comes from the ad network, so it has to be running before the death panel
    // offers one.
    map.start_ads();
    ASSERT_TRUE(map.reach_play());
    // Kept only to compare addresses later. The object is removed after the reward, so it must not
    // be used through this pointer.
    const GameObject* crashed = map.car();

    map.place_car_at("Harbour/Water");
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Dead"); }, 2.0f));
    EXPECT_FALSE(map.active("Canvas/Asli"));
    EXPECT_TRUE(map.active("Death camera"));
    EXPECT_TRUE(map.active("Harbour/Splash"));

    // A video may end without a reward, so the test tries up to six times. Waiting in vain for the
    // button also uses up a try, which keeps the loop finite.
    for (int attempt = 0; attempt < 6 && !map.active("Respawn"); ++attempt) {
        if (!map.game.play_until([&] { return map.active("Canvas/Dead/Watch video"); }, 15.0f)) continue;
        ASSERT_TRUE(map.game.click("Watch video"));
        // Waits first for the button to go, then for it to return or for the reward. Without this
        // first wait, the next one would end at once on the button that is still showing from
        // before the click.
        map.game.play_until([&] { return map.active("Respawn") || !map.active("Canvas/Dead/Watch video"); },
                            3.0f);
        map.game.play_until([&] { return map.active("Respawn") || map.active("Canvas/Dead/Watch video"); },
                            15.0f);
    }
    ASSERT_TRUE(map.active("Respawn")) << "no video paid out in six tries";
    EXPECT_FALSE(map.active("Canvas/Dead"));

    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Second chance"); }, 2.0f));
    EXPECT_FLOAT_EQ(map.world().time_scale(), kMissionAreaScale) << "the new car waits in the respawn zone";
    ASSERT_TRUE(map.game.click("Drive on"));
    // Longer than the second after which the crashed car is removed, so exactly one car should be
    // left to count.
    map.game.play(1.5f);
    ASSERT_EQ(map.active_cars(), 1) << "the crashed car is gone a second after the reward";
    EXPECT_NE(map.car(), crashed);
    EXPECT_LT(distance(map.car()->position(), map.world().find("Respawn/Respawn point")->position()), 1.0f);
    // object_at also finds objects that are switched off, so null means the button has been
    // removed, not just hidden.
    EXPECT_EQ(map.object_at("Canvas/Dead/Watch video"), nullptr) << "the second chance is given once";

    map.place_car_at("Respawn/Road sign");
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Asli"); }, 2.0f));
    EXPECT_FALSE(map.active("Canvas/Second chance"));
    EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f);
}

TEST(MainMap, EachCrashIntoRoadworksCostsALifeAndHealthAndTheThirdEndsTheGame) {
    MapGame map;
    ASSERT_TRUE(map.reach_play());
    // Held across all three crashes because the car stays the same object; a wreck here does not
    // swap it.
    Health* health = map.car()->get_component<Health>();
    ASSERT_NE(health, nullptr);
    const Vector3 barrier = map.world().find("Roadworks/Barrier 1")->position();
    const int full = health->MaxHealth;

    for (int hit = 1; hit <= 3; ++hit) {
        // Starts 8 m short of the barrier, facing +z at 12 m/s, so the crash comes after about 0.7
        // seconds, well inside the 3-second wait.
        map.car()->set_position({barrier.x, 0.5f, barrier.z - 8.0f});
        map.car()->set_rotation(Quaternion::kIdentity);
        map.car()->get_component<Rigidbody>()->set_velocity({0.0f, 0.0f, 12.0f});
        const int before = health->CurrentHealth;
        ASSERT_TRUE(map.game.play_until([&] { return health->CurrentHealth < before; }, 3.0f))
            << "hit " << hit;
        // An exact match, because one crash touching the barrier over several physics steps must
        // still cost 15 only once: 15, 30 and 45 below full after the three hits.
        EXPECT_EQ(health->CurrentHealth, full - kCrashDamage * hit) << "one crash, one hit";
        // Takes the car away from the barrier before time runs on, so resting against it cannot
        // cause another hit.
        map.place_car_at("Spawn point");
        map.game.play(1.2f);
        int lives_shown = 0;
        // Counted with shown() because the third crash switches off the playing screen above the
        // icons, and active() would then count none whatever their own state.
        for (const char* life :
             {"Canvas/Asli/Lives/Life 1", "Canvas/Asli/Lives/Life 2", "Canvas/Asli/Lives/Life 3"})
            lives_shown += map.shown(life) ? 1 : 0;
        EXPECT_EQ(lives_shown, 3 - hit) << "after hit " << hit;
    }
    EXPECT_TRUE(map.shown("Canvas/Asli/Health/Image 3")) << "health " << health->CurrentHealth;
    EXPECT_FALSE(map.shown("Canvas/Asli/Health/Image 1"));
    EXPECT_TRUE(map.active("Canvas/Wrecked")) << "a wreck has its own panel, without the video continue";
    EXPECT_FALSE(map.active("Canvas/Game over"));
    EXPECT_FALSE(map.active("Canvas/Asli"));
    EXPECT_FALSE(map.active("Missions"));
    ASSERT_TRUE(map.game.click("Try again"));
    ASSERT_TRUE(map.reach_play(false));
    EXPECT_TRUE(map.active("Missions/Mission 1/Stage 1"));
}

TEST(MainMap, ADeathInTheHarbourStopsTheMissionClockSoNoGameOverComesOverTheSecondChance) {
    MapGame map;
    map.start_ads();
    ASSERT_TRUE(map.reach_play());
    const std::string stage = "Missions/Mission 1/Stage 1";
    map.place_car_at(stage + "/Area");
    ASSERT_TRUE(map.pass(stage + "/Start"));
    ASSERT_TRUE(map.game.click("Start mission"));
    map.place_car_at("Spawn point");
    // Makes sure the clock is really running before the death; otherwise the long wait below would
    // prove nothing.
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Asli/Clocks/Clock 1-1"); }, 1.0f));
    map.game.play(2.0f);

    map.place_car_at("Harbour/Water");
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Dead"); }, 2.0f));
    // Longer than the clock of this stage, which runs out within 90 seconds in the next test, so a
    // clock still counting would have brought up the game over panel by now.
    map.game.play(120.0f);
    EXPECT_FALSE(map.active("Canvas/Game over")) << "the clock ran on under the death panel";
    EXPECT_TRUE(map.active("Canvas/Dead"));
}

TEST(MainMap, TheGameOverPanelOffersAVideoThatPutsThePlayerBackOnTheRoad) {
    MapGame map;
    map.start_ads();
    ASSERT_TRUE(map.reach_play());
    const std::string stage = "Missions/Mission 1/Stage 1";
    map.place_car_at(stage + "/Area");
    ASSERT_TRUE(map.pass(stage + "/Start"));
    ASSERT_TRUE(map.game.click("Start mission"));
    map.place_car_at("Spawn point");
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Game over"); }, 90.0f));

    // Up to six tries, as in the harbour test, but success here is the "Back in play" panel on the
    // playing screen rather than a new car in the respawn zone.
    for (int attempt = 0; attempt < 6 && !map.active("Canvas/Asli/Back in play"); ++attempt) {
        if (!map.game.play_until([&] { return map.active("Canvas/Game over/Watch video"); }, 60.0f)) continue;
        ASSERT_TRUE(map.game.click("Watch video to continue"));
        map.game.play_until(
            [&] {
                return map.active("Canvas/Asli/Back in play") || map.active("Canvas/Game over/Watch video");
            },
            60.0f);
    }
    ASSERT_TRUE(map.active("Canvas/Asli/Back in play")) << "no video paid out in six tries";
    EXPECT_FALSE(map.active("Canvas/Game over"));
    // Time stands still until the player presses "Drive on", so nothing happens to the car while
    // the panel is being read.
    EXPECT_FLOAT_EQ(map.world().time_scale(), 0.0f);
    ASSERT_TRUE(map.game.click("Drive on"));
    EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f);
    map.game.play(3.5f);
    EXPECT_FALSE(map.active("Canvas/Asli/Back in play"));
    EXPECT_TRUE(map.active("Canvas/Asli"));
}

TEST(MainMap, APauseDuringTheCountdownShowsThePauseMenuAlone) {
    MapGame map;
    ASSERT_TRUE(map.game.load(kMap));
    ASSERT_TRUE(map.game.click("Skip intro"));
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Asli/Pause"); }, 5.0f));
    // The pause must fall inside the countdown, or the test would not cover the case it is about.
    ASSERT_TRUE(map.shown("Canvas/Countdown")) << "paused within the countdown's last two seconds";
    ASSERT_TRUE(map.game.click("Pause"));
    // The countdown shows the playing screen on every frame it runs, so a second of frames would
    // reveal it if it still ran behind the pause menu.
    map.game.play(1.0f);
    EXPECT_TRUE(map.active("Canvas/Pause menu"));
    EXPECT_FALSE(map.active("Canvas/Asli")) << "the playing screen came back under the pause menu";
    ASSERT_TRUE(map.game.click("Resume"));
    // Enough for the rest of the 3-second countdown, which must go on after the pause and then
    // disappear.
    map.game.play(3.0f);
    EXPECT_TRUE(map.active("Canvas/Asli"));
    EXPECT_FALSE(map.shown("Canvas/Countdown"));
}

TEST(MainMap, RestartsAndTheIntroSkipGoStraightToTheCountdown) {
    for (const char* way : {"Skip intro", "Restart"}) {
        SCOPED_TRACE(way);
        MapGame map;
        ASSERT_TRUE(map.game.load(kMap));
        // "Restart" is in the pause menu, so the game has to reach play first, while "Skip intro"
        // is pressed right after the load. The string_view makes == compare the text; two char
        // pointers would compare addresses.
        if (std::string_view(way) == "Restart") {
            ASSERT_TRUE(map.reach_play(false));
            ASSERT_TRUE(map.game.click("Pause"));
        }
        ASSERT_TRUE(map.game.click(way));
        map.game.play(0.2f);
        EXPECT_FALSE(map.active("Intro"));
        // Five seconds fits the countdown but not the intro, so a replayed intro would fail here.
        EXPECT_TRUE(map.game.play_until([&] { return map.active("Canvas/Asli"); }, 5.0f));
    }
}

TEST(MainMap, TheFinishPanelShowsAtMostOneInterstitialAMinuteAndAPlayingStageNone) {
    MapGame map;
    map.start_ads();
    ASSERT_TRUE(map.reach_play());
    // The log line that marks an opened interstitial. It must match in full, so other adverts,
    // such as the rewarded video, are not counted.
    const std::string opened_line = "onOpenAd " + map.world().service<AdNetwork>()->ids().interstitial_zone;
    // Counts from the start of the log on each call, so the results are running totals and not the
    // number since the last check.
    const auto opened = [&] {
        int count = 0;
        for (const LogLine& line : map.game.log->lines())
            if (line.text == opened_line) ++count;
        return count;
    };
    const std::string stage = "Missions/Mission 1/Stage 1";
    map.place_car_at(stage + "/Area");
    ASSERT_TRUE(map.pass(stage + "/Start"));
    ASSERT_TRUE(map.game.click("Start mission"));
    for (const char* step :
         {"Checkpoints/Checkpoint 1", "Checkpoints/Checkpoint 2", "Checkpoints/Checkpoint 3"}) {
        ASSERT_TRUE(map.pass(stage + "/Course/" + step)) << step;
        // Gives an advert time to open while the stage is still running, 15 seconds over the three
        // checkpoints.
        map.game.play(5.0f);
    }
    EXPECT_EQ(opened(), 0) << "nothing opens over a running stage";
    ASSERT_TRUE(map.pass(stage + "/Course/Finish"));
    ASSERT_TRUE(map.active("Canvas/Finish"));
    // One advert a minute allows one opening in the first 55 seconds and two within 110, for
    // example at 0 and at 60 seconds. The lower bound at the end keeps the test from passing when
    // no advert opens.
    map.game.play(55.0f);
    EXPECT_LE(opened(), 1);
    map.game.play(55.0f);
    EXPECT_LE(opened(), 2) << "no more than one a minute while the finish panel stays up";
    EXPECT_GE(opened(), 1) << "a player lingering on the finish panel sees the advert";
}

TEST(MainMap, NoMapObjectButTheCarsWearACarsPaint) {
    MapGame map;
    ASSERT_TRUE(map.game.load(kMap));
    std::vector<std::string> painted;
    // A std::function because a lambda cannot call itself by name. `car` is handed down, so
    // everything below a car or a "Car bay" counts as part of the car, however deep it lies.
    const std::function<void(const GameObject&, bool)> walk = [&](const GameObject& object, bool car) {
        const bool is_car = car || object.name() == "Car bay" || object.tag() == "Player";
        // Any material whose name starts with "Paint " counts as a car's paint, except "Paint
        // parked", which other objects may wear.
        if (const auto* renderer = object.get_component<MeshRenderer>(); renderer && !is_car)
            if (renderer->shared_material() && renderer->shared_material()->name().rfind("Paint ", 0) == 0 &&
                renderer->shared_material()->name() != "Paint parked")
                painted.push_back(object.path());
        for (const GameObject* child : object.children())
            walk(*child, is_car);
    };
    for (const GameObject* root : map.world().scene_roots())
        walk(*root, false);
    // Comparing the list with an empty one, rather than checking empty(), makes a failure print
    // the path of every offending object.
    EXPECT_EQ(painted, std::vector<std::string>{}) << "the shop's paint would repaint these too";
}

TEST(MainMap, ThePursuitOutlivesTheSceneUntilTheFineIsPaid) {
    MapGame map;
    ASSERT_TRUE(map.reach_play());
    EXPECT_FALSE(map.active("Police"));

    map.place_car_at("Police checkpoint");
    ASSERT_TRUE(map.game.play_until([&] { return map.active("Canvas/Asli/Wanted"); }, 2.0f));
    EXPECT_TRUE(map.active("Police"));
    EXPECT_FALSE(map.active("Canvas/Asli/Clean record"));
    EXPECT_EQ(map.prefs().get_int("mojremcar"), 1);

    // Loads the map again, so the wanted sign and the police must now come from the stored
    // "mojremcar" and not from the scene's earlier state.
    ASSERT_TRUE(map.reach_play());
    EXPECT_TRUE(map.active("Canvas/Asli/Wanted"));
    EXPECT_TRUE(map.active("Police"));

    ASSERT_TRUE(map.game.click("Pause"));
    EXPECT_FLOAT_EQ(map.world().time_scale(), 0.0f);
    // The fine is paid from the pause menu while time stands still; the result is checked after
    // "Resume", once the playing screen is back.
    ASSERT_TRUE(map.game.click("Pay fine"));
    ASSERT_TRUE(map.game.click("Resume"));
    EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f);
    EXPECT_FALSE(map.active("Canvas/Asli/Wanted"));
    EXPECT_FALSE(map.active("Police"));
    EXPECT_TRUE(map.active("Canvas/Asli/Clean record"));
    EXPECT_EQ(map.prefs().get_int("mojremcar"), 0);
}

TEST(MainMap, TheSkyGatesTakeTurnsSwitchingSkyAndLights) {
    // `armed_gate` is the other gate, which must be switched on once `gate` is used up, so that
    // the two can alternate.
    struct GatePass {
        std::string_view gate;
        std::string_view sky;
        std::string_view light_on;
        std::string_view light_off;
        std::string_view armed_gate;
    };
    // The order matters: the day gate is off at the start and is armed only by passing the dusk
    // gate, so the second row depends on the first.
    const GatePass passes[] = {
        {"Sky switches/Dusk gate", "Sky dusk", "Lights/Dusk light", "Lights/Day light",
         "Sky switches/Day gate"},
        {"Sky switches/Day gate", "Sky day", "Lights/Day light", "Lights/Dusk light",
         "Sky switches/Dusk gate"},
    };
    MapGame map;
    ASSERT_TRUE(map.reach_play());
    auto* render = map.world().service<RenderSettings>();
    ASSERT_NE(render, nullptr);
    EXPECT_FALSE(map.shown("Sky switches/Day gate"));

    for (const GatePass& pass : passes) {
        ASSERT_TRUE(map.pass(pass.gate)) << pass.gate;
        ASSERT_NE(render->skybox(), nullptr);
        EXPECT_EQ(render->skybox()->name(), pass.sky) << pass.gate;
        EXPECT_TRUE(map.shown(pass.light_on)) << pass.gate;
        EXPECT_FALSE(map.shown(pass.light_off)) << pass.gate;
        EXPECT_TRUE(map.shown(pass.armed_gate)) << pass.gate;
    }
}

TEST(MainMap, EveryLevelPanelLeavesForTheGarageAtNormalSpeed) {
    struct Leave {
        std::string_view panel;
        std::string_view button;
    };
    const Leave leaves[] = {{"Canvas/Pause menu", "Garage"},
                            {"Canvas/Game over", "Leave to garage"},
                            {"Canvas/Dead", "Back to garage"},
                            {"Canvas/Finish", "Continue to garage"}};
    for (const Leave& leave : leaves) {
        // A new game for each panel, because the click leaves the map for the garage.
        MapGame map;
        ASSERT_TRUE(map.reach_play());
        // Switches the panel on directly instead of playing up to it. object_at is needed because
        // World::find would not see a panel that is still off.
        map.object_at(leave.panel)->set_active(true);
        // Sets a slow scale first, so that ending at 1 shows the button has reset it.
        map.world().set_time_scale(kFinishScale);
        ASSERT_TRUE(map.game.click(leave.button)) << leave.panel;
        map.game.play(0.1f);
        EXPECT_EQ(map.world().scene_name(), "garage") << leave.panel;
        EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f) << leave.panel;
    }
}

TEST(MainMap, TheTimeButtonsSlowTheGameAndGiveNormalSpeedBack) {
    MapGame map;
    ASSERT_TRUE(map.reach_play());
    ASSERT_TRUE(map.game.click("Slow motion"));
    EXPECT_FLOAT_EQ(map.world().time_scale(), kFinishScale);
    ASSERT_TRUE(map.game.click("Normal speed"));
    EXPECT_FLOAT_EQ(map.world().time_scale(), 1.0f);
}

TEST(MainMap, TheWelcomeNoticeHidesTheMissionsUntilDismissedAndNeverShowsAgain) {
    MapGame map;
    ASSERT_TRUE(map.game.load(kMap));
    map.game.play(1.0f);
    EXPECT_TRUE(map.active("Notice/Panel"));
    EXPECT_FALSE(map.active("Missions"));

    ASSERT_TRUE(map.game.click("Got it"));
    // Null from object_at means the whole notice was removed, since an object that is only hidden
    // would still be found.
    EXPECT_EQ(map.object_at("Notice"), nullptr);
    EXPECT_TRUE(map.active("Missions"));
    EXPECT_EQ(map.prefs().get_string("not1"), "1");

    // The second load uses the same store, where "not1" is already set, so the notice must be gone
    // and the missions visible almost at once.
    ASSERT_TRUE(map.game.load(kMap));
    map.game.play(0.1f);
    EXPECT_EQ(map.object_at("Notice"), nullptr);
    EXPECT_TRUE(map.active("Missions"));
}

}  // namespace
}  // namespace hw

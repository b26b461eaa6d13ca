// The end of a mission course: finish triggers paying the scene's running score into the stored
// balance, coin pick-ups, and the score holder they share, through real trigger overlaps.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "levels/GameController.h"
#include "levels/coin.h"
#include "levels/finishing.h"
#include "levels/levels.h"
#include "progress/progress_keys.h"
#include "triggers_course.h"

namespace hw {
namespace {

using testing::TriggerCourse;

// The two ends of the int range serve the cases where a sum must stop at the limit instead of
// wrapping round.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
// Finishes and coins stand at y = 0, so a car at this height is outside them; touch() brings the
// car back here.
constexpr Vector3 kParked{0.0f, 50.0f, 0.0f};

/// Records, in the update step of the first frame in which the finish panel is shown, what the
/// rest of the scene looks like at that moment (after the finish handler, before the frame's
/// removals).
class FinishFrameProbe final : public Script {
public:
    // This is a reference object, not a plain pointer, because the finish removes the trigger and
    // get() must then be able to answer null.
    ObjectRef trigger;
    ObjectRef panel;
    bool seen = false;
    bool trigger_alive = false;
    bool removal_pending = false;
    std::int32_t balance = 0;
    std::string unlock;
    float time_scale = 0.0f;

    void update() {
        // The first frame with the panel active is the one recorded. Without the latch, later
        // updates would overwrite it with the state after the trigger has gone.
        if (seen || !panel->active_self()) return;
        seen = true;
        trigger_alive = trigger.get() != nullptr;
        // The check on trigger_alive comes first so that an empty reference is not dereferenced.
        removal_pending = trigger_alive && trigger->removal_pending();
        balance = progress::coins(world().prefs());
        unlock = world().prefs().get_string("Level3");
        time_scale = world().time_scale();
    }
};

/// A mission scene: its score holder, the playing screen and mission objects, finish triggers and
/// coins placed along the x axis, and the player's car parked above the course.
struct MissionCourse {
    // Builds the parts that add_finish() and add_coin() wire into their triggers. The build scope
    // closes with the constructor, so before any test runs a frame.
    MissionCourse() {
        auto scope = c.build();
        score = &c.t.world.create_object("GameController").add_script<GameController>();
        // The panel starts hidden, because FinishFrameProbe takes its becoming active as the sign
        // that the finish handler has run.
        finish_panel = &c.object("Finish", false);
        asli = &c.object("Asli");
        timer = &c.object("Timer");
        thislevel = &c.object("Mission3");
        chain = &c.object("Mission3Checkpoints");
        GameObject& notice = c.t.world.create_template("CoinNotice");
        // A position and a turn unlike the defaults let a test tell a copy made at the template's
        // pose from one made at the origin or at the coin.
        notice.set_position({3.0f, 4.0f, 5.0f});
        notice.set_rotation(Quaternion::euler(0.0f, 90.0f, 0.0f));
        coin_notice = notice;
        player = &c.body("Car", "Player", kParked);
    }

    /// A finish trigger at x paying `value` and unlocking `key`.
    GameObject& add_finish(float x, int value, const std::string& key = "Level3") {
        // The zone is named after x cut to a whole number, so x = 10 gives "Finish10". Finishes
        // need different whole x values to keep their names apart.
        auto scope = c.build();
        GameObject& zone = c.zone("Finish" + std::to_string(static_cast<int>(x)), {x, 0.0f, 0.0f});
        auto& f = zone.add_script<finishing>();
        f.NexLevelName = key;
        f.finish = *finish_panel;
        f.asli = *asli;
        f.timer = *timer;
        f.thislevel = *thislevel;
        f.thislevelchecpoint = *chain;
        // All finishes of a course share this one score holder, which is why a later finish pays
        // what earlier ones collected as well as its own value.
        f.ManagerScre = *score;
        f.scoreValue = value;
        return zone;
    }
    /// A coin pick-up at x.
    GameObject& add_coin(float x) {
        auto scope = c.build();
        // The name carries the sign of x: a coin at -10 is called "Coin-10", and the expected log
        // line of the missing-notice test spells it that way.
        GameObject& zone =
            c.zone("Coin" + std::to_string(static_cast<int>(x)), {x, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        zone.add_script<coin>().coinnot = coin_notice;
        return zone;
    }
    /// Drives `body` into the trigger at x for an enter and a stay, then parks it again.
    void touch(float x, GameObject* body = nullptr) {
        GameObject& car = body ? *body : *player;
        car.set_position({x, 0.0f, 0.0f});
        // The first step reports the enter and the second the stay. Finishes and coins act on the
        // stay, so a single step would pay nothing.
        c.physics_steps(2);
        car.set_position(kParked);
        // This step runs with the car already parked, so the car has left the trigger before the
        // next touch begins.
        c.physics_steps(1);
    }
    std::int32_t balance() { return progress::coins(c.prefs()); }
    /// Copies of the coin notice in the scene.
    int notices() const {
        int count = 0;
        // Copies waiting for removal are not counted. The template has the same name, so the
        // expected counts of 0 and 1 rest on scene_roots() leaving it out.
        for (GameObject* root : c.t.world.scene_roots())
            if (root->name() == "CoinNotice" && !root->removal_pending()) ++count;
        return count;
    }

    // Declared ahead of the pointers and references into its world, so it is destroyed after them.
    TriggerCourse c;
    GameController* score = nullptr;
    GameObject* finish_panel = nullptr;
    GameObject* asli = nullptr;
    GameObject* timer = nullptr;
    GameObject* thislevel = nullptr;
    GameObject* chain = nullptr;
    ObjectRef coin_notice;
    GameObject* player = nullptr;
};

// Every case gets a course of its own and touches the coins first, then the finishes in order. A
// finish first adds its value to the running score and then pays the whole running score into the
// balance.
TEST(MissionCourse, FinishPaysTheRunningScoreOfTheScene) {
    struct Case {
        const char* name;
        std::int32_t balance;
        int coins;                                // picked up before the finishes
        std::vector<int> finishes;                // scoreValue of each finish, touched in order
        std::vector<std::int32_t> balance_after;  // stored balance after each finish
        int running;                              // GameController.AllScore at the end
    };
    // With finishes of 500 and 300 from an empty balance, the first makes the running score 500
    // and pays 500; the second makes it 800 and pays 800, giving 1300. Three coins on a balance of
    // 200 give 500, and a finish of 500 then gives 1000.
    const Case cases[] = {
        {"one finish", 1000, 0, {500}, {1500}, 500},
        {"second finish pays its value plus what the first collected", 0, 0, {500, 300}, {500, 1300}, 800},
        {"coins go straight into the balance, not into the running score", 200, 3, {500}, {1000}, 500},
        {"coins, then two finishes", 0, 2, {500, 300}, {700, 1500}, 800},
        {"a finish worth nothing", 40, 0, {0}, {40}, 0},
        {"the balance stops at the integer limit", kIntMax - 100, 0, {500}, {kIntMax}, 500},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MissionCourse s;
        s.c.prefs().set_int("AllScore", k.balance);
        // One frame lets the score holder's start set the running score to zero before any trigger
        // adds to it.
        s.c.frames(1);
        // Coins stand at -10, -15, -20 and finishes at 10, 20, so driving into one trigger does
        // not touch another.
        for (int i = 0; i < k.coins; ++i)
            s.add_coin(-10.0f - 5.0f * static_cast<float>(i));
        for (std::size_t i = 0; i < k.finishes.size(); ++i)
            s.add_finish(10.0f + 10.0f * static_cast<float>(i), k.finishes[i]);

        for (int i = 0; i < k.coins; ++i)
            s.touch(-10.0f - 5.0f * static_cast<float>(i));
        EXPECT_EQ(s.score->GetScore(), 0) << "coins do not feed the running score";
        std::vector<std::int32_t> after;
        // The balance is read after each finish and not just at the end, so a wrong split between
        // two payouts shows even if their sum is right.
        for (std::size_t i = 0; i < k.finishes.size(); ++i) {
            s.touch(10.0f + 10.0f * static_cast<float>(i));
            after.push_back(s.balance());
        }
        EXPECT_EQ(after, k.balance_after);
        EXPECT_EQ(s.score->AllScore, k.running);
        s.c.physics_steps(5);
        EXPECT_EQ(s.balance(), k.balance_after.back()) << "removed triggers pay no more";
        EXPECT_TRUE(s.c.t.log->lines().empty());
    }
}

// The finish handler runs in the physics step, the probe's update follows in the same frame, and
// removals come last. The probe's fields therefore show the middle of the frame, while the checks
// on the scene show its end.
TEST(MissionCourse, FinishRunsEveryStepInItsFrameAndItsTriggerGoesAtTheEndOfThatFrame) {
    MissionCourse s;
    s.c.prefs().set_int("AllScore", 1000);
    GameObject& zone = s.add_finish(10.0f, 500, "Level3");
    auto& probe = s.c.t.world.create_object("Probe").add_script<FinishFrameProbe>();
    probe.trigger = zone;
    probe.panel = *s.finish_panel;
    // Taken before the steps run, because afterwards this reference can still be asked whether the
    // trigger exists, while `zone` should not be used.
    ObjectRef trigger = zone;

    s.player->set_position({10.0f, 0.0f, 0.0f});
    s.c.physics_steps(2);

    // Stops the test if the probe recorded nothing, since the checks below would then compare its
    // default values.
    ASSERT_TRUE(probe.seen);
    EXPECT_TRUE(probe.trigger_alive) << "the removal waits for the end of the frame";
    EXPECT_TRUE(probe.removal_pending);
    EXPECT_EQ(probe.balance, 1500) << "the payout after the removal request still ran";
    EXPECT_EQ(probe.unlock, "On");
    EXPECT_FLOAT_EQ(probe.time_scale, 0.05f);
    EXPECT_EQ(trigger.get(), nullptr) << "gone once the frame ended";

    EXPECT_FALSE(s.asli->active_self());
    EXPECT_FALSE(s.thislevel->active_self());
    EXPECT_TRUE(s.finish_panel->active_self());
    EXPECT_FALSE(s.timer->active_self());
    EXPECT_FALSE(s.chain->active_self());
    EXPECT_EQ(s.score->AllScore, 500);
    // Comparing the whole store, not two single keys, also catches a finish that writes a key it
    // should not.
    EXPECT_EQ(s.c.stored(),
              (std::vector<PreferenceEntry>{{"AllScore", 1500}, {"Level3", std::string("On")}}));
    EXPECT_TRUE(s.c.t.log->lines().empty());
}

// The trigger object lives until the frame ends, so further steps or further colliders can still
// report to it after it has paid. Each combination is run for a finish and for a coin.
TEST(MissionCourse, ATriggerPaysOnceWhenSeveralStepsOrSeveralPlayerCollidersReportItInOneFrame) {
    struct Case {
        const char* name;
        float frame;  // real seconds per frame: 0.1 runs five physics steps in one frame
        int cars;     // bodies tagged "Player" driven into the trigger together
    };
    const Case cases[] = {
        {"one step per frame, one car", 0.02f, 1},
        {"five steps per frame", 0.1f, 1},
        {"two player colliders", 0.02f, 2},
        {"five steps per frame, three player colliders", 0.1f, 3},
    };
    for (const Case& k : cases) {
        for (bool is_coin : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (is_coin ? ", coin" : ", finish"));
            MissionCourse s;
            std::vector<GameObject*> cars = {s.player};
            // Counting starts at 1 because the course's own car is already in the list.
            for (int i = 1; i < k.cars; ++i)
                cars.push_back(&s.c.body("Car" + std::to_string(i), "Player", kParked));
            ObjectRef trigger = is_coin ? s.add_coin(10.0f) : s.add_finish(10.0f, 500);
            s.c.frames(1);
            for (GameObject* car : cars)
                car->set_position({10.0f, 0.0f, 0.0f});
            // At 0.02 seconds a frame holds one step, so the enter and the stay need two frames.
            // At 0.1 the first frame already holds the enter and several stays.
            for (int i = 0; i < 3; ++i)
                s.c.t.world.step(k.frame);
            EXPECT_EQ(trigger.get(), nullptr);
            // A second payout would be plain to see: a finish handled twice would bring the
            // running score to 1000 and the balance to 500 + 1000 = 1500.
            EXPECT_EQ(s.balance(), is_coin ? 100 : 500);
            EXPECT_EQ(s.score->AllScore, is_coin ? 0 : 500);
            EXPECT_EQ(s.notices(), is_coin ? 1 : 0);
        }
    }
}

// Steps the world one step at a time to separate the enter from the stay: the balance is still 50
// after the first step and 50 + 100 = 150 after the second.
TEST(MissionCourse, CoinPaysAHundredLeavesANoticeWhereTheTemplateStandsAndRemovesItself) {
    MissionCourse s;
    s.c.prefs().set_int("AllScore", 50);
    ObjectRef pick_up = s.add_coin(-10.0f);
    s.c.frames(1);

    s.player->set_position({-10.0f, 0.0f, 0.0f});
    s.c.physics_steps(1);
    EXPECT_EQ(s.balance(), 50) << "the coin pays while the car stays, not on entering";
    s.c.physics_steps(1);
    EXPECT_EQ(s.balance(), 150);
    EXPECT_EQ(pick_up.get(), nullptr);
    ASSERT_EQ(s.notices(), 1);
    GameObject* notice = nullptr;
    // The count asserted above guarantees exactly one match, so `notice` is set when the loop
    // ends.
    for (GameObject* root : s.c.t.world.scene_roots())
        if (root->name() == "CoinNotice") notice = root;
    EXPECT_EQ(notice->position(), (Vector3{3.0f, 4.0f, 5.0f}));
    // The direction comes out of a rotation built from angles, so it is compared with a tolerance.
    // A turn of 90 degrees about y points forward along x.
    EXPECT_NEAR(notice->forward().x, 1.0f, 1e-5f) << "turned like the template";
    EXPECT_NE(s.coin_notice.get(), nullptr) << "the template itself stays";
}

// Neither the payout nor the removal may depend on the notice being made. The car stays in the
// trigger for six steps, yet one error and one payment are expected.
TEST(MissionCourse, ACoinWithoutItsNoticeTemplateStillPaysOnceAndGoes) {
    MissionCourse s;
    GameObject& zone = s.add_coin(-10.0f);
    zone.get_component<coin>()->coinnot = ObjectRef();
    ObjectRef pick_up = zone;
    s.player->set_position({-10.0f, 0.0f, 0.0f});
    s.c.physics_steps(6);
    EXPECT_EQ(s.balance(), 100);
    EXPECT_EQ(pick_up.get(), nullptr);
    EXPECT_EQ(s.c.t.log->texts(LogLevel::kError),
              std::vector<std::string>{"coin on \"Coin-10\" in on_trigger_stay: unset object reference"});
}

// The same two touches that would finish and pick up with the player's car are made with a body
// tagged "enemy", and both triggers must survive.
TEST(MissionCourse, ACarWithoutThePlayerTagNeitherFinishesNorPicksUp) {
    MissionCourse s;
    s.c.prefs().set_int("AllScore", 10);
    ObjectRef finish_zone = s.add_finish(10.0f, 500);
    ObjectRef coin_zone = s.add_coin(-10.0f);
    GameObject& traffic = s.c.body("Traffic", "enemy", kParked);
    s.touch(10.0f, &traffic);
    s.touch(-10.0f, &traffic);
    s.c.physics_steps(3);
    EXPECT_NE(finish_zone.get(), nullptr);
    EXPECT_NE(coin_zone.get(), nullptr);
    EXPECT_EQ(s.balance(), 10);
    EXPECT_EQ(s.score->AllScore, 0);
    EXPECT_FALSE(s.finish_panel->active_self());
    EXPECT_TRUE(s.asli->active_self());
    // A finish would have lowered this to 0.05.
    EXPECT_FLOAT_EQ(s.c.t.world.time_scale(), 1.0f);
    EXPECT_EQ(s.c.stored(), (std::vector<PreferenceEntry>{{"AllScore", 10}}));
}

// AddScore stops at the limits: kIntMax - 1 plus 10 gives kIntMax, and kIntMin + 1 minus 10 gives
// kIntMin.
TEST(GameControllerScore, TheRunningScoreStartsAtZeroWhateverTheSceneHoldsAndAddsWithoutOverflow) {
    struct Case {
        int scene_value;
        std::vector<int> added;
        int expected;
    };
    const Case cases[] = {
        {750, {}, 0},
        {0, {250}, 250},
        {0, {250, -100}, 150},
        {0, {kIntMax - 1, 10}, kIntMax},
        {0, {kIntMin + 1, -10}, kIntMin},
    };
    for (const Case& k : cases) {
        TriggerCourse c;
        GameController* score = nullptr;
        {
            auto scope = c.build();
            score = &c.t.world.create_object("GameController").add_script<GameController>();
            // Plays the part of a value saved in the scene; the start in the first frame must
            // replace it with zero.
            score->AllScore = k.scene_value;
        }
        // The frame has to come before the additions, because start would otherwise wipe them out.
        c.frames(1);
        for (int value : k.added)
            score->AddScore(value);
        EXPECT_EQ(score->GetScore(), k.expected) << "scene value " << k.scene_value;
        EXPECT_EQ(score->AllScore, k.expected);
    }
}

/// A mission scene that is loaded by name: its score holder, the first mission's three stage
/// objects in the grid, and a finish that unlocks "Level1"; the car starts on the finish or not.
struct MissionScene : ::testing::Test {
    // Registers a builder that runs on every load of "mission". Each run refills `objects` and
    // `controller`, so after a reload they point into the new scene and pointers copied earlier
    // are stale.
    MissionScene() {
        c.t.world.set_build_list({"mission"});
        c.t.world.add_code_scene("mission", [this](World& w) {
            auto& score = w.create_object("GameController").add_script<GameController>();
            auto& grid = w.create_object("Grid").add_script<levels>();
            // The stage objects are created hidden and m1 alone is switched on, which is how the
            // grid looks with nothing unlocked.
            objects = testing::fill_fields(w, grid, false);
            objects["m1"]->set_active(true);
            GameObject& zone = c.zone("Finish", {10.0f, 0.0f, 0.0f});
            auto& f = zone.add_script<finishing>();
            f.NexLevelName = "Level1";
            // These are filled so that the finish handler meets no unset reference; the tests do
            // not look at them.
            for (ObjectRef* panel : {&f.finish, &f.asli, &f.timer, &f.thislevel, &f.thislevelchecpoint})
                *panel = w.create_object("Panel");
            f.ManagerScre = score;
            f.scoreValue = 500;
            controller = score;
            // The flag is read when the scene is built, so a test can change it between two loads.
            c.body("Car", "Player", car_on_finish ? Vector3{10.0f, 0.0f, 0.0f} : kParked);
        });
    }
    bool shown(const char* field) { return objects.at(field)->active_self(); }

    TriggerCourse c;
    std::map<std::string, GameObject*> objects;
    Ref<GameController> controller;
    bool car_on_finish = true;
};

// The first load finishes the mission and checks the old grid; the reload then lets the grid's
// start read the stored key.
TEST_F(MissionScene, AnUnlockIsStoredAtOnceButTheGridShowsItOnlyAfterTheSceneIsLoadedAgain) {
    c.t.world.load_scene("mission");
    c.physics_steps(3);
    EXPECT_EQ(c.prefs().get_string("Level1"), "On");
    EXPECT_EQ(progress::coins(c.prefs()), 500);
    EXPECT_TRUE(shown("m1")) << "the grid is not redrawn in the same scene";
    EXPECT_FALSE(shown("m1l2"));

    // Left on the finish, the car would be paid again in the new scene and the balance would reach
    // 1000.
    car_on_finish = false;
    // Puts back the time scale that the finish lowered, before the second scene runs.
    c.t.world.set_time_scale(1.0f);
    c.t.world.reload_scene();
    c.frames(2);
    // With "Level1" stored as "On", the first mission is at stage 2: m1 hidden, m1l2 shown and
    // m1l3 hidden.
    EXPECT_FALSE(shown("m1"));
    EXPECT_TRUE(shown("m1l2"));
    EXPECT_FALSE(shown("m1l3"));
    EXPECT_EQ(controller->GetScore(), 0) << "a new scene starts a new running score";
    EXPECT_EQ(progress::coins(c.prefs()), 500) << "the balance outlives the scene";
    EXPECT_TRUE(c.t.log->lines().empty());
}

}  // namespace
}  // namespace hw

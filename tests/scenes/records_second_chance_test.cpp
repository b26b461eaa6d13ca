// Records on the map around a death: the harbour's death writes no record, and a run that goes on
// after the rewarded second chance and reaches the finish is recorded whole, its ghost one pose per
// fixed step from the start to the finish (the respawn included).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/ads/ad_network.h"
#include "platform/physics/rigidbody.h"
#include "progress/progress_keys.h"
#include "records/ghost_track.h"
#include "records/record_book.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

// The false marks a mission stage as opposed to a parking level; the numbers are the mission and
// the stage. It must name the same stage as the object path below.
const records::CourseId kStage{false, 1, 1};
const std::string kCourse = "Missions/Mission 1/Stage 1";

/// The bundled map on a fresh store with the ad network started, and the car put on triggers by hand.
struct DeathRun {
    testing::BundledGame game;

    World& world() { return *game.world; }
    PreferenceStore& prefs() { return game.world->prefs(); }
    bool active(std::string_view path) const { return game.active(path); }

    // Brings the game to the point where the car can be driven, and returns false at the first
    // step that fails. The ad network is started before the map loads, because the second chance
    // later depends on a video.
    bool reach_play() {
        AdNetwork* network = world().service<AdNetwork>();
        if (!network) return false;
        network->StartNetwork(
            network->ids().application_key, [](const std::string&) {}, [](const AdInitError&) {});
        if (!game.load("DemoGlobalMap")) return false;
        // Play has begun when the main panel is up and the countdown is off. The countdown is
        // looked up through the scene's roots and judged by its own switch; if there is none, it
        // counts as over.
        const auto playing = [&] {
            const GameObject* countdown = nullptr;
            for (GameObject* root : world().scene_roots())
                if (root->name() == "Canvas") countdown = root->find_child("Countdown");
            return active("Canvas/Asli") && !(countdown && countdown->active_self());
        };
        if (!game.play_until(playing, 40.0f)) return false;
        if (active("Notice/Panel")) game.click("Got it");
        return active("Missions");
    }

    // Takes only x and z from the target and sets a fixed height of 0.5. Both velocities are
    // cleared, or the car would carry its old motion away from the spot. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    void place_car_at(std::string_view path) {
        GameObject* target = world().find(path);
        GameObject* car = world().find_with_tag("Player");
        ASSERT_NE(target, nullptr) << path;
        ASSERT_NE(car, nullptr);
        const Vector3 spot = target->position();
        car->set_position({spot.x, 0.5f, spot.z});
        car->set_rotation(Quaternion::kIdentity);
        if (auto* body = car->get_component<Rigidbody>()) {
            body->set_velocity({});
            body->set_angular_velocity({});
        }
    }

    // A trigger counts as taken when its object switches off within 8 seconds. It therefore suits
    // only objects that do so; the harbour's water is waited for by the panel it opens.
    bool pass(std::string_view path) {
        place_car_at(path);
        return game.play_until([&] { return !active(path); }, 8.0f);
    }
};

TEST(RecordsOnTheMap, ADeathWritesNoRecordAndARunFinishedAfterTheSecondChanceIsRecorded) {
    DeathRun run;
    ASSERT_TRUE(run.reach_play());
    run.place_car_at(kCourse + "/Area");
    ASSERT_TRUE(run.pass(kCourse + "/Start"));
    ASSERT_TRUE(run.game.click("Start mission"));
    ASSERT_TRUE(run.pass(kCourse + "/Course/Checkpoints/Checkpoint 1"));

    run.place_car_at("Harbour/Water");
    ASSERT_TRUE(run.game.play_until([&] { return run.active("Canvas/Dead"); }, 2.0f));
    // Three more seconds of play give a wrongly written record time to appear before the store is
    // read.
    run.game.play(3.0f);
    const records::CourseRecord dead = records::read_record(run.prefs(), kStage);
    EXPECT_EQ(dead.finishes, 0) << "a death is no finish";
    EXPECT_EQ(dead.best_ms, 0);
    EXPECT_EQ(run.prefs().get_string(records::record_key(kStage, "ghost")), "");

    // A video may end without paying, so up to six are tried. A round in which the button does not
    // come up within 15 seconds also uses up a try.
    for (int attempt = 0; attempt < 6 && !run.active("Respawn"); ++attempt) {
        if (!run.game.play_until([&] { return run.active("Canvas/Dead/Watch video"); }, 15.0f)) continue;
        ASSERT_TRUE(run.game.click("Watch video"));
        // First wait for the button to go away, then for it to come back. Without this wait the
        // next one could be met at once by the button that was just clicked. Results are ignored,
        // as the loop's condition decides.
        run.game.play_until([&] { return run.active("Respawn") || !run.active("Canvas/Dead/Watch video"); },
                            3.0f);
        run.game.play_until([&] { return run.active("Respawn") || run.active("Canvas/Dead/Watch video"); },
                            15.0f);
    }
    ASSERT_TRUE(run.active("Respawn")) << "no video paid out in six tries";
    ASSERT_TRUE(run.game.play_until([&] { return run.active("Canvas/Second chance"); }, 2.0f));
    ASSERT_TRUE(run.game.click("Drive on"));
    run.game.play(1.5f);
    // place_car_at finds the car by its tag, so exactly one may be left or the crashed one could
    // be moved instead.
    ASSERT_EQ(run.world().find_all_with_tag("Player").size(), 1u) << "the crashed car is gone";

    // The balance is taken after the respawn and just before the rest of the course, so that the
    // later difference is what the finish paid.
    const std::int32_t coins = progress::coins(run.prefs());
    EXPECT_FALSE(progress::is_unlocked(run.prefs(), "Level1"));
    for (const char* checkpoint : {"Checkpoint 2", "Checkpoint 3"})
        ASSERT_TRUE(run.pass(kCourse + "/Course/Checkpoints/" + checkpoint)) << checkpoint;
    ASSERT_TRUE(run.pass(kCourse + "/Course/Finish"));
    ASSERT_TRUE(run.active("Canvas/Finish"));

    const records::CourseRecord record = records::read_record(run.prefs(), kStage);
    EXPECT_EQ(record.finishes, 1);
    EXPECT_GT(record.best_ms, 0);
    // One split comes from checkpoint 1 before the death and two from checkpoints 2 and 3 after
    // it.
    EXPECT_EQ(record.splits_ms.size(), 3u) << "the split before the death is kept with the two after it";
    EXPECT_EQ(record.coins, progress::coins(run.prefs()) - coins) << "the finish's pay is the stage's coins";
    EXPECT_TRUE(progress::is_unlocked(run.prefs(), "Level1")) << "the stage is finished";
    std::string why;
    const auto ghost = decode_ghost(run.prefs().get_string(records::record_key(kStage, "ghost")), why);
    ASSERT_TRUE(ghost) << why;
    // A fixed step is 20 ms and the first pose belongs to time 0, so 501 poses span 500 steps, or
    // 10000 ms. A step without a pose during the respawn would make the ghost shorter than the
    // time.
    EXPECT_EQ(static_cast<std::int32_t>(ghost->poses.size() - 1) * 20, record.best_ms)
        << "a pose for every fixed step, those without a car to follow included";
}

}  // namespace
}  // namespace hw

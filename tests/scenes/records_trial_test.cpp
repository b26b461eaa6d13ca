// Records on the bundled map: mission 1's first stage finished by hand and then twice as a time
// trial keeps the best of the three with its splits, the coins move only at the first finish, the
// ghost of the best run reaches the finish in the step the run did, and a damaged ghost is skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "harness/console_commands.h"
#include "harness/narrator.h"
#include "harness/playthrough.h"
#include "harness/transcript.h"
#include "progress/progress_keys.h"
#include "records/ghost_track.h"
#include "records/record_book.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

const std::filesystem::path kSegment = testing::bundled_content() / "playthrough" / "15-mission-by-hand.txt";
const records::CourseId kStage{false, 1, 1};

int count_lines_with(const Transcript& transcript, const std::string& part) {
    return static_cast<int>(
        std::count_if(transcript.lines().begin(), transcript.lines().end(),
                      [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

/// Plays one run of the stage: by the hand-driven segment, or by the autopilot from the start on.
void drive_stage(Console& console, bool by_hand) {
    std::string failure;
    if (by_hand) {
        ASSERT_TRUE(run_playthrough(console, load_playthrough(kSegment, {}), failure)) << failure;
        return;
    }
    for (const char* line :
         {"wait-until active Canvas/Asli --timeout 60", "wait-until inactive Canvas/Countdown --timeout 10",
          "if active Notice/Panel click \"Got it\"", "drive-course --until Canvas/Finish --timeout 600"}) {
        const CommandResult result = console.run_line(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
    }
}

TEST(RecordsOnTheMap, AFinishAndTwoTrialsKeepTheBestAndPayOnlyOnce) {
    testing::BundledGame game;
    Transcript transcript(nullptr);
    game.world->add_service<Narrator>(std::make_unique<Narrator>(*game.world, transcript));
    ASSERT_TRUE(game.load("DemoGlobalMap"));
    Console console(*game.world, transcript);
    PreferenceStore& prefs = game.world->prefs();

    drive_stage(console, true);
    const records::CourseRecord first = records::read_record(prefs, kStage);
    ASSERT_GT(first.best_ms, 0) << [&] {
        std::string all;
        for (const std::string& line : transcript.lines())
            all += line + "\n";
        return all;
    }();
    EXPECT_EQ(first.finishes, 1);
    EXPECT_EQ(first.splits_ms.size(), 3u);
    EXPECT_GT(first.coins, 0);
    const std::int32_t coins = progress::coins(prefs);
    EXPECT_EQ(count_lines_with(transcript, "   finish Mission 1 stage 1 "), 1);

    std::vector<std::int32_t> times = {first.best_ms};
    for (const bool by_hand : {false, true}) {
        SCOPED_TRACE(by_hand ? "trial by hand" : "trial by autopilot");
        const CommandResult trial = console.run_line("trial m1s1");
        ASSERT_TRUE(trial.ok) << trial.error;
        const std::int32_t finishes = records::read_record(prefs, kStage).finishes;
        drive_stage(console, by_hand);
        const records::CourseRecord now = records::read_record(prefs, kStage);
        ASSERT_EQ(now.finishes, finishes + 1) << [&] {
            std::string all;
            for (const std::string& line : transcript.lines())
                if (line.rfind("   |", 0) != 0) all += line + "\n";
            return all;
        }();
        EXPECT_EQ(progress::coins(prefs), coins) << "a time trial paid";
        if (!by_hand) {  // the hand-driven segment ends with Replay, which loads the map afresh
            const GameObject* ghost_car = nullptr;
            for (GameObject* root : game.world->scene_roots())
                if (root->name() == "Ghost car") ghost_car = root;
            ASSERT_NE(ghost_car, nullptr);
            EXPECT_NE(ghost_car->find_child("Car Hatch ghost Body"), nullptr)
                << "the ghost wears the car the record was driven in";
        }
        EXPECT_FALSE(progress::is_unlocked(prefs, "Level1l2")) << "a time trial unlocked the next stage";
        times.push_back(now.best_ms);
    }
    const records::CourseRecord last = records::read_record(prefs, kStage);
    EXPECT_EQ(last.finishes, 3);
    EXPECT_EQ(last.coins, first.coins);
    EXPECT_LE(last.best_ms, first.best_ms);
    EXPECT_EQ(count_lines_with(transcript, "[time trial]"), 2);
    EXPECT_GE(count_lines_with(transcript, "split Checkpoint 1"), 3);
    EXPECT_EQ(count_lines_with(transcript, "label Canvas/Finish/Record \"" +
                                               records::time_text(first.best_ms) + "  New record\""),
              1)
        << "the finish panel's record line, as the first run's look saw it";

    std::string why;
    const auto ghost = decode_ghost(prefs.get_string(records::record_key(kStage, "ghost")), why);
    ASSERT_TRUE(ghost) << why;
    EXPECT_EQ(static_cast<std::int32_t>(ghost->poses.size() - 1) * 20, last.best_ms)
        << "one pose per fixed step from the start taken to the finish taken";

    prefs.set_string(records::record_key(kStage, "ghost"), "G1:AAAA");
    ASSERT_TRUE(console.run_line("trial m1s1").ok);
    drive_stage(console, false);
    const auto warnings = game.log->texts(LogLevel::kWarning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) {
                                return line.starts_with("ghost of Mission 1 stage 1 skipped");
                            }),
              1);
}

TEST(RecordsOnTheMap, ATrialOfAnUnfinishedStageOrALockedLevelIsRefused) {
    testing::BundledGame game;
    Transcript transcript(nullptr);
    ASSERT_TRUE(game.load("DemoGlobalMap"));
    Console console(*game.world, transcript);
    EXPECT_EQ(console.run_line("trial m1s1").error, "trial: Mission 1 stage 1 is not finished yet");
    EXPECT_EQ(console.run_line("trial p2").error, "trial: Parking 2 is locked");
    EXPECT_EQ(console.run_line("trial m1s9").error,
              "trial: COURSE must be m1s1 .. m10s3 or p1 .. p10, got \"m1s9\"");
    EXPECT_EQ(game.world->prefs().get_string(records::kTrialKey), "");
    ASSERT_TRUE(console.run_line("trial p1").ok);
    game.world->step(0.0f);
    EXPECT_EQ(game.world->scene_name(), "park-levels");
}

}  // namespace
}  // namespace hw

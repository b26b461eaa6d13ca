// The soak's records rules on the bundled map: mission 1's first stage finished by the autopilot and
// then raced as a time trial breaks none of them, and a fault planted in the store for each rule
// (a record made worse, a record written away from a finish, a ghost cut short, a trial that pays)
// is caught as that rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_book.h"
#include "soak/soak_world.h"
#include "support/app_process.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

using testing::TempFolder;

/// Plays stage 1 of mission 1 to its finish on the autopilot, from the map's start; then, when
/// `trial`, races it again as a time trial. Stops at the first broken rule.
void play_stage(SoakGame& game, bool trial) {
    const std::vector<std::string> run = {
        "wait-until active Canvas/Asli --timeout 60", "wait-until inactive Canvas/Countdown --timeout 10",
        "if active Notice/Panel click \"Got it\"", "drive-course --until Canvas/Finish --timeout 600"};
    std::vector<std::string> lines = run;
    if (trial) {
        lines.push_back("trial m1s1");
        lines.insert(lines.end(), run.begin(), run.end());
    }
    for (const std::string& line : lines) {
        if (game.watch().failure()) return;
        const CommandResult result = game.console().run_line(line);
        if (game.watch().failure()) return;
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
    }
}

TEST(SoakRecords, AFinishAndATrialKeepEveryRuleAndEachPlantedRecordFaultIsCaught) {
    struct Case {
        SoakFault plant;
        const char* kind;    ///< "" when no rule may break
        const char* broken;  ///< part of the failure's detail
    };
    const Case cases[] = {
        {SoakFault::kNone, "", ""},
        {SoakFault::kSlowerRecord, "records", "a record never gets worse"},
        {SoakFault::kStrayRecord, "records", "record.p1.finishes was written with no finish taken"},
        {SoakFault::kShortGhost, "records", "the ghost must reach the finish within one step"},
        {SoakFault::kTrialPays, "trial", "a time trial paid 100 coins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind[0] ? c.broken : "no fault planted");
        TempFolder folder;
        SettingsResult settings = load_settings(testing::bundled_content() / "settings.toml");
        ASSERT_TRUE(settings.ok());
        const SoakSetup setup{settings.settings, testing::bundled_content().string(), c.plant};
        SoakLife life;
        life.start_scene = "DemoGlobalMap";
        SoakGame game(setup, life, folder.root / "store");
        ASSERT_TRUE(game.started());
        play_stage(game, true);
        const auto& failure = game.watch().failure();
        if (!*c.kind) {
            EXPECT_FALSE(failure) << failure->kind << ": " << failure->detail;
            const records::CourseRecord record = records::read_record(game.world().prefs(), {false, 1, 1});
            EXPECT_EQ(record.finishes, 2) << "the finish and the trial\n"
                                          << [&] {
                                                 std::string all;
                                                 for (const std::string& line : game.transcript().lines())
                                                     if (line.rfind("   |", 0) != 0) all += line + "\n";
                                                 return all;
                                             }();
            continue;
        }
        ASSERT_TRUE(failure) << "the planted fault went unnoticed";
        EXPECT_EQ(failure->kind, c.kind) << failure->detail;
        EXPECT_NE(failure->detail.find(c.broken), std::string::npos) << failure->detail;
    }
}

}  // namespace
}  // namespace hw

// The main menu's records screen: all thirty stages and ten parking levels over its pages, with
// their times and coins, and "Race your ghost" starting the time trial of a course that may be raced.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "harness/console_commands.h"
#include "harness/transcript.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "records/RecordsScreen.h"
#include "records/record_book.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

std::string text_of(World& world, const std::string& path) {
    const GameObject* object = world.find(path);
    const Text* text = object ? object->get_component<Text>() : nullptr;
    return text ? text->text() : "<none>";
}

// Tells whether the row's race button can be pressed. A row or button that is not found counts as
// closed.
bool race_open(World& world, int row) {
    const GameObject* object = world.find("Canvas/Records/Row " + std::to_string(row) + "/Race");
    const Button* button = object ? object->get_component<Button>() : nullptr;
    return button && button->interactable();
}

TEST(RecordsScreen, ListsEveryStageAndParkingLevelAndRacesAFinishedOne) {
    testing::BundledGame game;
    PreferenceStore& prefs = game.world->prefs();
    // The progress and the record are written before the scene loads, so the menu comes up on a
    // store that already has one finished stage.
    prefs.set_string("Level1", "On");
    // Mission 1 stage 1 gets a best time of 43580 ms and 500 coins, which the first row must show
    // as "43.58 s" and "500 coins".
    records::record_finish(prefs, {false, 1, 1}, {43580, {10000}, 500, false, ""});
    ASSERT_TRUE(game.load("maine menu"));
    game.play(0.1f);
    ASSERT_TRUE(game.click("Records"));
    EXPECT_TRUE(game.active("Canvas/Records"));
    EXPECT_FALSE(game.active("Canvas/Main"));
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Title"), "Records 1 / 10");
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Row 1/Label"), "Mission 1 stage 1   43.58 s   500 coins");
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Row 2/Label"), "Mission 1 stage 2   -   -");
    EXPECT_TRUE(race_open(*game.world, 1));
    EXPECT_FALSE(race_open(*game.world, 2)) << "stage 2 is not finished";

    std::set<std::string> listed;
    for (int page = 0; page < 10; ++page) {
        for (int row = 1; row <= 4; ++row)
            listed.insert(text_of(*game.world, "Canvas/Records/Row " + std::to_string(row) + "/Label"));
        // Next is clicked after the last page too, so the tenth click has to lead from page 10
        // back to page 1.
        ASSERT_TRUE(game.click("Next"));
    }
    EXPECT_EQ(listed.size(), 40u);
    EXPECT_EQ(listed.count("Parking 10   -   -"), 1u);
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Title"), "Records 1 / 10") << "the pages wrap round";

    // The scene is checked only after one more step of the world, as the click does not have to
    // change it at once.
    ASSERT_TRUE(game.click("Canvas/Records/Row 1/Race"));
    game.world->step(1.0f / 60.0f);
    EXPECT_EQ(game.world->scene_name(), "DemoGlobalMap");
}

// On the map the records screen opens over a mission's briefing at that stage's page, and over the
// finish panel at the page of the stage just driven, and closing it brings back the panel it covered.
TEST(RecordsScreen, OpensFromTheMissionBriefingAndTheFinishPanelAndClosesBackToThem) {
    testing::BundledGame game;
    Transcript transcript(nullptr);
    ASSERT_TRUE(game.load("DemoGlobalMap"));
    Console console(*game.world, transcript);
    // The order matters: the panel and the countdown must be done with, and a notice closed,
    // before the car is driven to the stage's area, where the briefing opens. A failed line stops
    // the test and names itself.
    for (const char* line :
         {"wait-until active Canvas/Asli --timeout 60", "wait-until inactive Canvas/Countdown --timeout 10",
          "if active Notice/Panel click \"Got it\"", "drive \"Missions/Mission 1/Stage 1/Area\" --timeout 60",
          "wait-until active \"Canvas/Mission 1-1\" --timeout 10"}) {
        const CommandResult result = console.run_line(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
    }
    ASSERT_TRUE(game.active("Canvas/Mission 1-1"));
    ASSERT_TRUE(game.click("Canvas/Mission 1-1/Records"));
    EXPECT_TRUE(game.active("Canvas/Records"));
    EXPECT_FALSE(game.active("Canvas/Mission 1-1"));
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Title"), "Records 1 / 10");
    // Nothing has been finished on this store yet, so the row has dashes for time and coins; the
    // same row is looked at again after the drive.
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Row 1/Label"), "Mission 1 stage 1   -   -");
    ASSERT_TRUE(game.click("Canvas/Records/Close"));
    EXPECT_FALSE(game.active("Canvas/Records"));
    EXPECT_TRUE(game.active("Canvas/Mission 1-1")) << "the briefing comes back";

    RecordsScreen* screen = game.world->find("Records screen")->get_component<RecordsScreen>();
    ASSERT_NE(screen, nullptr);
    // With three stages to a mission, mission 3 stage 2 is course 2 * 3 + 2 = 8. At four rows a
    // page that is the last row of the second page.
    screen->ShowCourse("m3s2");
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Title"), "Records 2 / 10") << "the eighth course";
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Row 4/Label"), "Mission 3 stage 2   -   -");
    // An unknown course must not leave the screen on the page shown before: it goes back to page
    // index 0, the title's page 1, and logs a warning.
    screen->ShowCourse("m3s9");
    EXPECT_EQ(screen->page(), 0);
    EXPECT_EQ(game.log->texts(LogLevel::kWarning).back(),
              "RecordsScreen: \"m3s9\" is no course; the first page is shown");
    // ShowCourse was called twice with no Close between. If the second call took the records
    // screen itself for the covered panel, the briefing would not come back here.
    screen->Close();
    EXPECT_TRUE(game.active("Canvas/Mission 1-1")) << "opened twice, the briefing is still the one covered";

    ASSERT_TRUE(game.click("Start mission"));
    // The stage has to be really finished, as only then does the finish panel appear and the
    // record hold something to show.
    const CommandResult drive = console.run_line("drive-course --until Canvas/Finish --timeout 600");
    ASSERT_TRUE(drive.ok) << drive.error;
    ASSERT_TRUE(game.click("Canvas/Finish/Records"));
    EXPECT_FALSE(game.active("Canvas/Finish"));
    EXPECT_EQ(text_of(*game.world, "Canvas/Records/Title"), "Records 1 / 10");
    // An unfinished row shows a dash in place of the pay, so the word " coins" is enough to tell
    // that the record was written; the exact time and sum depend on the drive.
    EXPECT_NE(text_of(*game.world, "Canvas/Records/Row 1/Label").find(" coins"), std::string::npos)
        << "the stage just finished, with its time and its pay";
    // The covered panel is now the finish panel, so closing must bring back that one and not the
    // briefing of the earlier visit.
    ASSERT_TRUE(game.click("Canvas/Records/Close"));
    EXPECT_TRUE(game.active("Canvas/Finish"));
}

}  // namespace
}  // namespace hw

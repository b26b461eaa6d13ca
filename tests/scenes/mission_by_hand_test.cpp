// The bundled route's hand-driven segment: mission 1's first stage driven to its finish with held
// keys only, read off the heads-up line and the map, and left alone on a store that is past it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "harness/command_line_parse.h"
#include "harness/console_commands.h"
#include "harness/narrator.h"
#include "harness/playthrough.h"
#include "harness/transcript.h"
#include "progress/progress_keys.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

// Checks a scripted stretch of the bundled playthrough twice: first as text, to prove that it
// steers by held keys, then by running it through the console in a real game. The narrator and the
// console write to one transcript, and the second test reads the outcome from its lines and from
// the stored progress.
const std::filesystem::path kSegment = testing::bundled_content() / "playthrough" / "15-mission-by-hand.txt";

bool said(const Transcript& transcript, const std::string& line) {
    // The whole line has to match, including the three leading spaces.
    return std::find(transcript.lines().begin(), transcript.lines().end(), line) != transcript.lines().end();
}

TEST(MissionByHand, TheSegmentSteersWithHeldInputsOnly) {
    const Playthrough route = load_playthrough(kSegment, {});
    ASSERT_TRUE(route.ok()) << route.error;
    int holds = 0;
    for (const PlaythroughLine& line : route.lines) {
        const std::vector<std::string> words = parse_command_line(line.text).words;
        for (const std::string& word : words) {
            // Words are compared whole, so "drive-course" needs a check of its own.
            EXPECT_NE(word, "drive") << line.line << ": " << line.text;
            EXPECT_NE(word, "drive-course") << line.line << ": " << line.text;
        }
        holds += static_cast<int>(std::count_if(words.begin(), words.end(), [](const std::string& word) {
            return word == "hold" || word == "press";
        }));
    }
    EXPECT_GE(holds, 4);
}

TEST(MissionByHand, OnAFreshStoreItFinishesMissionOneAndOnAnOldOneItLeavesTheMapAlone) {
    for (const bool old_store : {false, true}) {
        SCOPED_TRACE(old_store ? "old store" : "fresh store");
        testing::BundledGame game;
        // Stored before the scene loads, so the map opens with mission 1 already passed.
        if (old_store) game.world->prefs().set_string("Level1", "On");
        Transcript transcript(nullptr);
        // Added before the load, so it is already in place when the map starts.
        game.world->add_service<Narrator>(std::make_unique<Narrator>(*game.world, transcript));
        ASSERT_TRUE(game.load("DemoGlobalMap"));
        Console console(*game.world, transcript);
        std::string failure;
        ASSERT_TRUE(run_playthrough(console, load_playthrough(kSegment, {}), failure)) << failure;
        // With the old store neither line may appear, which shows that the segment left the course
        // alone.
        EXPECT_EQ(said(transcript, "   finish taken: Missions/Mission 1/Stage 1/Course/Finish"), !old_store);
        EXPECT_EQ(said(transcript,
                       "   checkpoint taken: Missions/Mission 1/Stage 1/Course/Checkpoints/Checkpoint 3"),
                  !old_store);
        // True in both cases: earned by the drive on a fresh store, seeded above on an old one.
        EXPECT_TRUE(progress::is_unlocked(game.world->prefs(), "Level1"));
        EXPECT_FALSE(progress::is_unlocked(game.world->prefs(), "Level1l2"))
            << "the second stage is not driven";
        EXPECT_EQ(game.world->scene_name(), "DemoGlobalMap");
    }
}

}  // namespace
}  // namespace hw

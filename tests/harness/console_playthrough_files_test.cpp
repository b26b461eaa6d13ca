// Playthrough files: found in file-name order, blank and comment lines left out, every line
// checked before any is played, failures named by file and line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/console_commands.h"
#include "harness/playthrough.h"
#include "harness/transcript.h"
#include "support/test_world.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the temporary directory, named after the running test so
// that two tests never share files. It has to be created inside a test body, because only there
// does GoogleTest have a current test to name.
struct RouteFolder {
    RouteFolder() {
        root = fs::path(::testing::TempDir()) /
               ("route-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, as an old route file would be read along
        // with the new ones.
        fs::remove_all(root);
        fs::create_directories(root / "playthrough");
    }
    ~RouteFolder() { fs::remove_all(root); }
    void write(const std::string& name, const std::string& text) {
        // Binary mode writes the line ends exactly as given, which the "\r\n" case needs on every
        // platform. The temporary stream closes at the end of the statement, so the file is
        // complete before it is loaded.
        std::ofstream(root / "playthrough" / name, std::ios::binary) << text;
    }
    fs::path folder() const { return root / "playthrough"; }
    fs::path root;
};

TEST(ConsolePlaythroughFiles, ReadsTextFilesInNameOrderKeepingLineNumbers) {
    RouteFolder route;
    // The files are written in the opposite order to their names, so the order read cannot come
    // from the order of creation.
    route.write("20-second.txt", "say second\n\n# comment\n  say \"third one\"  \n");
    route.write("10-first.txt", "# opening\r\nsay first\r\n");
    route.write("notes.md", "say never\n");
    const Playthrough read = load_playthrough(route.folder(), route.root);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.lines.size(), 3u);
    EXPECT_EQ(read.lines[0].file, "playthrough/10-first.txt");
    EXPECT_EQ(read.lines[0].line, 2);
    EXPECT_EQ(read.lines[0].text, "say first");
    EXPECT_EQ(read.lines[1].file, "playthrough/20-second.txt");
    EXPECT_EQ(read.lines[1].line, 1);
    EXPECT_EQ(read.lines[2].line, 4);

    // A single file can be given instead of a folder. It does not lie under the base path here, so
    // it is named by its full path.
    const Playthrough one = load_playthrough(route.folder() / "20-second.txt", fs::path("/elsewhere"));
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.lines.size(), 2u);
    EXPECT_EQ(one.lines[0].file, (route.folder() / "20-second.txt").string());
}

TEST(ConsolePlaythroughFiles, AFolderWithoutRoutesOrAMissingFileIsAnError) {
    RouteFolder route;
    route.write("readme.md", "not a route");
    EXPECT_EQ(load_playthrough(route.folder(), route.root).error,
              "no playthrough files (*.txt) in playthrough");
    EXPECT_EQ(load_playthrough(route.folder() / "gone.txt", route.root).error,
              "cannot read playthrough/gone.txt");
}

// The fault is in the last line of the second file, yet no frame runs and nothing is echoed, not
// even from the correct first file.
TEST(ConsolePlaythroughFiles, ABadLineAnywhereStopsTheRouteBeforeItPlays) {
    RouteFolder route;
    route.write("10-a.txt", "wait 1\nsay ok\n");
    route.write("20-b.txt", "\nwait 1\nhold W\n");
    testing::TestWorld t;
    Transcript transcript(nullptr);
    Console console(t.world, transcript);
    std::string failure;
    EXPECT_FALSE(run_playthrough(console, load_playthrough(route.folder(), route.root), failure));
    EXPECT_EQ(failure,
              "playthrough: playthrough/20-b.txt:3: hold: expected INPUTS SECONDS [VALUE], got \"hold W\"");
    EXPECT_EQ(t.world.frame_count(), 0u);
    EXPECT_TRUE(transcript.lines().empty());
}

TEST(ConsolePlaythroughFiles, AFailingCommandStopsTheRouteAtItsLine) {
    RouteFolder route;
    route.write("10-a.txt", "say one\nwait-until scene garage --timeout 0.5\nsay never\n");
    testing::TestWorld t;
    Transcript transcript(nullptr);
    Console console(t.world, transcript);
    std::string failure;
    EXPECT_FALSE(run_playthrough(console, load_playthrough(route.folder(), route.root), failure));
    EXPECT_EQ(failure,
              "playthrough: playthrough/10-a.txt:2: wait-until: scene garage did not hold within 0.5 s "
              "(scene \"\")");
    // A command is echoed before it runs, so the failing one is the last line, and the command
    // after it never appears.
    EXPECT_EQ(transcript.lines(),
              (std::vector<std::string>{"> say one", "## one", "> wait-until scene garage --timeout 0.5"}));
    // The wait used up its whole timeout: 0.5 seconds at 60 frames a second is 30 frames.
    EXPECT_EQ(t.world.frame_count(), 30u);
}

// Quit counts as success and drops the rest of the route: it is echoed, but the line after it is
// not.
TEST(ConsolePlaythroughFiles, QuitEndsTheRouteSuccessfully) {
    RouteFolder route;
    route.write("10-a.txt", "say one\nquit\nsay never\n");
    testing::TestWorld t;
    Transcript transcript(nullptr);
    Console console(t.world, transcript);
    std::string failure;
    EXPECT_TRUE(run_playthrough(console, load_playthrough(route.folder(), route.root), failure));
    EXPECT_TRUE(failure.empty());
    EXPECT_EQ(transcript.lines(), (std::vector<std::string>{"> say one", "## one", "> quit"}));
}

}  // namespace
}  // namespace hw

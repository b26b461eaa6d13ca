// Whole soak runs: a short soak of the bundled game, a fault found in a small fixture game and
// shrunk to the clicks that reach it, and every recorded life replayed by `harvelwind play` frame
// for frame.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "soak/soak_runner.h"
#include "soak/soak_world.h"
#include "support/app_process.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using testing::AppRun;
using testing::run_app;
using testing::TempFolder;

// The soak, the play command and the replay in the fault test all get this one folder as their
// content, so the clicks found in one run mean the same in the others.
const fs::path kFixture = fs::path(HARVELWIND_SOURCE_DIR) / "tests" / "soak" / "soak_fixture";

/// A frame length as the soak writes it in its scripts' replay lines.
std::string frame_text(float frame) {
    // Nine significant digits are enough for a float to be read back as the same value: 1/60
    // prints as 0.0166666675 and 0.1 as 0.100000001. A shorter form could parse to a neighbouring
    // float, and a replay would then step by a slightly different frame. The longest such text,
    // with sign and exponent, fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(frame));
    return text;
}

// Loads the settings from the content folder itself and names no fault to plant. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value: settings that fail
// to load mark the test as failed, but the setup is still returned.
SoakSetup setup_for(const fs::path& content) {
    SettingsResult settings = load_settings(content / "settings.toml");
    EXPECT_TRUE(settings.ok());
    return SoakSetup{settings.settings, content.string()};
}

// Runs the soak in this process and checks both that no rule broke and that the run did enough for
// that to mean something. Without the lower bounds on clicks, kills and ledger entries, a soak
// that did nothing would pass as well.
TEST(SoakRun, AShortSoakOfTheBundledGameBreaksNoRule) {
    TempFolder folder;
    SoakOptions options;
    options.content_dir = testing::bundled_content().string();
    options.worlds = 8;
    options.seconds = 120.0;
    options.jobs = 2;
    options.failures_dir = (folder.root / "failures").string();
    options.progress = false;
    std::ostringstream out;
    std::ostringstream err;
    // Starts at a value that is none of the expected statuses, so a run that never sets it cannot
    // pass for a result.
    int status = -1;
    const SoakOutcome outcome = run_soak(options, out, err, status);
    EXPECT_EQ(status, 0) << out.str() << err.str();
    EXPECT_EQ(outcome.failures, 0) << out.str();
    EXPECT_EQ(outcome.worlds, 8);
    // The time in the options is for each world, not shared among them: 8 worlds of 120 s must add
    // up to at least 960 s.
    EXPECT_GE(outcome.stats.seconds, 8 * 120.0);
    EXPECT_GT(outcome.stats.clicks, 0u);
    EXPECT_GT(outcome.stats.kills, 0);
    // A kill tests the store only if something was being written before it, so kills alone are not
    // enough.
    EXPECT_GT(outcome.stats.writes_before_kills, 0u) << "the killed writers never got to write";
    EXPECT_GT(outcome.stats.ledger.size(), 2u) << out.str();
    EXPECT_TRUE(outcome.stats.scenes.count("DemoGlobalMap")) << out.str();
    EXPECT_NE(out.str().find("soak: failures: 0"), std::string::npos) << out.str();
}

// The books catch a reward paid twice (a legal amount, twice) and a one-time reward paid again,
// each planted in the store, within the short soak CI runs.
TEST(SoakRun, APlantedDoublePaymentOrRepeatedRewardFailsTheShortSoak) {
    for (const auto& [fault, rule] : {std::pair{SoakFault::kDoublePayment, "a payment nothing earned"},
                                      std::pair{SoakFault::kRepeatReward, "was paid again"}}) {
        SCOPED_TRACE(rule);
        TempFolder folder;
        SoakOptions options;
        options.content_dir = testing::bundled_content().string();
        // The same worlds, seconds and jobs as the soak without a fault above, so what differs in
        // the outcome comes from the planted fault.
        options.worlds = 8;
        options.seconds = 120.0;
        options.jobs = 2;
        options.plant = fault;
        // Only the report's wording is checked here, so the failing scripts need not be reduced.
        options.shrink = false;
        options.failures_dir = (folder.root / "failures").string();
        options.progress = false;
        std::ostringstream out;
        std::ostringstream err;
        int status = -1;
        const SoakOutcome outcome = run_soak(options, out, err, status);
        EXPECT_EQ(status, 1) << out.str() << err.str();
        EXPECT_GT(outcome.failures, 0);
        // Both faults show up as a balance that moved wrongly and share this opening; the rule
        // text in the next check tells them apart.
        EXPECT_NE(out.str().find("ledger: the balance went from"), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(rule), std::string::npos) << out.str();
    }
}

// Follows one fault through the whole chain: the soak finds it, shrinks its script and writes it
// to the failures folder, then the app runs that file twice, once as a plain playthrough and once
// as a soak replay.
TEST(SoakRun, AFaultIsFoundShrunkAndReplayedByThePlayCommand) {
    TempFolder folder;
    SoakOptions options;
    options.content_dir = kFixture.string();
    options.worlds = 2;
    options.seconds = 120.0;
    options.jobs = 2;
    options.failures_dir = (folder.root / "failures").string();
    options.progress = false;
    std::ostringstream out;
    std::ostringstream err;
    int status = -1;
    const SoakOutcome outcome = run_soak(options, out, err, status);
    // An ASSERT, since the rest of the test reads a script that exists only if the soak failed.
    ASSERT_EQ(status, 1) << out.str() << err.str();
    EXPECT_EQ(outcome.failures, 2) << out.str();
    EXPECT_NE(
        out.str().find("error-log: error timnim on \"Slow motion\" in start: unset component reference"),
        std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("replaying the script breaks the same rule"), std::string::npos) << out.str();

    // The options above set no seed, so the 1 in this name is the default one; a change of that
    // default or of the naming must be followed here.
    const fs::path shrunk = folder.root / "failures" / "seed-1-world-0-shrunk.txt";
    ASSERT_TRUE(fs::exists(shrunk)) << out.str();
    SoakLife life;
    std::string error;
    ASSERT_TRUE(read_soak_script(shrunk.string(), life, error)) << error;
    // Two steps are left: on to the second screen (a click on Onward or a tap that lands on it),
    // then the trap (clicked, or tapped in its middle).
    ASSERT_EQ(life.lines.size(), 2u) << ::testing::PrintToString(life.lines);
    // The search from position 0 makes this a prefix test, so a tap at any coordinates is accepted
    // as the first step.
    EXPECT_TRUE(life.lines[0] == "click Canvas/Onward" || life.lines[0].rfind("tap ", 0) == 0)
        << life.lines[0];
    EXPECT_TRUE(life.lines[1] == "click Canvas/Trap" || life.lines[1] == "tap 300 200") << life.lines[1];

    // The printed command line reproduces it: play shows the same error after the same clicks.
    const AppRun played =
        run_app({"play", "--fresh", "--content", kFixture.string(), "--seed", std::to_string(life.ad_seed),
                 "--scene", life.start_scene, "--playthrough", shrunk.string()});
    // The play command prints the error but still exits with 0; it is the soak's own replay below
    // that turns the broken rule into status 1.
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("[error] timnim on \"Slow motion\" in start: unset component reference"),
              std::string::npos)
        << played.out;
    const AppRun replayed = run_app({"soak", "--replay", shrunk.string(), "--content", kFixture.string()});
    EXPECT_EQ(replayed.status, 1) << replayed.out;
    EXPECT_NE(replayed.out.find("soak: replay broke error-log"), std::string::npos) << replayed.out;
}

TEST(SoakRun, EveryLifeIsReplayedFrameForFrameByThePlayCommand) {
    TempFolder folder;
    const SoakSetup setup = setup_for(testing::bundled_content());
    struct Start {
        const char* scene;
        float frame;
    };
    // From the first scene as every world starts, from another scene, in frames of 0.1 s.
    const Start starts[] = {{"start", 1.0f / 60.0f}, {"maine menu", 1.0f / 60.0f}, {"start", 0.1f}};
    // Declared outside the loop, so all three lives are handed the same set rather than a fresh
    // one each.
    std::set<std::string> quit_buttons;
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        SoakLife start;
        start.start_scene = starts[i].scene;
        start.frame = starts[i].frame;
        // The ad seeds are 100, 101 and 102. The seed is part of the life, and the app gets it
        // back through --seed below.
        start.ad_seed = 100 + i;
        const SoakLifeResult played =
            play_soak_life(setup, start, {30 + i, 90.0, folder.root / "life"}, quit_buttons);
        const SoakLife& life = played.life;
        const std::string which = "the life from \"" + life.start_scene + "\" in frames of " +
                                  frame_text(life.frame) + " s (" + life.end + ")";
        ASSERT_FALSE(played.failure) << which << ": " << played.failure->detail;
        EXPECT_GT(life.lines.size(), 5u) << which;

        // The life is replayed twice, first in this process and then by the app. Both must end
        // after the same number of frames and in the same scene, which is how a drift between them
        // shows.
        const SoakReplay replay = replay_soak_life(setup, life, folder.root / "replay");
        EXPECT_FALSE(replay.failure) << which;
        EXPECT_EQ(replay.frames, life.frames) << which;
        EXPECT_EQ(replay.scene, life.end_scene) << which;

        const fs::path script = folder.root / "life.txt";
        {
            // The inner block closes the stream, so the whole script is on disk before the app
            // opens it.
            std::ofstream out(script);
            out << soak_replay_header(life) << "\n";
            for (const std::string& line : life.lines)
                out << line << "\n";
        }
        const AppRun app =
            run_app({"play", "--fresh", "--quiet", "--seed", std::to_string(life.ad_seed), "--scene",
                     life.start_scene, "--frame", frame_text(life.frame), "--playthrough", script.string()});
        EXPECT_EQ(app.status, 0) << which << "\n" << app.out;
        // The leading " in " anchors the number: without it, 50 frames would also be found in a
        // report of 150 frames.
        EXPECT_NE(app.out.find(" in " + std::to_string(life.frames) + " frames, ending in \"" +
                               life.end_scene + "\""),
                  std::string::npos)
            << which << ":\n"
            << app.out;
    }
}

// A refused request gives status 2, apart from the 1 of a broken rule, and the reason goes to the
// error stream.
TEST(SoakRun, BadOptionsAndScriptsAreRefusedWithAReason) {
    TempFolder folder;
    std::ostringstream out;
    std::ostringstream err;
    int status = -1;
    SoakOptions options;
    options.content_dir = testing::bundled_content().string();
    options.worlds = 0;
    run_soak(options, out, err, status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find("--worlds must be at least 1"), std::string::npos) << err.str();

    const fs::path not_soak = folder.root / "route.txt";
    // The temporary stream is closed at the end of this statement, so the line is written before
    // the replay reads the file.
    std::ofstream(not_soak) << "click Start\n";
    options.replay_file = not_soak.string();
    EXPECT_EQ(run_soak_replay(options, out, err), 2);
    EXPECT_NE(err.str().find("not a script the soak wrote"), std::string::npos) << err.str();

    struct Duration {
        const char* text;
        double seconds;
    };
    // A bare number counts as seconds; m multiplies by 60 and h by 3600, so 20m is 1200 and 1.5h
    // is 5400.
    for (const Duration& d :
         {Duration{"90", 90.0}, Duration{"90s", 90.0}, Duration{"20m", 1200.0}, Duration{"1.5h", 5400.0}})
        EXPECT_EQ(parse_soak_duration(d.text), d.seconds) << d.text;
    // Refused are an empty text, a unit without a number, a negative length, a spelled-out unit
    // and zero.
    for (const char* bad : {"", "m", "-5m", "10 minutes", "0"})
        EXPECT_FALSE(parse_soak_duration(bad)) << bad;
}

TEST(SoakConsole, DriveForStopsWithoutFailingWhereATimeoutFails) {
    TempFolder folder;
    const SoakSetup setup = setup_for(testing::bundled_content());
    SoakLife life;
    life.start_scene = "DemoGlobalMap";
    life.ad_seed = 1;
    SoakGame game(setup, life, folder.root / "store");
    ASSERT_TRUE(game.started());
    Console& console = game.console();
    ASSERT_TRUE(console.run_line("wait-until active Canvas/Asli --timeout 60").ok);
    ASSERT_TRUE(console.run_line("wait-until inactive Canvas/Countdown --timeout 10").ok);
    // Read after both waits, so their time does not count towards the 1.5 s measured below.
    const double before = console.played_seconds();
    // The harbour is minutes away from the spawn point.
    const CommandResult bounded = console.run_line("drive Harbour/Water --for 1.5");
    EXPECT_TRUE(bounded.ok) << bounded.error;
    // The tolerance leaves room for the drive to end on a frame boundary: one frame of 1/60 s is
    // about 0.017 s.
    EXPECT_NEAR(console.played_seconds() - before, 1.5, 0.02);
    const CommandResult timed = console.run_line("drive Harbour/Water --timeout 1.5");
    EXPECT_FALSE(timed.ok);
    EXPECT_NE(timed.error.find("did not reach \"Harbour/Water\" within 1.5 s"), std::string::npos)
        << timed.error;
    EXPECT_TRUE(console.run_line("drive-course --legs 2 --for 0.5").ok);

    struct Refused {
        const char* line;
        const char* says;
    };
    // These lines are only checked, not run; check_line returns the complaint as text, and an
    // empty text means the line is accepted.
    for (const Refused& r : {Refused{"drive-course --for soon", "--for must be a number of seconds"},
                             Refused{"drive Missions --for 1 --timeout 2", "cannot be used together"}})
        EXPECT_NE(console.check_line(r.line).find(r.says), std::string::npos) << console.check_line(r.line);
    EXPECT_FALSE(game.watch().failure());
}

TEST(SoakFinds, ATapThatLoadsASceneNamesTheButtonItLandedOn) {
    // A tap on the start screen's Start button loads the loading screen; the tap's report must not
    // read the button after the load has removed it with its scene (the first soak with the touch
    // commands crashed in its first two lines there).
    TempFolder folder;
    const SoakSetup setup = setup_for(testing::bundled_content());
    SoakLife life;
    life.start_scene = "start";
    SoakGame game(setup, life, folder.root / "store");
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.console().check_line("tap 640 340"), "");  // Start, just below the middle
    const CommandResult tapped = game.console().run_line("tap 640 340");
    EXPECT_TRUE(tapped.ok) << tapped.error;
    // The new scene is already in place when run_line returns, so the button's scene is gone by
    // the time the report is read.
    EXPECT_EQ(game.world().scene_name(), "loading");
    const std::vector<std::string>& said = game.transcript().lines();
    // Guards the call to back() below, which needs at least one line.
    ASSERT_FALSE(said.empty());
    const std::string& report = said.back();
    EXPECT_NE(report.find("lands on Canvas/Start"), std::string::npos) << report;
    EXPECT_FALSE(game.watch().failure());
}

}  // namespace
}  // namespace hw

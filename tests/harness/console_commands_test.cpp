// The console's commands on a small scene built for the test: a menu canvas, flat ground, the
// bundled hatchback and a few targets. Checks what each command refuses and why, how much the game
// plays for each, clicks, held inputs, conditions, and the autopilot's drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/input/input_service.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "harness/console_commands.h"
#include "harness/transcript.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

#include "console_world.h"

namespace hw {
namespace {

using namespace console_test;

// A refused line and its whole error text, compared exactly; rewording a message or adding a
// command to the listed names means changing the cases here.
struct RefusedCase {
    const char* line;
    const char* error;
};

TEST(ConsoleCommands, RefusedCommandsSayWhyAndPlayNothing) {
    ConsoleWorld t;
    // Nested commands are checked even if their condition would keep them from running: "if scene
    // garage jump" is refused although the scene is "console test". Their errors carry the outer
    // name in front, as in "unless: wait: ...". The unclosed quote has no command name, only its
    // column counted from 1: in say "unclosed the quote is the fifth character. The pointer limits
    // follow a 1280 by 720 screen; the largest pinch spread, 1468, is its diagonal (1468.6) cut to
    // a whole number.
    const std::vector<RefusedCase> cases = {
        {"jump",
         "unknown command \"jump\" (one of help, look, status, map, missions, click, hold, press, release, "
         "wait, wait-until, drive, drive-course, tap, drag, pinch, mouse, mouse-drag, wheel, slide, if, "
         "unless, say, store, records, trial, save, quit)"},
        {"look now", "look: expected no arguments, got \"look now\""},
        {"records now", "records: expected no arguments, got \"records now\""},
        {"trial", "trial: expected COURSE, got \"trial\""},
        {"trial m11s1", "trial: COURSE must be m1s1 .. m10s3 or p1 .. p10, got \"m11s1\""},
        {"help jump", "help: unknown command \"jump\""},
        {"help look click", "help: expected [COMMAND], got \"help look click\""},
        {"click", "click: expected PATH-OR-LABEL, got \"click\""},
        {"click Play now", "click: expected PATH-OR-LABEL, got \"click Play now\""},
        {"hold W", "hold: expected INPUTS SECONDS [VALUE], got \"hold W\""},
        {"hold W 1 1 1", "hold: expected INPUTS SECONDS [VALUE], got \"hold W 1 1 1\""},
        {"hold Hme 1",
         "hold: unknown input \"Hme\" (a key such as W or Space, axis:NAME, button:NAME or mouse:0..2)"},
        {"hold W soon", "hold: SECONDS must be a number from 0 to 3600, got \"soon\""},
        {"hold W -1", "hold: SECONDS must be a number from 0 to 3600, got \"-1\""},
        {"hold W 1 0.5", "hold: VALUE is only for one axis, got \"0.5\""},
        {"hold axis:Vertical 1 2", "hold: VALUE must be a number from -1 to 1, got \"2\""},
        {"hold axis:Vertical 1 nan", "hold: VALUE must be a number from -1 to 1, got \"nan\""},
        {"wait", "wait: expected SECONDS, got \"wait\""},
        {"wait 1s", "wait: SECONDS must be a number from 0 to 3600, got \"1s\""},
        {"wait 1e9", "wait: SECONDS must be a number from 0 to 3600, got \"1e9\""},
        {"hold W+W 1", "hold: \"W\" is named twice in \"W+W\""},
        {"hold W+ 1", "hold: empty input in \"W+\" (join inputs with +, as in W+D)"},
        {"hold W=1 1", "hold: only an axis takes a value, got \"W=1\""},
        {"hold axis:Vertical=2 1",
         "hold: the value of axis:Vertical must be a number from -1 to 1, got \"2\""},
        {"hold W+axis:Vertical 1 0.5", "hold: VALUE is only for one axis, got \"0.5\""},
        {"press", "press: expected INPUTS, got \"press\""},
        {"press Hme",
         "press: unknown input \"Hme\" (a key such as W or Space, axis:NAME, button:NAME or mouse:0..2)"},
        {"release", "release: expected INPUTS|all, got \"release\""},
        {"map 5", "map: RADIUS must be a number of metres from 10 to 2000, got \"5\""},
        {"map 100 200", "map: expected [RADIUS], got \"map 100 200\""},
        {"missions now", "missions: expected no arguments, got \"missions now\""},
        {"status now", "status: expected no arguments, got \"status now\""},
        {"tap 1281 10", "tap: X must be a number of pixels from 0 to 1280, got \"1281\""},
        {"tap 10 -1", "tap: Y must be a number of pixels from 0 to 720, got \"-1\""},
        {"tap 1 2 3", "tap: expected X Y | PATH, got \"tap 1 2 3\""},
        {"drag 0 0 10 10 1 --fingers 6", "drag: --fingers must be a whole number from 1 to 5, got \"6\""},
        {"drag 0 0 10 10 1 --fingers 1.5", "drag: --fingers must be a whole number from 1 to 5, got \"1.5\""},
        {"drag 0 0 10 10 61", "drag: SECONDS must be a number from 0 to 60, got \"61\""},
        {"drag 0 0 10 10", "drag: expected X1 Y1 X2 Y2 SECONDS [--fingers N], got \"drag 0 0 10 10\""},
        {"pinch 640 360 -1 100 1", "pinch: FROM must be a spread in pixels from 0 to 1468, got \"-1\""},
        {"mouse-drag 3 0 0 10 10 1", "mouse-drag: BUTTON must be 0, 1, 2, left, right or middle, got \"3\""},
        {"mouse 640", "mouse: expected X Y, got \"mouse 640\""},
        {"wheel 0", "wheel: NOTCHES must be a number from -100 to 100 other than 0, got \"0\""},
        {"wheel 1000", "wheel: NOTCHES must be a number from -100 to 100 other than 0, got \"1000\""},
        {"slide Canvas", "slide: expected PATH VALUE, got \"slide Canvas\""},
        {"slide Canvas high", "slide: VALUE must be a number, got \"high\""},
        {"wait inf", "wait: SECONDS must be a number from 0 to 3600, got \"inf\""},
        {"wait-until",
         "wait-until: expected a condition (scene NAME, active PATH, inactive PATH, coins-at-least N or "
         "course "
         "open|done)"},
        {"wait-until scene",
         "wait-until: expected a condition (scene NAME, active PATH, inactive PATH, coins-at-least N or "
         "course "
         "open|done)"},
        {"wait-until shown Canvas",
         "wait-until: unknown condition \"shown\" (scene NAME, active PATH, inactive PATH, coins-at-least N "
         "or "
         "course open|done)"},
        {"wait-until course finished", "wait-until: course needs open or done, got \"finished\""},
        {"wait-until coins-at-least lots",
         "wait-until: coins-at-least needs a whole number from -2147483648 to 2147483647, got \"lots\""},
        {"wait-until scene garage --timeout",
         "wait-until: expected CONDITION [--timeout SECONDS], got \"wait-until scene garage --timeout\""},
        {"wait-until scene garage --timeout soon",
         "wait-until: --timeout must be a number of seconds from 0 to 3600, got \"soon\""},
        {"wait-until scene garage --until Canvas",
         "wait-until: expected CONDITION [--timeout SECONDS], got \"wait-until scene garage --until "
         "Canvas\""},
        {"drive", "drive: expected PATH [--timeout SECONDS], got \"drive\""},
        {"drive --timeout 5", "drive: expected PATH [--timeout SECONDS], got \"drive --timeout 5\""},
        {"drive Flag Gate", "drive: expected PATH [--timeout SECONDS], got \"drive Flag Gate\""},
        {"drive-course --until",
         "drive-course: expected [--until PATH] [--legs N] [--timeout SECONDS], got \"drive-course "
         "--until\""},
        {"drive-course --timeout 5 --timeout 6",
         "drive-course: expected [--until PATH] [--legs N] [--timeout SECONDS], got \"drive-course --timeout "
         "5 "
         "--timeout 6\""},
        {"drive-course --legs 0", "drive-course: --legs needs a whole number from 1 to 1000, got \"0\""},
        {"drive-course --legs two", "drive-course: --legs needs a whole number from 1 to 1000, got \"two\""},
        {"if scene garage", "if: expected CONDITION COMMAND ..., got \"if scene garage\""},
        {"if scene garage jump",
         "if: unknown command \"jump\" (one of help, look, status, map, missions, click, hold, press, "
         "release, wait, wait-until, drive, drive-course, tap, drag, pinch, mouse, mouse-drag, wheel, slide, "
         "if, unless, say, store, records, trial, save, quit)"},
        {"unless active Canvas wait soon",
         "unless: wait: SECONDS must be a number from 0 to 3600, got \"soon\""},
        {"unless visible Canvas say hi",
         "unless: unknown condition \"visible\" (scene NAME, active PATH, inactive PATH, coins-at-least N or "
         "course open|done)"},
        {"say", "say: expected TEXT, got \"say\""},
        {"save", "save: expected FILE, got \"save\""},
        {"say \"unclosed", "unclosed quote at column 5"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.line);
        // check_line() must find the same fault with the same words as run(), so a line can be
        // judged without being run. The cases share one world, so a refusal must also leave it fit
        // for the next line.
        EXPECT_EQ(t.console.check_line(c.line), c.error);
        const std::uint64_t frames = t.world.frame_count();
        const CommandResult result = t.run(c.line);
        EXPECT_FALSE(result.ok);
        // A refused line must not end the session either.
        EXPECT_FALSE(result.quit);
        EXPECT_EQ(result.error, c.error);
        // Refusal comes before any play: "hold W 1 1 1" must not hold W for a second and then
        // complain.
        EXPECT_EQ(t.world.frame_count(), frames);
    }
}

// A line and the number of frames it should play, at 60 frames for each second of game time.
struct FramesCase {
    const char* line;
    std::uint64_t frames;
};

TEST(ConsoleCommands, TheGamePlaysOnlyWhileACommandPlays) {
    ConsoleWorld t;
    // Seconds become frames at 60 per second: 0.25 s is 15 and 0.1 s is 6. A click plays one frame
    // so that the game can respond. A condition that already holds costs no frame, and neither
    // does a command skipped by unless.
    const std::vector<FramesCase> cases = {
        {"look", 0},
        {"help", 0},
        {"say nothing moves", 0},
        {"store", 0},
        {"records", 0},
        {"wait 0", 0},
        {"wait 1", 60},
        {"wait 0.25", 15},
        {"hold W 0.5", 30},
        {"click \"Start race\"", 1},
        {"wait-until scene \"console test\"", 0},
        {"wait-until active Canvas/Finish --timeout 0.1", 6},
        {"if scene \"console test\" wait 0.5", 30},
        {"unless scene \"console test\" wait 0.5", 0},
    };
    for (const FramesCase& c : cases) {
        SCOPED_TRACE(c.line);
        // The world is shared by the cases and its frame count runs on, so only the difference
        // belongs to this line.
        const std::uint64_t before = t.world.frame_count();
        // The result is left unchecked on purpose of the table: the wait-until for Canvas/Finish
        // runs out of time and fails, yet must have played its 6 frames.
        t.run(c.line);
        EXPECT_EQ(t.world.frame_count() - before, c.frames);
    }
}

TEST(ConsoleCommands, EchoesEachCommandAndTellsHelpOneLinePerCommand) {
    ConsoleWorld t;
    t.run("  say   \"two  blanks\"  # and a comment");
    // The echo drops the outer blanks and the comment and narrows the gap after the command name,
    // but keeps the quotes and the two blanks inside them. What say prints is marked with "## ".
    EXPECT_EQ(t.said(), (std::vector<std::string>{"> say \"two  blanks\"", "## two  blanks"}));
    t.run("# only a comment");
    // said() hands over the lines added since its last call, so an empty result means that a
    // comment line is not even echoed.
    EXPECT_TRUE(t.said().empty());
    t.run("help");
    const std::vector<std::string> help = t.said();
    // The first line is the echo "> help", hence the one subtracted here and the search from
    // begin() + 1 below.
    ASSERT_EQ(help.size() - 1, Console::help_lines().size());
    for (const char* name :
         {"help",   "look",    "status", "map",        "missions", "click",        "hold",
          "press",  "release", "tap",    "drag",       "pinch",    "mouse",        "mouse-drag",
          "wheel",  "slide",   "wait",   "wait-until", "drive",    "drive-course", "if",
          "unless", "say",     "store",  "records",    "trial",    "save",         "quit"})
        EXPECT_EQ(std::count_if(help.begin() + 1, help.end(),
                                [&](const std::string& line) {
                                    // rfind with position 0 is a starts-with test. The blank after
                                    // the name matters: without it "wait" would also count the
                                    // line of "wait-until", and "mouse" that of "mouse-drag".
                                    return line.rfind("   " + std::string(name) + " ", 0) == 0;
                                }),
                  1)
            << name;
    t.run("help wait");
    const std::vector<std::string> one = t.said();
    // The echo and the one line asked for; "help wait" must not bring in wait-until as well.
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[1].rfind("   wait SECONDS", 0), 0u) << one[1];
}

TEST(ConsoleCommands, TheGuideListsEveryCommandOfTheTableInItsOrder) {
    // Read from the source tree, whose path the build has to supply as HARVELWIND_SOURCE_DIR. A
    // missing guide stops the test at the next line, before an empty list is compared.
    std::ifstream guide(std::string(HARVELWIND_SOURCE_DIR) + "/docs/console.md");
    ASSERT_TRUE(guide) << "docs/console.md";
    std::vector<std::string> listed;
    bool in_commands = false;
    for (std::string line; std::getline(guide, line);) {
        // Each second-level heading sets the state afresh, so tables under other headings are
        // ignored. A "### " heading does not start with "## " and leaves the state as it was.
        if (line.rfind("## ", 0) == 0) in_commands = line == "## Commands";
        // Command rows start with a bar, a blank and a backquote, which passes over the table's
        // heading and separator rows.
        if (!in_commands || line.rfind("| `", 0) != 0) continue;
        // The name starts at index 3, after those three characters, and ends at the first blank or
        // closing backquote: both `wait SECONDS` and `wait` give "wait".
        const std::size_t end = line.find_first_of(" `", 3);
        listed.push_back(line.substr(3, end - 3));
    }
    std::vector<std::string> table;
    for (const ConsoleCommand& command : Console::commands())
        table.emplace_back(command.name);
    // Comparing whole vectors catches a missing, an extra, a repeated or a misplaced row.
    EXPECT_EQ(listed, table) << "docs/console.md's command table must list Console::commands() in order";
}

TEST(ConsoleCommands, LookTellsSceneTimeCoinsPanelsButtonsAndLabels) {
    ConsoleWorld t;
    // Coins and time scale are changed from their starting values first, so the report has to read
    // them from the world.
    t.world.prefs().set_int(progress::kCoinsKey, 250);
    t.world.set_time_scale(0.5f);
    t.run("look");
    // The whole output is compared, so an added line fails too. The hidden Canvas/Finish is left
    // out, while a button that cannot be pressed is listed with a note. The coins label still
    // reads "0" beside 250 stored coins, because look tells the text on the screen and not the
    // value behind it.
    EXPECT_EQ(t.said(), (std::vector<std::string>{
                            "> look",
                            "   scene \"console test\" (build index 0), time scale 0.5, coins 250",
                            "   car Car at (0.0, 0.5, 0.0), heading 0 deg N, 0 km/h",
                            "   mission Course, clock not running, next Course/Start bearing 0 deg N, 25 m",
                            "   panel Canvas",
                            "   panel Canvas/Menu",
                            "   button Canvas/Menu/Start \"Start race\"",
                            "   button Canvas/Menu/Locked \"Locked\" (not interactable)",
                            "   label Canvas/Coins \"0\"",
                        }));
}

// A click target, whether the click should succeed, and the exact error, which is empty on
// success.
struct ClickCase {
    const char* target;
    bool ok;
    const char* error;
};

TEST(ConsoleCommands, ClicksByPathOrLabelOnlyWhatCouldBeClicked) {
    ConsoleWorld t;
    // Counters in the buttons' own listeners show which button was really pressed, which the
    // command's result alone would not tell.
    int started = 0;
    int locked = 0;
    t.button("Canvas/Menu/Start").add_listener([&] { ++started; });
    t.button("Canvas/Menu/Locked").add_listener([&] { ++locked; });
    // One button is reached by its label, by its path and by "Start", which is neither the whole
    // label nor the whole path. The locked button is found but refused, with a different error
    // from a name that matches no button.
    const std::vector<ClickCase> cases = {
        {"\"Start race\"", true, ""},
        {"Canvas/Menu/Start", true, ""},
        {"Locked", false, "click: button \"Locked\" (Canvas/Menu/Locked) is not active and interactable"},
        {"\"Start\"", true, ""},
        {"Nope", false, "click: no button \"Nope\" (look lists the active buttons)"},
    };
    int expected_started = 0;
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.target);
        const CommandResult result = t.run(std::string("click ") + c.target);
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.error, c.error);
        // The count must rise by one for each accepted click and stay put for a refused one, so it
        // ends at 3 after the table.
        if (c.ok) ++expected_started;
        EXPECT_EQ(started, expected_started);
    }
    EXPECT_EQ(locked, 0);

    // A second button with the label "Locked", this one free to be pressed. The click must go to
    // it although the locked button was there first, so the choice among equal labels looks at
    // what can be pressed.
    GameObject& twin = t.world.create_object("Unlocked twin");
    twin.set_parent(t.world.find("Canvas/Menu"));
    twin.add_component<Text>().set_text("Locked");
    int twin_clicks = 0;
    twin.add_component<Button>().add_listener([&] { ++twin_clicks; });
    EXPECT_TRUE(t.run("click Locked").ok);
    EXPECT_EQ(twin_clicks, 1);
    EXPECT_EQ(locked, 0);

    // The covering case needs rectangles: Start gets one here, and the cover, added later under
    // the same parent, is larger than the screen in both directions.
    t.world.find("Canvas/Menu/Start")->add_component<RectTransform>();
    GameObject& cover = t.world.create_object("Cover");
    cover.set_parent(t.world.find("Canvas/Menu"));
    RectTransform& cover_rect = cover.add_component<RectTransform>();
    cover_rect.set_size({4000.0f, 4000.0f});
    int cover_clicks = 0;
    cover.add_component<Button>().add_listener([&] { ++cover_clicks; });
    // Throws away the earlier output, so that the search below sees only what this click says.
    t.said();
    // The command still succeeds: it acts like a finger on the screen, so the button on top
    // receives the press, and the transcript tells where it landed.
    EXPECT_TRUE(t.run("click \"Start race\"").ok);
    EXPECT_EQ(cover_clicks, 1) << "a button drawn over another takes the tap meant for it";
    // Still 3: the covered button must not be pressed as well.
    EXPECT_EQ(started, expected_started);
    const std::vector<std::string> said = t.said();
    EXPECT_NE(std::find(said.begin(), said.end(),
                        "   \"Start race\" is covered by Canvas/Menu/Cover: the click lands there"),
              said.end());
    cover.set_active(false);

    // With its parent hidden the button is not found at all, unlike the locked one, which is found
    // and then refused.
    t.world.find("Canvas/Menu")->set_active(false);
    EXPECT_EQ(t.run("click \"Start race\"").error,
              "click: no button \"Start race\" (look lists the active buttons)");
}

// A hold line and what the probe should read. held points to the probe's flag for a key or button
// and is null for an axis, in which case vertical is compared instead.
struct HoldCase {
    const char* line;
    bool InputProbe::*held;
    float vertical;
};

TEST(ConsoleCommands, HoldKeepsAnInputDownForItsTimeAndThenLetsItGo) {
    ConsoleWorld t;
    // The key name is accepted in lower case, and Space and button:Jump must reach the same flag.
    // An axis without a value is held at 1.
    const std::vector<HoldCase> cases = {
        {"hold W 0.5", &InputProbe::key_w, 0.0f},
        {"hold space 0.5", &InputProbe::jump, 0.0f},
        {"hold button:Jump 0.5", &InputProbe::jump, 0.0f},
        {"hold mouse:1 0.5", &InputProbe::mouse_right, 0.0f},
        {"hold axis:Vertical 0.5 -0.5", nullptr, -0.5f},
        {"hold axis:Vertical 0.5", nullptr, 1.0f},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(t.run(c.line).ok);
        if (c.held) {
            // The probe keeps what it saw in the last frame played, so right after the command it
            // still reads the input as held.
            EXPECT_TRUE(t.probe->*c.held);
        } else {
            EXPECT_FLOAT_EQ(t.probe->vertical, c.vertical);
        }
        // The release reaches the probe only when more frames are played, so a check without this
        // wait would still see the held input. It also leaves the inputs at rest for the next
        // case.
        ASSERT_TRUE(t.run("wait 1").ok);
        EXPECT_FALSE(t.probe->key_w);
        EXPECT_FALSE(t.probe->jump);
        EXPECT_FALSE(t.probe->mouse_right);
        EXPECT_FLOAT_EQ(t.probe->vertical, 0.0f);
    }
    // The first case already held W, so the count starts again; 0.5 s at 60 frames per second must
    // then give exactly 30 frames, with none lost at either end.
    t.probe->frames_with_w = 0;
    t.run("hold W 0.5");
    EXPECT_EQ(t.probe->frames_with_w, 30);
}

TEST(ConsoleCommands, WaitUntilPlaysUntilTheConditionOrFailsAtItsTimeout) {
    ConsoleWorld t;
    // The button leads to another scene, so the wait has a real change to notice.
    t.button("Canvas/Menu/Start").add_listener([&] { t.world.load_scene("console next"); });
    ASSERT_TRUE(t.run("click \"Start race\"").ok);
    EXPECT_TRUE(t.run("wait-until scene \"console next\" --timeout 1").ok);
    EXPECT_EQ(t.world.scene_name(), "console next");

    const std::uint64_t before = t.world.frame_count();
    // Canvas/Finish does not become active here, so the wait plays its whole time, 0.5 s or 30
    // frames, and then fails with the condition, the limit and the current scene in its message.
    const CommandResult late = t.run("wait-until active Canvas/Finish --timeout 0.5");
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.error,
              "wait-until: active Canvas/Finish did not hold within 0.5 s (scene \"console next\")");
    EXPECT_EQ(t.world.frame_count() - before, 30u);

    t.world.prefs().set_int(progress::kCoinsKey, 99);
    EXPECT_FALSE(t.run("wait-until coins-at-least 100 --timeout 0.1").ok);
    // A timeout of 0 can still succeed, because the condition is tested before any frame is
    // played. 99 coins meet a limit of 99 but not one of 100.
    EXPECT_TRUE(t.run("wait-until coins-at-least 99 --timeout 0").ok);
}

// A condition and whether it holds in the test's starting scene with 10 coins.
struct ConditionCase {
    const char* condition;
    bool holds;
};

TEST(ConsoleCommands, IfAndUnlessRunTheirCommandOnlyWhenTheConditionHoldsOrNot) {
    ConsoleWorld t;
    t.world.prefs().set_int(progress::kCoinsKey, 10);
    // An object that does not exist counts as inactive, so "inactive Nowhere/At/All" holds and
    // "active Nowhere" does not; neither is an error. The coin limit includes its own value: 10
    // holds with 10 coins, 11 does not.
    const std::vector<ConditionCase> cases = {
        {"scene \"console test\"", true},
        {"scene garage", false},
        {"active Canvas/Menu", true},
        {"active Canvas/Finish", false},
        {"active Nowhere", false},
        {"inactive Canvas/Finish", true},
        {"inactive Nowhere/At/All", true},
        {"inactive Canvas", false},
        {"coins-at-least 10", true},
        {"coins-at-least 11", false},
        {"coins-at-least -5", true},
        {"course open", true},
        {"course done", false},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.condition);
        t.said();
        // A skipped command is no failure, so the line is ok whichever way the condition goes;
        // only the output tells whether say ran.
        ASSERT_TRUE(t.run(std::string("if ") + c.condition + " say ran").ok);
        std::vector<std::string> said = t.said();
        // The echo also contains "say ran", but only the line printed by say equals "## ran"
        // exactly.
        EXPECT_EQ(std::count(said.begin(), said.end(), "## ran"), c.holds ? 1 : 0);
        ASSERT_TRUE(t.run(std::string("unless ") + c.condition + " say ran").ok);
        said = t.said();
        EXPECT_EQ(std::count(said.begin(), said.end(), "## ran"), c.holds ? 0 : 1);
    }
    // When the inner command fails while running, its error is passed on as it is, without the
    // "if: " that a refused line gets in front.
    const CommandResult inner = t.run("if scene \"console test\" wait-until scene garage --timeout 0.1");
    EXPECT_FALSE(inner.ok);
    EXPECT_EQ(inner.error.rfind("wait-until: scene garage did not hold", 0), 0u) << inner.error;
}

TEST(ConsoleCommands, StoreSaveAndQuit) {
    ConsoleWorld t;
    progress::mark_owned(t.world.prefs(), 1);
    t.run("store");
    const std::vector<std::string> store = t.said();
    ASSERT_GE(store.size(), 5u);
    EXPECT_EQ(store[1], "-- progress store");
    EXPECT_NE(std::find(store.begin(), store.end(), "   owned cars: 1"), store.end());

    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "console_save_test.txt";
    // A file left by an earlier run is removed first, so it cannot stand in for one that save
    // failed to write.
    std::filesystem::remove(file);
    // The path is quoted because a temporary folder's name may contain blanks, which would
    // otherwise split it into several arguments.
    ASSERT_TRUE(t.run("save \"" + file.string() + "\"").ok);
    std::ifstream saved(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(saved, line);)
        lines.push_back(line);
    // The file must hold the transcript as it stands after the command, so save may not add a line
    // once it has written the file.
    EXPECT_EQ(lines, t.transcript.lines());
    std::filesystem::remove(file);
    // Missing folders are not created; the failed write comes back as an error naming the file.
    EXPECT_EQ(t.run("save /no/such/folder/transcript.txt").error,
              "save: cannot write \"/no/such/folder/transcript.txt\"");

    // Quit only reports the wish through the result's quit flag; the caller has to act on it.
    const CommandResult quit = t.run("quit");
    EXPECT_TRUE(quit.ok);
    EXPECT_TRUE(quit.quit);
}

TEST(ConsoleCommands, DriveTakesTheCarToATargetOrUntilItIsSwitchedOff) {
    ConsoleWorld t;
    GameObject* car = t.world.find("Car");
    ASSERT_NE(car, nullptr);
    const CommandResult flag = t.run("drive Flag --timeout 30");
    ASSERT_TRUE(flag.ok) << flag.error;
    const Vector3 at = car->position();
    // Distance over the ground, with height ignored: the flag counts as reached within 4 m of x 0,
    // z 40, so stopping at z 37 on the line would do.
    EXPECT_LE(std::hypot(at.x - 0.0f, at.z - 40.0f), 4.0f);
    const std::vector<std::string> said = t.said();
    ASSERT_FALSE(said.empty());
    // The time at the end of the line depends on the drive, so only its beginning is compared.
    EXPECT_EQ(said.back().rfind("   reached Flag after ", 0), 0u) << said.back();

    const CommandResult gate = t.run("drive Gate --timeout 30");
    ASSERT_TRUE(gate.ok) << gate.error;
    // This target disappears when the car gets there. The drive must take that as arrival and not
    // as a lost target, while a new drive to it is refused because it is no longer active.
    EXPECT_EQ(t.world.find("Gate"), nullptr);
    EXPECT_EQ(t.run("drive Gate").error, "drive: no active object \"Gate\"");

    // From the gate, 0.2 s is only 12 frames of driving, too few to come back to the flag.
    const CommandResult late = t.run("drive Flag --timeout 0.2");
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.error, "drive: did not reach \"Flag\" within 0.2 s");

    // The car pointer must not be used after this. Some frames are played before the commands look
    // for a car again.
    t.world.destroy(car->ref());
    t.run("wait 0.1");
    EXPECT_EQ(t.run("drive Flag").error, "drive: no player car (an active car tagged \"Player\")");
    EXPECT_EQ(t.run("drive-course").error, "drive-course: no player car (an active car tagged \"Player\")");
}

TEST(ConsoleCommands, DriveCourseFollowsTheTriggersInTurnUntilTheFinishShows) {
    ConsoleWorld t;
    const CommandResult course = t.run("drive-course --until Canvas/Finish --timeout 60");
    ASSERT_TRUE(course.ok) << course.error;
    // Shows that the drive ended because the panel appeared, as --until asked.
    EXPECT_NE(t.world.find("Canvas/Finish"), nullptr);
    std::vector<std::string> headings;
    // Keeps only the lines that announce a new target. Comparing them as a list checks the order
    // and that each trigger is announced once.
    for (const std::string& line : t.said())
        if (line.rfind("   heading for ", 0) == 0) headings.push_back(line);
    EXPECT_EQ(headings,
              (std::vector<std::string>{"   heading for Course/Start", "   heading for Course/Checkpoint",
                                        "   heading for Course/Finish"}));
    // The panel is already showing, so the command succeeds without driving, even with no time
    // allowed.
    EXPECT_TRUE(t.run("drive-course --until Canvas/Finish --timeout 0").ok);
}

TEST(ConsoleCommands, DriveCourseWithLegsStopsAfterThatManyTriggers) {
    ConsoleWorld t;
    const CommandResult first = t.run("drive-course --legs 1 --timeout 60");
    ASSERT_TRUE(first.ok) << first.error;
    // One leg means one trigger taken: the start is gone and the checkpoint is still there, so the
    // course remains open.
    EXPECT_EQ(t.world.find("Course/Start"), nullptr);
    EXPECT_NE(t.world.find("Course/Checkpoint"), nullptr);
    EXPECT_TRUE(t.run("if course open say left").ok);
    // A second drive carries on from the triggers that are left; its two legs are the checkpoint
    // and the finish.
    const CommandResult rest = t.run("drive-course --legs 2 --timeout 60");
    ASSERT_TRUE(rest.ok) << rest.error;
    EXPECT_EQ(t.world.find("Course/Finish"), nullptr);
    // Clears the output of both drives, so that the last comparison sees only the lines of "if
    // course done".
    t.said();
    ASSERT_TRUE(t.run("if course done say over").ok);
    EXPECT_EQ(t.said(), (std::vector<std::string>{"> if course done say over", "## over"}));
}

TEST(ConsoleCommands, DriveCourseWithoutUntilEndsWhenNoTriggerIsLeft) {
    ConsoleWorld t;
    const CommandResult course = t.run("drive-course --timeout 60");
    ASSERT_TRUE(course.ok) << course.error;
    // Without --until the drive ends once the last trigger is gone; the finish panel must have
    // been shown along the way.
    EXPECT_EQ(t.world.find("Course/Finish"), nullptr);
    EXPECT_NE(t.world.find("Canvas/Finish"), nullptr);

    // A new world puts the car back at its starting place, 25 m from the first trigger. Covering
    // that in 1 s would take an average of 90 km/h from a standstill, so the time runs out and the
    // error names Course/Start as the last target.
    ConsoleWorld short_of_time;
    const CommandResult late = short_of_time.run("drive-course --timeout 1");
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.error,
              "drive-course: the course was not finished within 1 s (last target \"Course/Start\")");
}

}  // namespace
}  // namespace hw

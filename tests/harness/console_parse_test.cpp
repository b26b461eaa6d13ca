// Splitting console lines into words, joining them back for echoes, and reading the inputs the
// console can hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/command_line_parse.h"
#include "harness/player_actions.h"

namespace hw {
namespace {

// A line with an error yields no words at all, not even those before the open quote. An empty
// `error` means that the line was read.
struct SplitCase {
    const char* line;
    std::vector<std::string> words;
    const char* error;
};

// Outside quotes a # starts a comment even in the middle of a word, so "2#" gives "2". Quoted text
// joins whatever touches it into one word, and empty quotes still make a word. A backslash within
// quotes escapes only a quote or another backslash, so a\b keeps its backslash. The column in an
// error counts from 1 and points at the opening quote: in `say "unclosed` that is the fifth
// character.
TEST(ConsoleLineSplit, WordsQuotesCommentsAndErrors) {
    const std::vector<SplitCase> cases = {
        {"", {}, ""},
        {"   \t  ", {}, ""},
        {"# a comment", {}, ""},
        {"   # indented comment", {}, ""},
        {"look", {"look"}, ""},
        {"  click   Play  ", {"click", "Play"}, ""},
        {"click \"Parking 1\"", {"click", "Parking 1"}, ""},
        {"click \"Parking 1\" # the first level", {"click", "Parking 1"}, ""},
        {"wait 2# no blank before the comment", {"wait", "2"}, ""},
        {"say \"coins # not a comment\"", {"say", "coins # not a comment"}, ""},
        {"say \"\"", {"say", ""}, ""},
        {"say \"she said \\\"go\\\"\"", {"say", "she said \"go\""}, ""},
        {"say \"back\\\\slash\"", {"say", "back\\slash"}, ""},
        {"say \"a\\b\"", {"say", "a\\b"}, ""},
        {"say pre\"quoted part\"post", {"say", "prequoted partpost"}, ""},
        {"hold W 1\r", {"hold", "W", "1"}, ""},
        {"say \"unclosed", {}, "unclosed quote at column 5"},
        {"click \"Parking 1", {}, "unclosed quote at column 7"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine parsed = parse_command_line(c.line);
        EXPECT_EQ(parsed.words, c.words);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// The echo of a command must be usable as input again, so joining has to quote or escape whatever
// splitting would treat specially: blanks, #, quotes, backslashes and empty words.
TEST(ConsoleLineSplit, JoinedWordsSplitBackToTheSameWords) {
    const std::vector<std::vector<std::string>> cases = {
        {"look"},
        {"click", "Parking 1"},
        {"say", ""},
        {"say", "a # b"},
        {"say", "quote \" inside"},
        {"say", "back\\slash"},
        {"wait-until", "scene", "maine menu", "--timeout", "5"},
    };
    for (const auto& words : cases) {
        const std::string line = join_command_line(words);
        SCOPED_TRACE(line);
        // Only the round trip is checked for these words, which leaves the exact way of quoting
        // open. The two lines after the loop fix it for the common cases: quotes appear where a
        // blank needs them and not around a plain word.
        EXPECT_EQ(parse_command_line(line).words, words);
    }
    EXPECT_EQ(join_command_line({"click", "Play"}), "click Play");
    EXPECT_EQ(join_command_line({"click", "Parking 1"}), "click \"Parking 1\"");
}

// For a refused row only `text`, `ok` and `error` count; the other columns are fillers that are
// never compared.
struct InputCase {
    const char* text;
    bool ok;
    HeldInput::Kind kind;
    KeyCode key;
    const char* name;
    int mouse_button;
    const char* error;
};

// Key names ignore case, so "w" is W, but axis names do not: "axis:vertical" is refused. "None" is
// refused too, although the key code exists. After "mouse:" the whole rest must be a valid button,
// so "1x" fails. An unknown prefix such as "pad:" is read as a key name and gets the general
// message.
TEST(ConsoleHeldInput, KeysAxesButtonsAndMouseButtons) {
    const InputSettings settings = InputSettings::defaults();
    const std::vector<InputCase> cases = {
        {"W", true, HeldInput::Kind::kKey, KeyCode::kW, "", 0, ""},
        {"w", true, HeldInput::Kind::kKey, KeyCode::kW, "", 0, ""},
        {"space", true, HeldInput::Kind::kKey, KeyCode::kSpace, "", 0, ""},
        {"LeftShift", true, HeldInput::Kind::kKey, KeyCode::kLeftShift, "", 0, ""},
        {"axis:Vertical", true, HeldInput::Kind::kAxis, KeyCode::kNone, "Vertical", 0, ""},
        {"button:Jump", true, HeldInput::Kind::kButton, KeyCode::kNone, "Jump", 0, ""},
        {"mouse:0", true, HeldInput::Kind::kMouse, KeyCode::kNone, "", 0, ""},
        {"mouse:2", true, HeldInput::Kind::kMouse, KeyCode::kNone, "", 2, ""},
        {"None", false, HeldInput::Kind::kKey, KeyCode::kNone, "", 0,
         "unknown input \"None\" (a key such as W or Space, axis:NAME, button:NAME or mouse:0..2)"},
        {"Hme", false, HeldInput::Kind::kKey, KeyCode::kNone, "", 0,
         "unknown input \"Hme\" (a key such as W or Space, axis:NAME, button:NAME or mouse:0..2)"},
        {"axis:vertical", false, HeldInput::Kind::kAxis, KeyCode::kNone, "", 0,
         "unknown axis \"vertical\" (one of Horizontal, Vertical, Mouse X, Mouse Y, Mouse ScrollWheel, Look "
         "X, Look Y)"},
        {"button:Brake", false, HeldInput::Kind::kButton, KeyCode::kNone, "", 0,
         "unknown button \"Brake\" (one of Jump, Fire1, Fire2, Fire3, Submit, Cancel, Reset)"},
        {"mouse:3", false, HeldInput::Kind::kMouse, KeyCode::kNone, "", 0,
         "unknown mouse button \"3\" (0 left, 1 right, 2 middle)"},
        {"mouse:", false, HeldInput::Kind::kMouse, KeyCode::kNone, "", 0,
         "unknown mouse button \"\" (0 left, 1 right, 2 middle)"},
        {"mouse:1x", false, HeldInput::Kind::kMouse, KeyCode::kNone, "", 0,
         "unknown mouse button \"1x\" (0 left, 1 right, 2 middle)"},
        {"pad:0", false, HeldInput::Kind::kKey, KeyCode::kNone, "", 0,
         "unknown input \"pad:0\" (a key such as W or Space, axis:NAME, button:NAME or mouse:0..2)"},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<HeldInput> held = parse_held_input(c.text, settings, error);
        ASSERT_EQ(held.has_value(), c.ok);
        // This is checked for accepted inputs too: they must leave the error text empty.
        EXPECT_EQ(error, c.error);
        // A refused input has no value to look into, so its row ends here.
        if (!held) continue;
        EXPECT_EQ(held->kind, c.kind);
        EXPECT_EQ(held->key, c.key);
        EXPECT_EQ(held->name, c.name);
        EXPECT_EQ(held->mouse_button, c.mouse_button);
    }
}

}  // namespace
}  // namespace hw

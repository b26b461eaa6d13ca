// Keys, mouse buttons and named buttons: held, down and up flags, one snapshot per frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input_timeline.h"
#include "input_test_support.h"

namespace hw {
namespace {

using testing::InputWorld;

/// Notes in each fixed step and update how the R key reads: "<frame> <hook>[ down][ held][ up]".
class KeyProbe final : public Script {
public:
    // Not owned. It must be set before the first frame, since note writes through it without a
    // null check.
    std::vector<std::string>* journal = nullptr;

    void fixed_update() { note("fixed"); }
    void update() { note("update"); }
    // Flags that are off add nothing, and those that are on follow in a fixed order, so an entry
    // can be compared as plain text: "1 update down held" or, with no flag set, "4 update".
    void note(const char* hook) {
        const Input& in = input(world());
        journal->push_back(std::to_string(world().frame_count()) + " " + hook +
                           (in.get_key_down(KeyCode::kR) ? " down" : "") +
                           (in.get_key(KeyCode::kR) ? " held" : "") +
                           (in.get_key_up(KeyCode::kR) ? " up" : ""));
    }
};

// Each frame of 0.06 s runs three fixed steps before its update, and all four must read the same
// flags. If the down flag were cleared after the first step, the later steps and the update would
// miss the press. Timeline frames count from 0 and the world's from 1, so the release at frame 2
// shows up in the entries that begin with 3.
TEST(InputFrame, PressedThisFrameHoldsForEveryFixedStepOfTheFrameOnly) {
    InputWorld w;
    std::vector<std::string> journal;
    w.t.world.create_object("Probe").add_script<KeyProbe>().journal = &journal;
    InputTimelineResult timeline = parse_input_timeline(R"({"events": [
        {"frame": 0, "type": "key_down", "key": "R"},
        {"frame": 2, "type": "key_up", "key": "R"}]})",
                                                        "r.json");
    // A failed parse ends the test here, since the journal would then say nothing about the flags.
    ASSERT_TRUE(timeline.ok()) << timeline.errors.front();
    w.input.play(timeline.timeline);
    for (int i = 0; i < 4; ++i)
        w.frame(0.06f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"1 fixed down held", "1 fixed down held", "1 fixed down held",
                                        "1 update down held", "2 fixed held", "2 fixed held", "2 fixed held",
                                        "2 update held", "3 fixed up", "3 fixed up", "3 fixed up",
                                        "3 update up", "4 fixed", "4 fixed", "4 fixed", "4 update"}));
}

TEST(InputFrame, ChangesWaitForTheNextSnapshot) {
    InputWorld w;
    // One frame runs first, so the press falls between two snapshots of a running world and not
    // before the first one.
    w.frame();
    w.input.press_key(KeyCode::kSpace);
    EXPECT_FALSE(w.input.get_key(KeyCode::kSpace)) << "queued, not yet seen";
    w.frame();
    EXPECT_TRUE(w.input.get_key(KeyCode::kSpace));
    EXPECT_TRUE(w.input.get_key_down(KeyCode::kSpace));
}

/// One frame of a button case: the changes queued before it and the expected "held down up" flags.
struct ButtonFrame {
    std::vector<InputChange> changes;
    // Three words in the order held, down, up, with a dash for a flag that is off: "- down up" is
    // a tap within one frame.
    std::string flags;
};

struct ButtonCase {
    const char* name;
    std::string read;  // a key ("key:<code>"), a mouse button ("mouse:<n>") or a named button
    std::vector<ButtonFrame> frames;
};

/// Shows the case by its name in test listings (never its bytes).
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

// The prefix of read picks the kind of input and the rest is its number, so "key:119" asks for key
// code 119 and "mouse:2" for button 2. Text without either prefix is passed on whole as a button
// name. A prefix followed by no number makes std::stoi throw, which fails the test.
std::string flags_of(const Input& in, const std::string& read) {
    bool held = false, down = false, up = false;
    if (read.rfind("key:", 0) == 0) {
        const auto key = static_cast<KeyCode>(std::stoi(read.substr(4)));
        held = in.get_key(key), down = in.get_key_down(key), up = in.get_key_up(key);
    } else if (read.rfind("mouse:", 0) == 0) {
        const int button = std::stoi(read.substr(6));
        held = in.get_mouse_button(button), down = in.get_mouse_button_down(button),
        up = in.get_mouse_button_up(button);
    } else {
        held = in.get_button(read), down = in.get_button_down(read), up = in.get_button_up(read);
    }
    return std::string(held ? "held" : "-") + " " + (down ? "down" : "-") + " " + (up ? "up" : "-");
}

const auto kCtrl = InputChange::key_down(KeyCode::kLeftControl);
const auto kCtrlUp = InputChange::key_up(KeyCode::kLeftControl);

// The rows differ in what they press and read but share one loop, so a new button rule needs a new
// row and no new test body.
class InputButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(InputButtons, FlagsFrameByFrame) {
    InputWorld w;
    const ButtonCase& c = GetParam();
    // The failure message counts frames from 0, matching the position in the row's list and not
    // the world's frame count.
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        for (const InputChange& change : c.frames[i].changes)
            w.input.queue(change);
        w.frame();
        EXPECT_EQ(flags_of(w.input, c.read), c.frames[i].flags) << "frame " << i;
    }
    // Checked after the last frame, so a misspelled button name in a row fails here even where its
    // flags happen to be right.
    EXPECT_TRUE(w.t.log->texts(LogLevel::kWarning).empty());
}

// Compare two rows. Pressing Home again while it is held gives no new down, but pressing left
// Control while the mouse button already holds Fire1 does, because a different input of the button
// went down. Fire1 then reads up only in the fourth frame, when Control, the last of the two, is
// let go.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputButtons,
    ::testing::Values(
        ButtonCase{"KeyHeldThenReleased",
                   "key:119",
                   {{{InputChange::key_down(KeyCode::kW)}, "held down -"},
                    {{}, "held - -"},
                    {{InputChange::key_up(KeyCode::kW)}, "- - up"},
                    {{}, "- - -"}}},
        ButtonCase{"TapWithinOneFrameIsDownAndUpNotHeld",
                   "key:119",
                   {{{InputChange::key_down(KeyCode::kW), InputChange::key_up(KeyCode::kW)}, "- down up"},
                    {{}, "- - -"}}},
        ButtonCase{"SecondPressWhileHeldIsNoNewDown",
                   "key:278",
                   {{{InputChange::key_down(KeyCode::kHome)}, "held down -"},
                    {{InputChange::key_down(KeyCode::kHome)}, "held - -"}}},
        ButtonCase{"MouseButtonMiddle",
                   "mouse:2",
                   {{{InputChange::mouse_button_down(2)}, "held down -"},
                    {{}, "held - -"},
                    {{InputChange::mouse_button_up(2)}, "- - up"}}},
        ButtonCase{"JumpFollowsSpace",
                   "Jump",
                   {{{InputChange::key_down(KeyCode::kSpace)}, "held down -"},
                    {{}, "held - -"},
                    {{InputChange::key_up(KeyCode::kSpace)}, "- - up"}}},
        ButtonCase{"ButtonPressedByName",
                   "Jump",
                   {{{InputChange::button_down("Jump")}, "held down -"},
                    {{InputChange::button_up("Jump")}, "- - up"}}},
        ButtonCase{"ButtonIsUpOnlyWhenNoInputOfItIsHeld",
                   "Fire1",
                   {{{InputChange::mouse_button_down(0)}, "held down -"},
                    {{kCtrl}, "held down -"},
                    {{InputChange::mouse_button_up(0)}, "held - -"},
                    {{kCtrlUp}, "- - up"}}},
        ButtonCase{"OtherKeysLeaveTheButtonAlone",
                   "Jump",
                   {{{InputChange::key_down(KeyCode::kW), InputChange::mouse_button_down(0)}, "- - -"}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

/// A bad read and the one warning it gives, however often it is repeated.
struct BadRead {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each carries
    // its own expectation, because axes read as 0 and buttons as false.
    void (*read)(const Input&);
    const char* warning;
};

/// Shows the case by its name in test listings (never its bytes).
void PrintTo(const BadRead& c, std::ostream* out) {
    *out << c.name;
}

class InputBadReads : public ::testing::TestWithParam<BadRead> {};

// The same bad read is made in two different frames, so a warning that was held back for one frame
// only would show up twice.
TEST_P(InputBadReads, ReadsAsNothingAndWarnsOnce) {
    InputWorld w;
    // Space and mouse button 0 are held so that a wrong lookup has something to find. If button
    // names ignored case, "jump" would follow Space and read as down.
    w.input.press_key(KeyCode::kSpace);
    w.input.press_mouse_button(0);
    w.frame();
    GetParam().read(w.input);
    w.frame();
    GetParam().read(w.input);
    // The whole list of warnings is compared, so a repeated or an additional one fails the test as
    // surely as a missing one.
    EXPECT_EQ(w.t.log->texts(LogLevel::kWarning), std::vector<std::string>{GetParam().warning});
}

// The ranges are tested on both sides: 600 lies above the last key code and -1 below the first,
// and 3 is the first number past the mouse buttons. The warning quotes the offending name or
// number as it was given.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputBadReads,
    ::testing::Values(
        BadRead{"UnknownAxis", [](const Input& in) { EXPECT_EQ(in.get_axis("Horizonal"), 0.0f); },
                "Input: no axis named \"Horizonal\""},
        BadRead{"UnknownButton", [](const Input& in) { EXPECT_FALSE(in.get_button_down("jump")); },
                "Input: no button named \"jump\""},
        BadRead{"KeyCodeOutOfRange",
                [](const Input& in) { EXPECT_FALSE(in.get_key(static_cast<KeyCode>(600))); },
                "Input: key code 600 is outside 0..511"},
        BadRead{"NegativeKeyCode",
                [](const Input& in) { EXPECT_FALSE(in.get_key_down(static_cast<KeyCode>(-1))); },
                "Input: key code -1 is outside 0..511"},
        BadRead{"MouseButtonThree", [](const Input& in) { EXPECT_FALSE(in.get_mouse_button(3)); },
                "Input: no mouse button 3 (buttons are 0, 1 and 2)"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Five bad changes of different kinds go into the queue ahead of a good one. Their warnings must
// come out in queue order, and none may stop the changes behind it.
TEST(InputFrame, BadChangesAreSkippedWithAWarning) {
    InputWorld w;
    w.input.press_button("Jmup");
    w.input.set_axis("Sideways", 1.0f);
    // 511 is the last key code, so 512 is the smallest one that is too large.
    w.input.queue(InputChange::key_down(static_cast<KeyCode>(512)));
    w.input.press_mouse_button(-1);
    w.input.move_mouse({std::nanf(""), 0.0f});
    w.input.press_key(KeyCode::kE);
    w.frame();
    EXPECT_EQ(
        w.t.log->texts(LogLevel::kWarning),
        (std::vector<std::string>{"Input: no button named \"Jmup\"", "Input: no axis named \"Sideways\"",
                                  "Input: key code 512 is outside 0..511",
                                  "Input: no mouse button -1 (buttons are 0, 1 and 2)",
                                  "Input: pointer motion is not finite"}));
    EXPECT_TRUE(w.input.get_key_down(KeyCode::kE)) << "the good change after them still applies";
    // The pointer is still at the centre. Had the NaN been added to the position, x would be NaN
    // and would stay so through every later motion.
    EXPECT_EQ(w.input.mouse_position(), (Vector2{640.0f, 360.0f}));
}

TEST(InputFrame, ScriptsReachTheServiceThroughTheWorld) {
    InputWorld w;
    // The cast brings both pointers to the same type, so the check compares the identity of the
    // object and not just equal contents.
    EXPECT_EQ(&input(w.t.world), static_cast<Input*>(&w.input));
    // InputWorld has already installed the service, which makes this the second call for that
    // world. It has to return the first service, or references held by scripts would no longer
    // match the one in use.
    EXPECT_EQ(&install_input(w.t.world), &w.input) << "a second install keeps the first service";
    EXPECT_EQ(w.t.log->texts(LogLevel::kWarning),
              std::vector<std::string>{"install_input: the world already has an input service; keeping it"});
    // A world without install_input has no service to hand out. The lookup throws, so a forgotten
    // install shows at the first use.
    testing::TestWorld bare;
    EXPECT_THROW(input(bare.world), std::runtime_error);
}

}  // namespace
}  // namespace hw

// The console's hands on the test world: several inputs at once, inputs held across commands,
// touches, the mouse, the wheel and sliders, as the game's input reads them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_world.h"
#include "harness/held_inputs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace hw {
namespace {

using namespace console_test;

// An empty `written` list marks a refused chord, so a row cannot expect an accepted chord that has
// no inputs.
struct ChordCase {
    const char* text;
    std::vector<std::string> written;  ///< how each input is written back; empty: refused
};

// Duplicates are judged by the input itself, not by its spelling or value: "W+w" names one key
// twice, and "axis:Vertical=1+axis:Vertical=-1" names one axis twice, so both are refused. An axis
// without a value is written back with 1, while 1.5, an empty value and a value on a key are
// errors.
TEST(ConsoleHands, ChordsNameEachInputOnceWithAxisValuesInRange) {
    const InputSettings settings = InputSettings::defaults();
    const std::vector<ChordCase> cases = {
        {"W", {"W"}},
        {"W+D", {"W", "D"}},
        {"axis:Vertical=1+axis:Horizontal=-0.5", {"axis:Vertical=1", "axis:Horizontal=-0.5"}},
        {"axis:Vertical", {"axis:Vertical=1"}},
        {"space+mouse:1+button:Jump", {"space", "mouse:1", "button:Jump"}},
        {"W+w", {}},
        {"W++D", {}},
        {"+W", {}},
        {"axis:Vertical=1.5", {}},
        {"axis:Vertical=", {}},
        {"W=1", {}},
        {"axis:Vertical=1+axis:Vertical=-1", {}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<std::vector<ChordInput>> chord = parse_chord(c.text, settings, error);
        if (c.written.empty()) {
            EXPECT_FALSE(chord);
            EXPECT_FALSE(error.empty());
            continue;
        }
        // This ends the whole test rather than one check, because the loop below dereferences the
        // optional.
        ASSERT_TRUE(chord) << error;
        std::vector<std::string> written;
        for (const ChordInput& input : *chord)
            written.push_back(input.text);
        EXPECT_EQ(written, c.written);
    }
}

// Half a second makes 30 frames, so a command's seconds are played at 60 frames a second. The
// other frame counts in these tests rest on the same rate.
TEST(ConsoleHands, HoldPressesEveryInputOfTheChordAtOnceThenLetsGo) {
    ConsoleWorld t;
    ASSERT_TRUE(t.run("hold W+D 0.5").ok);
    EXPECT_EQ(t.probe->frames_with_w_and_d, 30);
    // The probe still shows the held values right after a hold, as the axis checks below rely on,
    // so a release can only be seen after some more frames.
    t.run("wait 0.1");
    EXPECT_FALSE(t.probe->key_w);
    EXPECT_FALSE(t.probe->key_d);
    ASSERT_TRUE(t.run("hold axis:Vertical=1+axis:Horizontal=-0.5 0.2").ok);
    EXPECT_FLOAT_EQ(t.probe->vertical, 1.0f);
    EXPECT_FLOAT_EQ(t.probe->horizontal, -0.5f);
}

// A press and a hold act as two layers. A key is down while either one has it; for an axis the
// hold's value replaces the pressed one instead of adding to it, so 0.5 pressed and -1 held reads
// -1, not -0.5.
TEST(ConsoleHands, PressedInputsStayHeldAcrossCommandsAndComposeWithHolds) {
    ConsoleWorld t;
    ASSERT_TRUE(t.run("press W").ok);
    t.run("wait 0.5");
    EXPECT_TRUE(t.probe->key_w);
    ASSERT_TRUE(t.run("hold W+D 0.25").ok);
    t.run("wait 0.1");
    EXPECT_TRUE(t.probe->key_w) << "the hold ends, but W is still pressed";
    EXPECT_FALSE(t.probe->key_d);

    ASSERT_TRUE(t.run("press axis:Horizontal=0.5").ok);
    ASSERT_TRUE(t.run("hold axis:Horizontal=-1 0.2").ok);
    EXPECT_FLOAT_EQ(t.probe->horizontal, -1.0f);
    t.run("wait 0.1");
    EXPECT_FLOAT_EQ(t.probe->horizontal, 0.5f) << "the pressed value comes back after the hold";
    t.said();
    t.run("look");
    const std::vector<std::string> look = t.said();
    EXPECT_NE(std::find(look.begin(), look.end(), "   holding W, axis:Horizontal=0.5"), look.end());

    // D was only part of the hold that has ended, so there is no press to release, and the error
    // lists what is still pressed.
    const CommandResult not_held = t.run("release D");
    EXPECT_FALSE(not_held.ok);
    EXPECT_EQ(not_held.error, "release: not pressed: D (holding W, axis:Horizontal=0.5)");
    ASSERT_TRUE(t.run("release W").ok);
    t.run("wait 0.1");
    EXPECT_FALSE(t.probe->key_w);
    // W was released above, so the axis is the one press left for "all" to let go.
    ASSERT_TRUE(t.run("release all").ok);
    t.run("wait 1");
    EXPECT_FLOAT_EQ(t.probe->horizontal, 0.0f);
}

TEST(ConsoleHands, TheAutopilotGivesBackWhatThePlayerHoldsWhenItEnds) {
    ConsoleWorld t;
    ASSERT_TRUE(t.run("press mouse:1").ok);
    ASSERT_TRUE(t.run("drive Flag --timeout 30").ok);
    t.run("wait 0.1");
    EXPECT_TRUE(t.probe->mouse_right);
    // The second round repeats the check with an axis, whose exact value must come back and not
    // just its pressed state. The mouse button from the first round stays pressed meanwhile.
    ASSERT_TRUE(t.run("press axis:Vertical=-0.25").ok);
    ASSERT_TRUE(t.run("drive Gate --timeout 30").ok);
    t.run("wait 0.1");
    EXPECT_FLOAT_EQ(t.probe->vertical, -0.25f);
}

TEST(ConsoleHands, ATapOnAButtonClicksItAndATapOnNothingSaysSo) {
    ConsoleWorld t;
    int started = 0;
    t.button("Canvas/Menu/Start").add_listener([&] { ++started; });
    ASSERT_TRUE(t.run("tap Canvas/Menu/Start").ok);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(t.probe->most_touches, 1);
    EXPECT_EQ(t.probe->touch_ends, 1);
    // The second tap goes by pixel: 5 pixels in from the corner of the button's own screen
    // rectangle, so it hits wherever the layout puts the button, as long as that is larger than 5
    // pixels each way.
    const ScreenRect area = t.world.find("Canvas/Menu/Start")->get_component<RectTransform>()->screen_rect();
    ASSERT_TRUE(t.run("tap " + std::to_string(area.x + 5.0f) + " " + std::to_string(area.y + 5.0f)).ok);
    EXPECT_EQ(started, 2);
    t.said();
    // A tap on an empty spot is still a successful command that only reports what it met, whereas
    // a path that leads to no active object fails.
    ASSERT_TRUE(t.run("tap 1200 700").ok);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(t.said().back(), "   tap at (1200, 700): no button there");
    const CommandResult missing = t.run("tap Canvas/Nothing");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "tap: no active object \"Canvas/Nothing\"");
}

TEST(ConsoleHands, DragsAndPinchesMoveTheirFingersFrameByFrame) {
    ConsoleWorld t;
    ASSERT_TRUE(t.run("drag 100 100 300 100 0.5 --fingers 3").ok);
    EXPECT_EQ(t.probe->most_touches, 3);
    EXPECT_EQ(t.probe->frames_touch_moved, 30);
    // The count goes up once for this gesture, not once per finger: three lifted fingers give 1,
    // and the pinch below brings it to 2.
    EXPECT_EQ(t.probe->touch_ends, 1);
    ASSERT_TRUE(t.run("pinch 640 360 100 300 0.5").ok);
    // The pinch goes from a spread of 100 to 300, so the last spread the probe saw is the second
    // distance.
    EXPECT_FLOAT_EQ(t.probe->spread, 300.0f);
    EXPECT_EQ(t.probe->touch_ends, 2);
}

TEST(ConsoleHands, TheMouseMovesWithItsButtonHeldAndTheWheelTurns) {
    ConsoleWorld t;
    ASSERT_TRUE(t.run("mouse 200 300").ok);
    EXPECT_FLOAT_EQ(t.probe->mouse_position.x, 200.0f);
    EXPECT_FLOAT_EQ(t.probe->mouse_position.y, 300.0f);
    ASSERT_TRUE(t.run("mouse-drag left 200 300 400 300 0.5").ok);
    // Half a second gives 30 moving frames, and the frame in which the button goes down at the
    // start point adds one.
    EXPECT_EQ(t.probe->frames_mouse_left, 31) << "down from the first frame to the last move";
    // The drag begins where the previous command left the pointer, so only its own 400 - 200 = 200
    // pixels count, which makes 20.
    EXPECT_NEAR(t.probe->mouse_x_total, 200.0f * 0.1f, 1e-3f) << "200 pixels at 0.1 per pixel";
    EXPECT_FLOAT_EQ(t.probe->mouse_position.x, 400.0f);
    t.run("wait 0.1");
    // The first wait lets the release reach the probe. The count is taken after it, so that any
    // growth during the second wait would mean the button is still down.
    const int frames = t.probe->frames_mouse_left;
    t.run("wait 0.1");
    EXPECT_EQ(t.probe->frames_mouse_left, frames) << "the button is let go";
    ASSERT_TRUE(t.run("wheel -3").ok);
    // The wheel is scaled by 0.1 as well: -3 gives -0.3.
    EXPECT_NEAR(t.probe->scroll_total, -0.3f, 1e-5f);
}

TEST(ConsoleHands, SlidersTakeValuesInsideTheirRangeOnly) {
    ConsoleWorld t;
    const Slider& volume = *t.world.find("Canvas/Volume")->get_component<Slider>();
    ASSERT_TRUE(t.run("slide Canvas/Volume 1.5").ok);
    EXPECT_FLOAT_EQ(volume.value(), 1.5f);
    EXPECT_EQ(t.said().back(), "   slider Canvas/Volume 1 -> 1.5");
    // A value beyond the range is refused, not clamped: the slider must stay at 1.5 and not move
    // to its upper end, 2.
    const CommandResult high = t.run("slide Canvas/Volume 3");
    EXPECT_FALSE(high.ok);
    EXPECT_EQ(high.error, "slide: VALUE must be from 0 to 2 for Canvas/Volume, got \"3\"");
    EXPECT_FLOAT_EQ(volume.value(), 1.5f);
    const CommandResult none = t.run("slide Canvas/Coins 1");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "slide: no active slider \"Canvas/Coins\"");
}

}  // namespace
}  // namespace hw

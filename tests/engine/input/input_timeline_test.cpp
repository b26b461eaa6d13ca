// Input timelines: when their events apply, and the messages for bad files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_timeline.h"
#include "input_test_support.h"

namespace hw {
namespace {

using testing::InputWorld;

// A helper that returns a value cannot use ASSERT, which returns from a void function. A parse
// error is therefore recorded as a failure and the test runs on with whatever timeline the result
// holds.
InputTimeline parsed(const std::string& text) {
    InputTimelineResult result = parse_input_timeline(text, "t.json");
    EXPECT_TRUE(result.ok()) << (result.errors.empty() ? "" : result.errors.front());
    return result.timeline;
}

/// Frames (counted from 1) in which W read as down, over `frames` frames of `dt`.
std::vector<int> frames_with_w_down(InputWorld& w, int frames, float dt) {
    std::vector<int> found;
    for (int frame = 1; frame <= frames; ++frame) {
        w.frame(dt);
        // The down flag is set just in the frame of the press, so a key that stays held adds one
        // entry and the list shows exactly when the event applied.
        if (w.input.get_key_down(KeyCode::kW)) found.push_back(frame);
    }
    return found;
}

struct DueCase {
    const char* name;
    // A piece of JSON that is pasted into the event, such as "at": 0.1 or "frame": 4, so one row
    // type covers both ways of giving a time.
    const char* event_time;  // the "at" or "frame" part of the event
    float dt;
    float time_scale;
    // Counted from 1, while a "frame" in the event counts from 0: event frame 4 is expected here
    // as 5.
    std::vector<int> frames;
};

/// Shows the case by its name in test listings (never its bytes).
void PrintTo(const DueCase& c, std::ostream* out) {
    *out << c.name;
}

class InputTimelineDue : public ::testing::TestWithParam<DueCase> {};

// With frames of 0.02 s, an event at 0.09 s is not due at 0.08 s, the start of the fifth frame,
// but is at 0.10 s, so it applies in the sixth. An event at exactly 0.1 s lands in that same
// frame. Events are never applied early, only at the first frame start that has reached their
// time.
TEST_P(InputTimelineDue, EventAppliesInTheFirstFrameThatReachesIt) {
    const DueCase& c = GetParam();
    InputWorld w;
    // The row with scale 0 stops game time altogether, so its event can come due only if the
    // timeline counts real time.
    w.t.world.set_time_scale(c.time_scale);
    w.input.play(
        parsed(std::string(R"({"events": [{)") + c.event_time + R"(, "type": "key_down", "key": "W"}]})"));
    // Twelve frames run well past the latest expected one, so an event that was applied a second
    // time would add another entry.
    EXPECT_EQ(frames_with_w_down(w, 12, c.dt), c.frames);
    EXPECT_TRUE(w.input.timeline_finished());
}

// The first frame after play is frame 0 at 0 s; frame k is at k * dt.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputTimelineDue,
    ::testing::Values(DueCase{"AtZero", R"("at": 0)", 0.02f, 1.0f, {1}},
                      DueCase{"AtTenthOfASecond", R"("at": 0.1)", 0.02f, 1.0f, {6}},
                      DueCase{"BetweenFrames", R"("at": 0.09)", 0.02f, 1.0f, {6}},
                      DueCase{"CountsRealTimeNotGameTime", R"("at": 0.1)", 0.02f, 0.0f, {6}},
                      DueCase{"SlowFrames", R"("at": 0.5)", 0.1f, 1.0f, {6}},
                      DueCase{"FrameNumber", R"("frame": 4)", 0.02f, 1.0f, {5}},
                      DueCase{"FrameNumberIgnoresFrameLength", R"("frame": 4)", 0.3f, 1.0f, {5}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Both keys get a down and an up in the same frame, in opposite orders. Sorting or merging events
// of one frame would make the two keys end alike, but W must end released and S held.
TEST(InputTimeline, EventsDueTogetherApplyInFileOrder) {
    InputWorld w;
    w.input.play(parsed(R"({"events": [
        {"frame": 0, "type": "key_down", "key": "W"}, {"frame": 0, "type": "key_up", "key": "W"},
        {"frame": 0, "type": "key_up", "key": "S"}, {"frame": 0, "type": "key_down", "key": "S"}]})"));
    w.frame();
    EXPECT_TRUE(w.input.get_key_down(KeyCode::kW));
    EXPECT_FALSE(w.input.get_key(KeyCode::kW)) << "down then up: a tap";
    EXPECT_TRUE(w.input.get_key(KeyCode::kS)) << "up (nothing to let go) then down: held";
}

// The release comes first in the list and is due last. Frames last 0.02 s, so the press at 0.02 s
// applies in the second frame and the release at frame 3 in the fourth. The two kinds of time are
// mixed on purpose: the order must follow when events come due, not where they stand.
TEST(InputTimeline, LaterEventListedFirstStillWaitsForItsFrame) {
    InputWorld w;
    w.input.play(parsed(R"({"events": [
        {"frame": 3, "type": "key_up", "key": "W"}, {"at": 0.02, "type": "key_down", "key": "W"}]})"));
    std::vector<bool> held;
    for (int i = 0; i < 5; ++i) {
        w.frame();
        held.push_back(w.input.get_key(KeyCode::kW));
    }
    EXPECT_EQ(held, (std::vector<bool>{false, true, true, false, false}));
}

TEST(InputTimeline, DrivesEveryKindOfInput) {
    InputWorld w;
    // The text holds both line and block comments, which the parser has to accept. The order
    // within frame 0 matters too: the pointer is placed at (100, 50) and then moved by (4, 6),
    // which gives (104, 56). The other way round, the placement would wipe out the move.
    w.input.play(parsed(R"({"events": [
        // frame 0: everything goes down
        {"frame": 0, "type": "button_down", "button": "Fire2"},
        {"frame": 0, "type": "axis", "axis": "Vertical", "value": 0.75},
        {"frame": 0, "type": "mouse_position", "position": [100, 50]},
        {"frame": 0, "type": "mouse_move", "delta": [4, 6]},
        {"frame": 0, "type": "mouse_down", "button": 1},
        {"frame": 0, "type": "scroll", "amount": 2},
        {"frame": 0, "type": "touch_begin", "finger": 7, "position": [30, 40]},
        {"frame": 0, "type": "key_down", "key": 304},
        /* frame 1: and comes up again */
        {"frame": 1, "type": "button_up", "button": "Fire2"},
        {"frame": 1, "type": "axis_release", "axis": "Vertical"},
        {"frame": 1, "type": "mouse_up", "button": 1},
        {"frame": 1, "type": "touch_end", "finger": 7, "position": [35, 40]},
        {"frame": 1, "type": "cursor_lock", "locked": true}]})"));
    w.frame();
    EXPECT_TRUE(w.input.get_button_down("Fire2"));
    EXPECT_EQ(w.input.get_axis("Vertical"), 0.75f);
    EXPECT_EQ(w.input.mouse_position(), (Vector2{104.0f, 56.0f}));
    // Only the move of 6 pixels counts, at a tenth per pixel. Placing the pointer adds no motion.
    EXPECT_FLOAT_EQ(w.input.get_axis("Mouse Y"), 0.6f);
    EXPECT_TRUE(w.input.get_mouse_button_down(1));
    EXPECT_FLOAT_EQ(w.input.get_axis("Mouse ScrollWheel"), 0.2f);
    // An assertion, because the next line reads touch 0 and means nothing without one.
    ASSERT_EQ(w.input.touch_count(), 1);
    EXPECT_EQ(w.input.touch(0).finger_id, 7);
    EXPECT_TRUE(w.input.get_button("Fire3")) << "key code 304 is LeftShift, bound to Fire3";
    w.frame();
    EXPECT_TRUE(w.input.get_button_up("Fire2"));
    // The released axis falls back from its held value by one step: 0.75 - 3 * 0.02 = 0.69.
    EXPECT_NEAR(w.input.get_axis("Vertical"), 0.69f, 1e-6f);
    EXPECT_TRUE(w.input.get_mouse_button_up(1));
    // An ended touch can still be read in the frame in which it ends, and its last movement
    // counts: from x = 30 to 35 gives a delta of 5.
    EXPECT_EQ(w.input.touch(0).phase, TouchPhase::kEnded);
    EXPECT_EQ(w.input.touch(0).delta_position, (Vector2{5.0f, 0.0f}));
    EXPECT_TRUE(w.input.cursor_locked());
    EXPECT_TRUE(w.input.timeline_finished());
    // Unknown names are skipped with a warning, so an empty list shows that the service accepted
    // every event.
    EXPECT_TRUE(w.t.log->texts(LogLevel::kWarning).empty());
}

// The first part of each pair is a raw JSON token: a name keeps its quotes and a code has none.
// That way "w" is read as a name and 281 as a number through the same text.
TEST(InputTimeline, KeysByNameInAnyCaseOrByCode) {
    const std::vector<std::pair<std::string, int>> cases{{R"("w")", 119},
                                                         {R"("W")", 119},
                                                         {R"("Home")", 278},
                                                         {R"("end")", 279},
                                                         {R"("leftshift")", 304},
                                                         {R"("Space")", 32},
                                                         {R"("UpArrow")", 273},
                                                         {"281", 281},
                                                         {"0", 0}};
    for (const auto& [key, code] : cases) {
        const InputTimeline timeline =
            parsed(R"({"events": [{"at": 0, "type": "key_up", "key": )" + key + "}]}");
        // Stops before the access to events[0], which would be out of bounds if the parse had
        // failed.
        ASSERT_EQ(timeline.events.size(), 1u) << key;
        EXPECT_EQ(timeline.events[0].change.code, code) << key;
    }
}

struct BadFile {
    const char* name;
    std::string text;
    // The complete list in file order. An entry begins with name:line:column, where lines and
    // columns count from 1.
    std::vector<std::string> errors;
};

/// Shows the case by its name in test listings (never its bytes).
void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}

class InputTimelineErrors : public ::testing::TestWithParam<BadFile> {};

// Lists are compared as a whole, so an additional message fails as well as a missing one. No
// events may survive even if some were good, as in the last row, where the third event has no
// fault.
TEST_P(InputTimelineErrors, EveryProblemIsReportedWithItsPlace) {
    const InputTimelineResult result = parse_input_timeline(GetParam().text, "t.json");
    EXPECT_EQ(result.errors, GetParam().errors);
    EXPECT_TRUE(result.timeline.events.empty()) << "a bad file gives no timeline at all";
}

// Two rows expect this list inside their messages. It has to change whenever an event type is
// added, removed or reordered.
const std::string kTypes =
    "(one of key_down, key_up, button_down, button_up, axis, axis_release, mouse_move, mouse_position, "
    "mouse_down, mouse_up, scroll, touch_begin, touch_move, touch_end, touch_cancel, cursor_lock)";

// The column tells what is at fault. A field with a bad value is reported at its key, so "at": -1
// gives column 14, while a missing field is reported at the opening brace of its event, column 13.
// Syntax errors end the parse with one message, but faults in the content are collected: the last
// row reports events 0, 1 and 3 together, and the good event 2 still counts in the numbering.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputTimelineErrors,
    ::testing::Values(
        BadFile{"Empty",
                "",
                {"t.json:1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', "
                 "or a literal"}},
        BadFile{"MissingColon",
                "{\"events\": [\n  {\"at\" 0}]}",
                {"t.json:2:9: syntax error while parsing object separator - unexpected number literal; "
                 "expected ':'"}},
        BadFile{"Unterminated",
                R"({"events": [{"at": 0, "type": "scroll", "amount": 1})",
                {"t.json:1:53: syntax error while parsing array - unexpected end of input; expected ']'"}},
        BadFile{
            "RootIsAList", R"(  [{"at": 0}])", {"t.json:1:3: expected an object with an \"events\" list"}},
        BadFile{"EventsIsNotAList", R"({"events": {}})", {"t.json:1:2: events: expected a list of events"}},
        BadFile{"UnknownRootField",
                R"({"evnts": [], "events": []})",
                {"t.json:1:2: evnts: unknown field (a timeline holds only \"events\")"}},
        BadFile{
            "EventIsNotAnObject",
            R"({"events": [{"at": 0, "type": "scroll", "amount": 1}, "key_down W"]})",
            {R"(t.json:1:55: events[1]: expected an object such as {"at": 0.5, "type": "key_down", "key": "W"})"}},
        BadFile{"BothTimes",
                R"({"events": [{"at": 0, "frame": 1, "type": "scroll", "amount": 1}]})",
                {"t.json:1:13: events[0]: has both \"at\" and \"frame\"; give one"}},
        BadFile{"NegativeTime",
                R"({"events": [{"at": -1, "type": "scroll", "amount": 1}]})",
                {"t.json:1:14: events[0].at: expected seconds as a number >= 0"}},
        BadFile{"FractionalFrame",
                R"({"events": [{"frame": 1.5, "type": "scroll", "amount": 1}]})",
                {"t.json:1:14: events[0].frame: expected a whole frame number >= 0"}},
        BadFile{"MissingType",
                R"({"events": [{"at": 0, "key": "W"}]})",
                {"t.json:1:13: events[0]: needs \"type\" " + kTypes}},
        BadFile{"MissingField",
                R"({"events": [{"at": 0, "type": "touch_begin", "finger": 0}]})",
                {"t.json:1:13: events[0]: a touch_begin event needs \"position\""}},
        BadFile{"UnknownField",
                R"({"events": [{"at": 0, "type": "touch_end", "finger": 0, "pos": [1, 2]}]})",
                {"t.json:1:57: events[0].pos: unknown field for a touch_end event"}},
        BadFile{"KeyCodeOutOfRange",
                R"({"events": [{"at": 0, "type": "key_down", "key": 512}]})",
                {"t.json:1:43: events[0].key: key code 512 is outside 0..511"}},
        BadFile{"KeyOfWrongKind",
                R"({"events": [{"at": 0, "type": "key_down", "key": true}]})",
                {"t.json:1:43: events[0].key: expected a key name such as \"W\" or \"Home\", or a key code"}},
        BadFile{"MouseButtonThree",
                R"({"events": [{"at": 0, "type": "mouse_down", "button": 3}]})",
                {"t.json:1:45: events[0].button: expected a mouse button 0, 1 or 2"}},
        BadFile{"ButtonNameEmpty",
                R"({"events": [{"at": 0, "type": "button_down", "button": ""}]})",
                {"t.json:1:46: events[0].button: expected a button name"}},
        BadFile{"PositionOfOneNumber",
                R"({"events": [{"at": 0, "type": "mouse_position", "position": [3]}]})",
                {"t.json:1:49: events[0].position: expected [x, y] in pixels"}},
        BadFile{"NegativeFinger",
                R"({"events": [{"at": 0, "type": "touch_cancel", "finger": -2}]})",
                {"t.json:1:47: events[0].finger: expected a finger number from 0 to 1000000"}},
        BadFile{"LockedAsText",
                R"({"events": [{"at": 0, "type": "cursor_lock", "locked": "yes"}]})",
                {"t.json:1:46: events[0].locked: expected true or false"}},
        BadFile{"AxisValueAsText",
                R"({"events": [{"at": 0, "type": "axis", "axis": "Horizontal", "value": "1"}]})",
                {"t.json:1:61: events[0].value: expected a number"}},
        BadFile{"AllProblemsOfAFileAtOnce",
                "{\"events\": [\n"
                "  {\"at\": 0, \"type\": \"key_down\", \"key\": \"Hme\"},\n"
                "  {\"type\": \"key_up\", \"key\": \"W\"},\n"
                "  {\"at\": 0.5, \"type\": \"key_up\", \"key\": \"W\"},\n"
                "  {\"at\": 1, \"type\": \"kye_down\"}\n"
                "]}",
                {"t.json:2:33: events[0].key: unknown key \"Hme\"",
                 "t.json:3:3: events[1]: needs \"at\" (seconds) or \"frame\" (frame number)",
                 "t.json:5:13: events[3].type: unknown event type \"kye_down\" " + kTypes}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// There is no text to point into, so the message has the path without line and column.
TEST(InputTimeline, UnreadableFileIsOneError) {
    const InputTimelineResult result = load_input_timeline("/nonexistent/walk.json");
    EXPECT_EQ(result.errors,
              std::vector<std::string>{"/nonexistent/walk.json: cannot read the input timeline"});
}

TEST(InputTimeline, TheDocumentedExampleIsAValidTimeline) {
    // The path starts from a source directory set at build time, so the test does not depend on
    // where it is run from.
    std::ifstream doc(std::string(HARVELWIND_SOURCE_DIR) + "/docs/input-timeline.md");
    ASSERT_TRUE(doc) << "docs/input-timeline.md";
    std::stringstream text;
    text << doc.rdbuf();
    const std::string all = text.str();
    // The first fenced JSON block of the page is taken as the example. Another one placed above it
    // would be tested in its stead.
    const std::size_t start = all.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // The opening fence is 8 characters long with its line break. The search starts behind it, or
    // it would find the opening fence again and cut out an empty text.
    const std::size_t end = all.find("```", start + 8);
    const InputTimelineResult result =
        parse_input_timeline(all.substr(start + 8, end - start - 8), "example");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    // Guards against cutting out the wrong or a shortened block. Adding an event to the documented
    // example means changing this number too.
    EXPECT_EQ(result.timeline.events.size(), 13u);
}

}  // namespace
}  // namespace hw

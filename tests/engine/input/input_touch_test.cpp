// Touches: landing order, phases and movement frame by frame, and bad touch reads.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "input_test_support.h"

namespace hw {
namespace {

using testing::InputWorld;

// Feeds touch changes into an input world one frame at a time and compares the whole touch list
// with an expected text, so a failure shows finger, phase, position and delta together. The
// table-driven test queues a frame's changes, runs the frame and only then reads the list; one
// world serves a whole case, so each frame builds on those before it. The two plain tests call the
// input directly and check that bad changes and bad reads leave exact warnings in the log.
std::string phase_name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::kBegan:
            return "began";
        case TouchPhase::kMoved:
            return "moved";
        case TouchPhase::kStationary:
            return "stationary";
        case TouchPhase::kEnded:
            return "ended";
        case TouchPhase::kCancelled:
            return "cancelled";
    }
    // Reached only by a value that is none of the enumerators above, so that each path returns a
    // string.
    return "?";
}

/// Every touch of the frame as "<finger> <phase> <x>,<y> d<dx>,<dy>", separated by " | ".
std::string touches(const Input& in) {
    // With no touches nothing is written, and the empty string is what the tables below use for an
    // empty frame.
    std::ostringstream out;
    for (int i = 0; i < in.touch_count(); ++i) {
        const Touch t = in.touch(i);
        // The separator goes before every touch but the first, so none trails at the end. Whole
        // coordinates print without decimals, as in "110,95 d10,-5".
        out << (i ? " | " : "") << t.finger_id << " " << phase_name(t.phase) << " " << t.position.x << ","
            << t.position.y << " d" << t.delta_position.x << "," << t.delta_position.y;
    }
    return out.str();
}

// One frame of a case: the changes are queued in this order before the frame runs, and the text is
// compared after it.
struct TouchFrame {
    std::vector<InputChange> changes;
    std::string expected;
};

struct TouchCase {
    const char* name;
    std::vector<TouchFrame> frames;
};

/// Shows the case by its name in test listings (never its bytes).
void PrintTo(const TouchCase& c, std::ostream* out) {
    *out << c.name;
}

class InputTouches : public ::testing::TestWithParam<TouchCase> {};

TEST_P(InputTouches, PhasesFrameByFrame) {
    InputWorld w;
    const auto& frames = GetParam().frames;
    // The world is not reset between frames, so a wrong phase in one frame can make later ones
    // fail too; look at the lowest frame index first.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (const InputChange& change : frames[i].changes)
            w.input.queue(change);
        w.frame();
        EXPECT_EQ(touches(w.input), frames[i].expected) << "frame " << i;
    }
    // Every sequence in the table is legal input, even a finger that lifts and lands within one
    // frame, so none may warn.
    EXPECT_TRUE(w.t.log->texts(LogLevel::kWarning).empty());
}

using C = InputChange;

// A delta is measured from the previous frame's position: moves to 5,0 and then 9,2 from 0,0 give
// d9,2, and a move to the same spot counts as stationary. The names become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputTouches,
    ::testing::Values(
        TouchCase{"BeganMovedStationaryEnded",
                  {{{C::touch_begin(0, {100, 100})}, "0 began 100,100 d0,0"},
                   {{C::touch_move(0, {110, 95})}, "0 moved 110,95 d10,-5"},
                   {{}, "0 stationary 110,95 d0,0"},
                   {{C::touch_move(0, {120, 95}), C::touch_end(0)}, "0 ended 120,95 d10,0"},
                   {{}, ""}}},
        TouchCase{"MovesWithinAFrameAddUp",
                  {{{C::touch_begin(3, {0, 0})}, "3 began 0,0 d0,0"},
                   {{C::touch_move(3, {5, 0}), C::touch_move(3, {9, 2})}, "3 moved 9,2 d9,2"},
                   {{C::touch_move(3, {9, 2})}, "3 stationary 9,2 d0,0"}}},
        TouchCase{"LandingAndLiftingInOneFrameShowsBothPhases",
                  {{{C::touch_begin(0, {50, 60}), C::touch_end(0, {52, 60})}, "0 began 52,60 d0,0"},
                   {{}, "0 ended 52,60 d0,0"},
                   {{}, ""}}},
        TouchCase{"CancelledIsListedForOneFrame",
                  {{{C::touch_begin(0, {1, 1})}, "0 began 1,1 d0,0"},
                   {{C::touch_cancel(0)}, "0 cancelled 1,1 d0,0"},
                   {{}, ""}}},
        TouchCase{"TouchesKeepLandingOrderAndCloseUpWhenOneLifts",
                  {{{C::touch_begin(1, {10, 10})}, "1 began 10,10 d0,0"},
                   {{C::touch_begin(0, {20, 20})}, "1 stationary 10,10 d0,0 | 0 began 20,20 d0,0"},
                   {{C::touch_end(1), C::touch_move(0, {25, 20})}, "1 ended 10,10 d0,0 | 0 moved 25,20 d5,0"},
                   {{}, "0 stationary 25,20 d0,0"}}},
        TouchCase{"AFingerCanLandAgainInTheFrameItLifted",
                  {{{C::touch_begin(0, {1, 1})}, "0 began 1,1 d0,0"},
                   {{C::touch_end(0), C::touch_begin(0, {7, 7})}, "0 ended 1,1 d0,0 | 0 began 7,7 d0,0"},
                   {{C::touch_move(0, {8, 7})}, "0 moved 8,7 d1,0"}}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(InputTouch, FingersThatAreNotDownOrAlreadyDownAreRefused) {
    InputWorld w;
    w.input.begin_touch(0, {1, 1});
    // The second landing must not disturb the first: the touch stays at 1,1.
    w.input.begin_touch(0, {2, 2});
    w.input.move_touch(4, {3, 3});
    w.input.end_touch(5);
    w.frame();
    EXPECT_EQ(touches(w.input), "0 began 1,1 d0,0");
    // The whole list is compared, so the warnings must come in call order with no extra ones.
    EXPECT_EQ(
        w.t.log->texts(LogLevel::kWarning),
        (std::vector<std::string>{"Input: finger 0 is already down", "Input: finger 4 moved but is not down",
                                  "Input: finger 5 lifted but is not down"}));
}

TEST(InputTouch, IndexOutsideTheListGivesADefaultTouchAndAWarning) {
    InputWorld w;
    w.input.begin_touch(2, {5, 5});
    w.frame();
    // The finger's id is 2 but its index is 0, so 1 is the first index past the end and -1 lies
    // below the start.
    for (int index : {1, -1}) {
        // Read once into a copy: another call to touch here would log another warning and break
        // the exact list below.
        const Touch missing = w.input.touch(index);
        EXPECT_EQ(missing.finger_id, -1);
        EXPECT_EQ(missing.phase, TouchPhase::kCancelled);
        EXPECT_EQ(missing.position, Vector2::kZero);
    }
    EXPECT_EQ(w.t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{"Input: no touch 1 (touch count is 1)",
                                        "Input: no touch -1 (touch count is 1)"}));
}

}  // namespace
}  // namespace hw

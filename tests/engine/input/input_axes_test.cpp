// Named axes: key axes easing toward their keys, axes held by value, pointer and wheel axes, and
// the pointer itself (position, lock, visibility).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_test_support.h"

namespace hw {
namespace {

using testing::InputWorld;

/// The axis value expected after a given frame (counted from 1).
struct AxisAt {
    int frame;
    float value;
};

/// Keys queued before a frame.
struct KeyStep {
    int frame;
    InputChange change;
};

// A row queues its steps over time and samples one axis. The value of every frame is recorded, so
// expected needs to list just the telling ones, such as 16 and 17 on either side of the clamp at
// 1.
struct AxisCase {
    const char* name;
    const char* axis;
    std::vector<KeyStep> steps;
    std::vector<AxisAt> expected;
    // Rows that leave this out run at normal game speed. The paused row passes 0 and still expects
    // 0.12 after two frames of 0.02 s, which holds only if easing counts unscaled time.
    float time_scale = 1.0f;
};

/// Shows the case by its name in test listings (never its bytes).
void PrintTo(const AxisCase& c, std::ostream* out) {
    *out << c.name;
}

class InputKeyAxes : public ::testing::TestWithParam<AxisCase> {};

// In the ramp row, 16 steps of 0.06 give 0.96 and one more would give 1.02, so frame 17 stops at
// 1. After the release, 16 steps down leave 0.04 and frame 37 stops at 0 rather than going
// negative. When A replaces D at 0.6, the value drops to 0 before it moves, so frame 11 reads
// -0.06 and not 0.54.
TEST_P(InputKeyAxes, ValueFrameByFrame) {
    const AxisCase& c = GetParam();
    InputWorld w;
    w.t.world.set_time_scale(c.time_scale);
    // The run ends at the highest expected frame, wherever it stands in the list. A step with a
    // later frame number would never be queued.
    int last = 0;
    for (const AxisAt& at : c.expected)
        last = std::max(last, at.frame);
    // The value at rest takes index 0, so the value of frame n sits at index n and can be looked
    // up without a shift.
    std::vector<float> values{0.0f};
    for (int frame = 1; frame <= last; ++frame) {
        // Steps that share a frame are queued in list order before it runs, so D up and A down at
        // frame 11 land in the same snapshot.
        for (const KeyStep& step : c.steps)
            if (step.frame == frame) w.input.queue(step.change);
        w.frame(0.02f);
        values.push_back(w.input.get_axis(c.axis));
    }
    // Eased values are sums of many float steps, so they are compared with a small tolerance
    // instead of exactly.
    for (const AxisAt& at : c.expected)
        EXPECT_NEAR(values[static_cast<std::size_t>(at.frame)], at.value, 1e-5f) << "frame " << at.frame;
}

const InputChange kDDown = InputChange::key_down(KeyCode::kD);
const InputChange kDUp = InputChange::key_up(KeyCode::kD);
const InputChange kADown = InputChange::key_down(KeyCode::kA);

// 3 units per second at 0.02 s per frame: 0.06 per frame toward the keys and back to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputKeyAxes,
    ::testing::Values(
        AxisCase{"RampsUpWhileHeldAndFallsBackWhenLetGo",
                 "Horizontal",
                 {{1, kDDown}, {21, kDUp}},
                 {{1, 0.06f},
                  {5, 0.3f},
                  {16, 0.96f},
                  {17, 1.0f},
                  {20, 1.0f},
                  {21, 0.94f},
                  {36, 0.04f},
                  {37, 0.0f},
                  {40, 0.0f}}},
        AxisCase{"OppositeKeySnapsThroughZero",
                 "Horizontal",
                 {{1, kDDown}, {11, kDUp}, {11, kADown}},
                 {{10, 0.6f}, {11, -0.06f}, {12, -0.12f}}},
        AxisCase{"BothDirectionsHeldFallBackToZero",
                 "Horizontal",
                 {{1, kDDown}, {6, kADown}},
                 {{5, 0.3f}, {6, 0.24f}, {9, 0.06f}, {10, 0.0f}}},
        AxisCase{"ArrowsDriveTheSameAxes",
                 "Vertical",
                 {{1, InputChange::key_down(KeyCode::kDownArrow)}},
                 {{2, -0.12f}}},
        AxisCase{"VerticalFollowsWAndS",
                 "Vertical",
                 {{1, InputChange::key_down(KeyCode::kW)},
                  {4, InputChange::key_up(KeyCode::kW)},
                  {4, InputChange::key_down(KeyCode::kS)}},
                 {{3, 0.18f}, {4, -0.06f}}},
        AxisCase{"HeldValueIgnoresTheKeysUntilReleased",
                 "Horizontal",
                 {{1, kDDown},
                  {1, InputChange::axis_set("Horizontal", -0.5f)},
                  {4, InputChange::axis_release("Horizontal")}},
                 {{1, -0.5f}, {3, -0.5f}, {4, 0.06f}, {5, 0.12f}}},
        AxisCase{"ReleasedAxisFallsBackFromItsHeldValue",
                 "Vertical",
                 {{1, InputChange::axis_set("Vertical", 0.5f)}, {3, InputChange::axis_release("Vertical")}},
                 {{2, 0.5f}, {3, 0.44f}}},
        AxisCase{"EasesInRealTimeWhileTheGameIsPaused", "Horizontal", {{1, kDDown}}, {{2, 0.12f}}, 0.0f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(InputAxes, RawAxisIsTheKeysTarget) {
    InputWorld w;
    w.input.press_key(KeyCode::kA);
    w.frame();
    EXPECT_EQ(w.input.get_axis_raw("Horizontal"), -1.0f);
    EXPECT_NEAR(w.input.get_axis("Horizontal"), -0.06f, 1e-6f);
    w.input.release_key(KeyCode::kA);
    w.frame();
    EXPECT_EQ(w.input.get_axis_raw("Horizontal"), 0.0f);
    EXPECT_GT(w.input.get_axis("Horizontal"), -0.06f);
}

// Motions queued before one frame add up: 20 and -8 pixels, read at a tenth per pixel as 2.0 and
// -0.8. The pointer moves by the full pixels, from (640, 360) to (660, 352). The second frame has
// no motion, so the axes return to 0 without easing while the position stays.
TEST(InputAxes, PointerAxesReportTheMotionOfTheFrameOnly) {
    InputWorld w;
    w.input.move_mouse({10.0f, -4.0f});
    w.input.move_mouse({10.0f, -4.0f});
    w.input.scroll(-1.0f);
    w.frame();
    EXPECT_FLOAT_EQ(w.input.get_axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(w.input.get_axis("Mouse Y"), -0.8f);
    EXPECT_FLOAT_EQ(w.input.get_axis("Mouse ScrollWheel"), -0.1f);
    EXPECT_EQ(w.input.mouse_position(), (Vector2{660.0f, 352.0f})) << "starts at the centre of 1280 x 720";
    w.frame();
    EXPECT_EQ(w.input.get_axis("Mouse X"), 0.0f);
    EXPECT_EQ(w.input.get_axis("Mouse Y"), 0.0f);
    EXPECT_EQ(w.input.get_axis("Mouse ScrollWheel"), 0.0f);
    EXPECT_EQ(w.input.mouse_position(), (Vector2{660.0f, 352.0f}));
}

// A jump from the centre to (10, 20) must not reach the axes, or a script that turns a view by
// Mouse X would swing when the pointer is placed.
TEST(InputAxes, PlacingThePointerIsNoMotion) {
    InputWorld w;
    w.input.set_mouse_position({10.0f, 20.0f});
    w.frame();
    EXPECT_EQ(w.input.mouse_position(), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(w.input.get_axis("Mouse X"), 0.0f);
    EXPECT_EQ(w.input.get_axis("Mouse Y"), 0.0f);
}

TEST(InputAxes, LockedPointerStaysAtTheCentreHiddenAndStillFeedsTheAxes) {
    InputWorld w;
    w.input.set_mouse_position({10.0f, 20.0f});
    w.frame();
    EXPECT_TRUE(w.input.cursor_visible());
    w.input.set_cursor_locked(true);
    EXPECT_TRUE(w.input.cursor_locked()) << "a script's lock acts at once";
    EXPECT_FALSE(w.input.cursor_visible());
    EXPECT_EQ(w.input.mouse_position(), (Vector2{640.0f, 360.0f}));
    // Under the lock, motion feeds the axes alone: -30 pixels read as -3.0 while the position
    // keeps to the centre.
    w.input.move_mouse({-30.0f, 5.0f});
    w.frame();
    EXPECT_FLOAT_EQ(w.input.get_axis("Mouse X"), -3.0f);
    EXPECT_FLOAT_EQ(w.input.get_axis("Mouse Y"), 0.5f);
    EXPECT_EQ(w.input.mouse_position(), (Vector2{640.0f, 360.0f}));
    w.input.queue(InputChange::cursor_lock(false));
    EXPECT_TRUE(w.input.cursor_locked()) << "a device change waits for the snapshot";
    w.frame();
    EXPECT_FALSE(w.input.cursor_locked());
    EXPECT_TRUE(w.input.cursor_visible());
    // Hiding the pointer does not depend on the lock and takes effect without a frame in between.
    w.input.set_cursor_visible(false);
    EXPECT_FALSE(w.input.cursor_visible());
}

// Two frames without motion would bring Mouse X to 0, so reading 0.25 after both shows that the
// held value wins over the pointer. Once released, the axis reads 0 in the next frame instead of
// easing down as a key axis does.
TEST(InputAxes, PointerAxesCanBeHeldByValue) {
    InputWorld w;
    w.input.set_axis("Mouse X", 0.25f);
    w.frame();
    w.frame();
    EXPECT_EQ(w.input.get_axis("Mouse X"), 0.25f);
    w.input.release_axis("Mouse X");
    w.frame();
    EXPECT_EQ(w.input.get_axis("Mouse X"), 0.0f);
}

}  // namespace
}  // namespace hw

// Slider values: kept inside the range on every write, NaN refused.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Writes values, bounds and modes to a slider and checks what it holds afterwards. The tests share
// SliderFixture but build a new one per test, or per table row, so neither values nor logged
// warnings carry over. An out-of-range value is clamped silently, even an infinite one, whereas a
// NaN or an infinite bound is refused with a warning and leaves the old setting in place. The last
// test follows the fill colour between the slider and an attached image.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

/// A world with one slider on an object named "Health".
struct SliderFixture {
    // Declared before `slider`, whose initialiser creates the object in this world.
    TestWorld t;
    Slider& slider = t.world.create_object("Health").add_component<Slider>();
};

TEST(UiSlider, EveryValueWriteLandsInsideTheRange) {
    struct Case {
        float min;
        float max;
        bool whole;
        float value;
        float expected;
    };
    // Rounding comes before clamping: with range 0.5 to 2.5, a value of 0.2 rounds to 0 and is
    // then raised to 0.5, so a fractional bound can yield a fractional result even in whole-number
    // mode. Halves go up here, 42.5 to 43. Reversed bounds such as 10 and 0 act as the range 0 to
    // 10, and equal bounds pin the value.
    const Case cases[] = {
        {0, 100, false, 55, 55},     {0, 100, false, -5, 0},         {0, 100, false, 140, 100},
        {0, 100, false, kInf, 100},  {0, 100, false, -kInf, 0},      {0, 100, true, 42.5f, 43},
        {0, 100, true, -42.5f, 0},   {0, 1, true, 0.49f, 0},         {0.5f, 2.5f, true, 2.4f, 2},
        {0.5f, 2.5f, true, 0.6f, 1}, {0.5f, 2.5f, true, 0.2f, 0.5f}, {10, 0, false, 5, 5},
        {10, 0, false, 11, 10},      {10, 0, false, -1, 0},          {3, 3, false, 7, 3},
    };
    for (const auto& c : cases) {
        SliderFixture f;
        f.slider.set_max_value(c.max);
        f.slider.set_min_value(c.min);
        f.slider.set_whole_numbers(c.whole);
        f.slider.set_value(c.value);
        EXPECT_FLOAT_EQ(f.slider.value(), c.expected)
            << "[" << c.min << ", " << c.max << "] whole " << c.whole << " value " << c.value;
        // Clamping is normal use and must stay silent; warnings are kept for refused input.
        EXPECT_TRUE(f.t.log->texts(LogLevel::kWarning).empty());
    }
}

TEST(UiSlider, MovingABoundPullsTheValueIn) {
    SliderFixture f;
    // The maximum is raised first, since 150 would otherwise be clamped to whatever maximum was
    // set before.
    f.slider.set_max_value(203.4f);
    f.slider.set_value(150.0f);
    f.slider.set_max_value(100.0f);
    EXPECT_FLOAT_EQ(f.slider.value(), 100.0f) << "a shorter track holds the position at its length";
    f.slider.set_max_value(300.0f);
    EXPECT_FLOAT_EQ(f.slider.value(), 100.0f) << "widening the range does not move the value";
    f.slider.set_min_value(120.0f);
    EXPECT_FLOAT_EQ(f.slider.value(), 120.0f);
    f.slider.set_value(150.4f);
    f.slider.set_whole_numbers(true);
    EXPECT_FLOAT_EQ(f.slider.value(), 150.0f) << "switching whole numbers on rounds at once";
}

// Makes six bad writes, hence the six warnings expected below. Infinity is refused as a bound
// although it is accepted as a value, where it simply clamps to the nearer end.
TEST(UiSlider, NonNumbersAreRefusedAndChangeNothing) {
    SliderFixture f;
    f.slider.set_max_value(100.0f);
    f.slider.set_value(40.0f);
    f.slider.set_value(kNaN);
    f.slider.set_normalized_value(kNaN);
    f.slider.set_min_value(kNaN);
    f.slider.set_min_value(-kInf);
    f.slider.set_max_value(kNaN);
    f.slider.set_max_value(kInf);
    EXPECT_FLOAT_EQ(f.slider.value(), 40.0f);
    EXPECT_FLOAT_EQ(f.slider.min_value(), 0.0f);
    EXPECT_FLOAT_EQ(f.slider.max_value(), 100.0f);
    EXPECT_EQ(f.t.log->count(LogLevel::kWarning), 6u);
    EXPECT_TRUE(f.t.log->contains("slider on \"Health\": value nan refused"));
}

TEST(UiSlider, NormalizedValueFollowsTheRange) {
    struct Case {
        float min;
        float max;
        float value;
        float normalized;
    };
    // The results match (value - min) / (max - min), also for reversed bounds: (25 - 100) / (0 -
    // 100) = 0.75. Equal bounds would divide by zero, so that case has to give 0.
    const Case cases[] = {
        {0, 100, 85, 0.85f}, {0, 100, 0, 0}, {50, 150, 100, 0.5f}, {100, 0, 25, 0.75f}, {5, 5, 5, 0},
    };
    for (const auto& c : cases) {
        SliderFixture f;
        f.slider.set_max_value(c.max);
        f.slider.set_min_value(c.min);
        f.slider.set_value(c.value);
        EXPECT_FLOAT_EQ(f.slider.normalized_value(), c.normalized) << c.min << " " << c.max << " " << c.value;
    }
}

TEST(UiSlider, FillColourGoesToTheFillGraphicWhenThereIsOne) {
    SliderFixture f;
    f.slider.set_fill_color(Color::kRed);
    EXPECT_EQ(f.slider.fill_color(), Color::kRed);
    Image& fill = f.t.world.create_object("Fill").add_component<Image>();
    f.slider.set_fill(fill);
    EXPECT_EQ(f.slider.fill_color(), Color::kWhite) << "the graphic's own colour is what shows";
    // While a fill is attached the colour goes to the image alone. The slider's own red is left
    // untouched, which is why red and not green comes back once the image is destroyed.
    f.slider.set_fill_color(Color::kGreen);
    EXPECT_EQ(fill.color(), Color::kGreen);
    f.t.world.destroy(fill.game_object().ref());
    f.t.frames(1);
    EXPECT_EQ(f.slider.fill_color(), Color::kRed) << "a removed fill falls back to the slider's colour";
}

}  // namespace
}  // namespace hw

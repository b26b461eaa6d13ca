// Colours: opaque by default, channel arithmetic and the clamped lerp the fading uses.

#include <gtest/gtest.h>

#include <limits>

#include "platform/math/color.h"

namespace hw {
namespace {

// Colours with commas in their braces are wrapped in parentheses, since the preprocessor would
// otherwise split them into several macro arguments.
TEST(Color, AlphaDefaultsToOpaqueAndClearIsTransparent) {
    EXPECT_EQ((Color{0.2f, 0.4f, 0.6f}).a, 1.0f);
    EXPECT_EQ(Color{}, Color::kBlack);
    EXPECT_EQ(Color::kClear.a, 0.0f);
    EXPECT_EQ(Color::kRed.with_alpha(0.15f), (Color{1.0f, 0.0f, 0.0f, 0.15f}));
}

TEST(Color, OperatorsActOnEveryChannelIncludingAlpha) {
    // All these channels are sums of powers of two, so the results are exact and can be compared
    // with plain equality. Nothing is clamped: 1 + 0.5 gives 1.5, in alpha as well.
    const Color a{0.5f, 0.25f, 1.0f, 1.0f};
    const Color b{0.25f, 0.25f, 0.5f, 0.5f};
    EXPECT_EQ(a + b, (Color{0.75f, 0.5f, 1.5f, 1.5f}));
    EXPECT_EQ(a - b, (Color{0.25f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(a * 0.5f, (Color{0.25f, 0.125f, 0.5f, 0.5f}));
    EXPECT_EQ(2.0f * b, (Color{0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(a * b, (Color{0.125f, 0.0625f, 0.5f, 0.5f}));
    EXPECT_NE(a, a.with_alpha(0.999f));
}

TEST(Color, LerpClampsT) {
    const Color from{0.2f, 0.4f, 0.6f, 1.0f};
    const Color to = from.with_alpha(0.15f);
    struct Case {
        float t;
        Color expected;
    };
    // At t = 0.2 alpha is 1 + (0.15 - 1) * 0.2 = 0.83. Values of t beyond either end give that
    // end's colour, and a NaN gives the start colour.
    const Case cases[] = {
        {0.0f, from},  {0.2f, {0.2f, 0.4f, 0.6f, 0.83f}},
        {1.0f, to},    {1.5f, to},
        {-0.5f, from}, {std::numeric_limits<float>::quiet_NaN(), from},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const Color got = lerp(from, to, c.t);
        EXPECT_TRUE(approximately_equal(got, c.expected))
            << got.r << ", " << got.g << ", " << got.b << ", " << got.a;
    }
    EXPECT_EQ(lerp(Color::kBlack, Color::kWhite, 0.5f), Color::kGrey);
}

}  // namespace
}  // namespace hw

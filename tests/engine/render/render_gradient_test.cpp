// Gradient evaluation: linear blends between keys, held past the ends, white when empty.

#include <gtest/gtest.h>

#include <limits>

#include "platform/render/gradient.h"

namespace hw {
namespace {

// Checks gradient colours at chosen positions against a table of expected values, then checks that
// a refused key set leaves the gradient as it was. NaN serves both as a position to evaluate and
// as a bad value inside keys.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The health keys are listed out of order, so evaluation cannot depend on the caller sorting them.
TEST(RenderGradient, EvaluatesBetweenAndBeyondTheKeys) {
    // A health bar: red at 0, yellow at 0.5, green at 1; transparent at 0, opaque from 0.25.
    const Gradient health({{Color::kGreen, 1.0f}, {Color::kRed, 0.0f}, {Color::kYellow, 0.5f}},
                          {{0.0f, 0.0f}, {1.0f, 0.25f}});
    const Gradient shifted({{Color::kBlack, 0.2f}, {Color::kWhite, 0.6f}}, {});
    // Two colours share 0.5: red holds below it, and from exactly 0.5 the later-listed blue
    // applies.
    const Gradient step({{Color::kRed, 0.5f}, {Color::kBlue, 0.5f}}, {{1.0f, 0.0f}});
    const Gradient empty;
    const Gradient alpha_only({}, {{0.2f, 0.0f}, {0.6f, 1.0f}});

    struct Case {
        const Gradient* gradient;
        float t;
        Color expected;
    };
    // Colour and alpha blend separately. For health at 0.125, green is 0.125 / 0.5 = 0.25 and
    // alpha is 0.125 / 0.25 = 0.5. NaN gives the same result as position 0.
    const Case cases[] = {
        {&health, 0.0f, {1, 0, 0, 0}},
        {&health, 0.125f, {1, 0.25f, 0, 0.5f}},
        {&health, 0.25f, {1, 0.5f, 0, 1}},
        {&health, 0.5f, {1, 1, 0, 1}},
        {&health, 0.85f, {0.3f, 1, 0, 1}},
        {&health, 1.0f, {0, 1, 0, 1}},
        {&health, -3.0f, {1, 0, 0, 0}},
        {&health, 7.0f, {0, 1, 0, 1}},
        {&health, kNaN, {1, 0, 0, 0}},
        {&shifted, 0.1f, {0, 0, 0, 1}},
        {&shifted, 0.4f, {0.5f, 0.5f, 0.5f, 1}},
        {&shifted, 0.9f, {1, 1, 1, 1}},
        {&step, 0.25f, {1, 0, 0, 1}},
        {&step, 0.5f, {0, 0, 1, 1}},
        {&step, 0.75f, {0, 0, 1, 1}},
        {&empty, 0.3f, {1, 1, 1, 1}},
        {&alpha_only, 0.5f, {1, 1, 1, 0.4f}},
    };
    for (const auto& c : cases) {
        const Color got = c.gradient->evaluate(c.t);
        EXPECT_TRUE(approximately_equal(got, c.expected))
            << "t " << c.t << ": (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ")";
    }
}

// Each call has one fault: a position outside 0 to 1, or a NaN in a position, colour channel or
// alpha.
TEST(RenderGradient, InvalidKeysAreRefusedAndChangeNothing) {
    Gradient gradient({{Color::kRed, 0.0f}}, {});
    EXPECT_FALSE(gradient.set_keys({{Color::kBlue, 1.5f}}, {}));
    EXPECT_FALSE(gradient.set_keys({{Color::kBlue, kNaN}}, {}));
    EXPECT_FALSE(gradient.set_keys({{Color{kNaN, 0, 0, 1}, 0.5f}}, {}));
    EXPECT_FALSE(gradient.set_keys({}, {{kNaN, 0.5f}}));
    EXPECT_FALSE(gradient.set_keys({}, {{1.0f, -0.1f}}));
    EXPECT_EQ(gradient.evaluate(0.7f), Color::kRed);
    EXPECT_EQ(gradient.color_keys().size(), 1u);
}

}  // namespace
}  // namespace hw

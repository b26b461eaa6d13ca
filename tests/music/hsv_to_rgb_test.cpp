// The visualizer's own HSV conversion: wrapping, the caps that keep every channel off 0 and 1,
// grey below the saturation floor, the six hue sectors and inputs that are no numbers.

#include <gtest/gtest.h>

#include <limits>

#include "music/MusicVisulizer.h"

namespace hw {
namespace {

void expect_color(Color actual, Color expected, float tolerance = 2e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST(HSVtoRGB, KnownColours) {
    struct Case {
        float hue, saturation, value, alpha;
        Color expected;
    };
    // With saturation 1 and value 1 the caps give s' = V = 0.999, so p = 0.000999.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 1.0f, {0.999f, 0.006987f, 0.000999f, 1.0f}},  // hue held at 0.001
        {0.25f, 1.0f, 1.0f, 1.0f, {0.5f, 0.999f, 0.000999f, 1.0f}},      // sector 1, halfway
        {0.4f, 1.0f, 1.0f, 1.0f, {0.000999f, 0.999f, 0.4002f, 1.0f}},    // sector 2
        {0.5f, 1.0f, 1.0f, 1.0f, {0.000999f, 0.999f, 0.999f, 1.0f}},     // sector 3 starts: q = V
        {0.75f, 1.0f, 1.0f, 0.5f, {0.5f, 0.000999f, 0.999f, 0.5f}},      // sector 4, alpha kept
        {1.0f,
         1.0f,
         1.0f,
         1.0f,
         {0.999f, 0.000999f, 0.006987f, 1.0f}},  // exactly 1 stays 1: hue held at 0.999
        {0.5f, 0.5f, 0.5f, 1.0f, {0.25f, 0.5f, 0.5f, 1.0f}},
        {0.9f, 0.0f, 0.4f, 0.3f, {0.4f, 0.4f, 0.4f, 1.0f}},               // grey, opaque whatever the alpha
        {0.2f, 0.0005f, 1.0f, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}},            // grey of the uncapped value
        {0.2f, 1.0f, 0.0f, 1.0f, {0.0008002f, 0.001f, 0.000001f, 1.0f}},  // value held at 0.001
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hue << " " << c.saturation << " " << c.value);
        expect_color(MusicVisulizer::HSVtoRGB(c.hue, c.saturation, c.value, c.alpha), c.expected);
    }
}

TEST(HSVtoRGB, InputsOutsideZeroToOneWrapAround) {
    struct Case {
        float hue, saturation, value;
        float same_hue, same_saturation, same_value;
    };
    const Case cases[] = {
        {1.25f, 1.0f, 1.0f, 0.25f, 1.0f, 1.0f},  {-0.25f, 1.0f, 1.0f, 0.75f, 1.0f, 1.0f},
        {3.6f, 0.5f, 0.8f, 0.6f, 0.5f, 0.8f},    {0.3f, 1.5f, 0.8f, 0.3f, 0.5f, 0.8f},
        {0.3f, 0.7f, -0.02f, 0.3f, 0.7f, 0.98f}, {0.3f, 0.7f, 2.0f, 0.3f, 0.7f, 1.0f},
        {-3.0f, 0.7f, 0.5f, 0.0f, 0.7f, 0.5f},   {1000.4f, 0.7f, 0.5f, 0.4f, 0.7f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hue << " " << c.saturation << " " << c.value);
        expect_color(MusicVisulizer::HSVtoRGB(c.hue, c.saturation, c.value, 1.0f),
                     MusicVisulizer::HSVtoRGB(c.same_hue, c.same_saturation, c.same_value, 1.0f), 1e-4f);
    }
}

TEST(HSVtoRGB, NoChannelEverReachesZeroOrOne) {
    for (int i = 0; i <= 60; ++i) {
        const Color c = MusicVisulizer::HSVtoRGB(static_cast<float>(i) / 60.0f, 1.0f, 1.0f, 1.0f);
        for (float channel : {c.r, c.g, c.b}) {
            EXPECT_GE(channel, 0.000999f - 1e-7f) << i;
            EXPECT_LE(channel, 0.999f) << i;
        }
    }
}

TEST(HSVtoRGB, InputsThatAreNoNumbersGiveAColourAndReturn) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    expect_color(MusicVisulizer::HSVtoRGB(kNaN, 1.0f, 1.0f, 1.0f),
                 MusicVisulizer::HSVtoRGB(0.0f, 1.0f, 1.0f, 1.0f));
    expect_color(MusicVisulizer::HSVtoRGB(kInf, -kInf, 0.5f, 1.0f), Color{0.5f, 0.5f, 0.5f, 1.0f});
    expect_color(MusicVisulizer::HSVtoRGB(1e30f, 1.0f, -1e30f, 1.0f),
                 MusicVisulizer::HSVtoRGB(1.0f, 1.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace hw

// The build-independent sine, cosine, tangent and arc tangent: within one unit in the last place of
// the double-precision library value over the angles the game uses and far beyond, the special
// values of the library functions, and pinned bits that every build must reproduce.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/math/portable_math.h"

namespace hw {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

/// The bits of a float.
std::uint32_t bits_of(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

/// Distance in float steps between got and the double reference, rounded to float first.
double ulps_from(float got, double reference) {
    const float expected = static_cast<float>(reference);
    if (got == expected) return 0.0;
    const double step = std::fabs(static_cast<double>(std::nextafter(expected, kInf)) - expected);
    return std::fabs(static_cast<double>(got) - reference) / step;
}

/// Every function over a sweep of arguments, each compared with the double-precision library.
TEST(PortableMath, StaysWithinOneStepOfTheDoubleLibraryValue) {
    double worst_sin = 0.0, worst_cos = 0.0, worst_tan = 0.0, worst_atan = 0.0;
    for (float x = -2000.0f; x < 2000.0f; x += 0.0137f) {
        const double d = x;
        worst_sin = std::fmax(worst_sin, ulps_from(portable::sin(x), std::sin(d)));
        worst_cos = std::fmax(worst_cos, ulps_from(portable::cos(x), std::cos(d)));
        worst_tan = std::fmax(worst_tan, ulps_from(portable::tan(x), std::tan(d)));
        worst_atan = std::fmax(worst_atan, ulps_from(portable::atan(x), std::atan(d)));
    }
    for (float x = 1e-6f; x < 1e8f; x *= 1.0009f) {
        const double d = x;
        worst_sin = std::fmax(worst_sin, ulps_from(portable::sin(x), std::sin(d)));
        worst_cos = std::fmax(worst_cos, ulps_from(portable::cos(x), std::cos(d)));
        worst_tan = std::fmax(worst_tan, ulps_from(portable::tan(-x), std::tan(-d)));
        worst_atan = std::fmax(worst_atan, ulps_from(portable::atan(x), std::atan(d)));
    }
    EXPECT_LE(worst_sin, 1.0);
    EXPECT_LE(worst_cos, 1.0);
    EXPECT_LE(worst_tan, 1.0);
    EXPECT_LE(worst_atan, 1.0);
}

TEST(PortableMath, ArcTangentOfTwoCoordinatesCoversEveryQuadrant) {
    double worst = 0.0;
    for (float y = -37.0f; y < 37.0f; y += 0.173f)
        for (float x = -37.0f; x < 37.0f; x += 0.191f)
            worst = std::fmax(worst, ulps_from(portable::atan2(y, x), std::atan2(double{y}, double{x})));
    EXPECT_LE(worst, 1.0);
    EXPECT_LE(ulps_from(portable::atan2(1e-30f, 3e30f), std::atan2(1e-30, 3e30)), 1.0);
    EXPECT_LE(ulps_from(portable::atan2(-3e30f, 1e-30f), std::atan2(-3e30, 1e-30)), 1.0);
}

struct Special {
    float y, x, expected;
};

TEST(PortableMath, SpecialValuesFollowTheLibraryRules) {
    const float pi = static_cast<float>(3.14159265358979323846);
    const Special atan2_cases[] = {
        {0.0f, 0.0f, 0.0f},
        {-0.0f, 0.0f, -0.0f},
        {0.0f, -0.0f, pi},
        {-0.0f, -0.0f, -pi},
        {0.0f, -5.0f, pi},
        {3.0f, 0.0f, pi / 2.0f},
        {-3.0f, -0.0f, -pi / 2.0f},
        {1.0f, kInf, 0.0f},
        {1.0f, -kInf, pi},
        {kInf, kInf, pi / 4.0f},
        {-kInf, -kInf, -3.0f * pi / 4.0f},
        {kInf, 2.0f, pi / 2.0f},
    };
    for (const Special& c : atan2_cases) {
        const float got = portable::atan2(c.y, c.x);
        EXPECT_EQ(got, c.expected) << "atan2(" << c.y << ", " << c.x << ")";
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << "atan2(" << c.y << ", " << c.x << ")";
    }
    EXPECT_TRUE(std::isnan(portable::atan2(kNaN, 1.0f)));
    EXPECT_TRUE(std::isnan(portable::atan2(1.0f, kNaN)));
    for (float bad : {kNaN, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(portable::sin(bad)));
        EXPECT_TRUE(std::isnan(portable::cos(bad)));
        EXPECT_TRUE(std::isnan(portable::tan(bad)));
    }
    EXPECT_TRUE(std::isnan(portable::atan(kNaN)));
    EXPECT_EQ(portable::atan(kInf), pi / 2.0f);
    EXPECT_EQ(portable::atan(-kInf), -pi / 2.0f);
    EXPECT_EQ(portable::sin(0.0f), 0.0f);
    EXPECT_EQ(portable::cos(0.0f), 1.0f);
    EXPECT_EQ(portable::tan(0.0f), 0.0f);
    EXPECT_EQ(portable::cos(1e30f), portable::cos(-1e30f));
    EXPECT_LE(std::fabs(portable::sin(1e30f)), 1.0f);
}

/// The same bits on every build: the correctly rounded values, which the web build must give too
/// (scripts/test-web runs this program under node).
TEST(PortableMath, GivesPinnedBitsOnEveryBuild) {
    struct Pinned {
        float (*function)(float);
        float argument;
        std::uint32_t bits;
    };
    const Pinned cases[] = {
        {portable::sin, 0.3f, 0x3e974e6du},     {portable::cos, 0.3f, 0x3f7490efu},
        {portable::tan, 0.3f, 0x3e9e6153u},     {portable::sin, 2.5f, 0x3f193578u},
        {portable::cos, -7.1f, 0x3f2f3e74u},    {portable::tan, 1.5f, 0x41619f6bu},
        {portable::atan, 0.6f, 0x3f0a58efu},    {portable::atan, -40.0f, 0xbfc5dcd3u},
        {portable::sin, 12345.6f, 0xbf41ed68u},
    };
    for (const Pinned& c : cases)
        EXPECT_EQ(bits_of(c.function(c.argument)), c.bits) << c.argument;
    EXPECT_EQ(bits_of(portable::atan2(0.7f, -0.2f)), 0x3fecaf2du);
}

}  // namespace
}  // namespace hw

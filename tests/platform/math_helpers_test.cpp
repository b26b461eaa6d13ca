// Float helpers: the exact lerp and clamp formulas the camera easing relies on, step functions that
// land exactly, angle wrapping and NaN handling.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/mathf.h"

namespace hw {
namespace {

// Feeds fixed inputs to the scalar functions of mathf.h and compares each result with a value
// worked out by hand. Most tests loop over a local table of rows, with SCOPED_TRACE naming the
// failing row, and the tests share nothing but the two constants below. EXPECT_EQ marks results
// that must match to the last bit, such as landing on a target, while EXPECT_FLOAT_EQ allows a few
// units of rounding. NaN and infinity rows fix which way the comparisons inside the functions
// fall.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row for a three-argument function; a, b and c are passed in the order of the call, so their
// meaning changes from table to table.
struct Ternary {
    float a, b, c, expected;
};

struct Binary {
    float a, b, expected;
};

// The exact comparison ties lerp to a + (b − a)·t, because an algebraically equal form can differ
// in the last bit. With t = 2 the first range gives 0 + 10·2 = 20, so t must not be limited here.
TEST(MathfLerp, IsExactlyAPlusBMinusATimesTAndDoesNotClamp) {
    const Ternary cases[] = {
        {0.0f, 10.0f, 0.25f, 2.5f},
        {0.0f, 10.0f, 2.0f, 20.0f},
        {0.0f, 10.0f, -0.5f, -5.0f},
        {5.0f, -5.0f, 0.5f, 0.0f},
        // a·(1 − t) + b·t rounds to 2.79999971 here; the game's formula gives 2.79999995.
        {1.0f, 3.0f, 0.9f, 2.79999995f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lerp(" << c.a << ", " << c.b << ", " << c.c << ")");
        EXPECT_EQ(lerp(c.a, c.b, c.c), c.expected);
    }
}

// Only t is limited, to 0..1, before the blend. Infinity becomes 1 and gives b = 7, and NaN
// becomes 0 and gives a = 3, so a bad t cannot spread into the result.
TEST(MathfLerp, ClampedVariantStopsAtTheEndsAndTreatsNaNAsZero) {
    const Ternary cases[] = {
        {0.0f, 10.0f, 0.25f, 2.5f}, {0.0f, 10.0f, 2.0f, 10.0f}, {0.0f, 10.0f, -1.0f, 0.0f},
        {3.0f, 7.0f, kNaN, 3.0f},   {3.0f, 7.0f, kInf, 7.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lerp_clamped(" << c.a << ", " << c.b << ", " << c.c << ")");
        EXPECT_EQ(lerp_clamped(c.a, c.b, c.c), c.expected);
    }
}

// A reversed range works because both differences change sign: (12.5 − 20) / (10 − 20) = 0.75.
// With equal ends the division would be 0/0 or 1/0, so the function has to return 0 for both
// without relying on the quotient.
TEST(MathfLerp, InverseLerpIsClampedAndZeroForAnEmptyRange) {
    EXPECT_FLOAT_EQ(inverse_lerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_FLOAT_EQ(inverse_lerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_EQ(inverse_lerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(inverse_lerp(10.0f, 20.0f, 0.0f), 0.0f);
    EXPECT_EQ(inverse_lerp(4.0f, 4.0f, 4.0f), 0.0f);
    EXPECT_EQ(inverse_lerp(4.0f, 4.0f, 5.0f), 0.0f);
}

// The order of the two tests shows only when lo > hi. With lo = 10 and hi = 0, 5 is below lo and
// returns 10 at once, while 15 passes the first test and then exceeds hi, giving 0. Swapping the
// tests would change the first of these to 0.
TEST(MathfClamp, TestsLowFirstThenHigh) {
    const Ternary cases[] = {
        // {v, lo, hi, expected}
        {5.0f, 0.0f, 10.0f, 5.0f},
        {-1.0f, 0.0f, 10.0f, 0.0f},
        {11.0f, 0.0f, 10.0f, 10.0f},
        {0.0f, 0.0f, 10.0f, 0.0f},
        {10.0f, 0.0f, 10.0f, 10.0f},
        // lo > hi: anything below lo gives lo, anything else gives hi.
        {5.0f, 10.0f, 0.0f, 10.0f},
        {-5.0f, 10.0f, 0.0f, 10.0f},
        {15.0f, 10.0f, 0.0f, 0.0f},
        {10.0f, 10.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clamp(" << c.a << ", " << c.b << ", " << c.c << ")");
        EXPECT_EQ(clamp(c.a, c.b, c.c), c.expected);
    }
}

// Both comparisons in clamp are false for NaN, so the value falls through unchanged. clamp01 has
// to turn it into 0 instead, whatever the sign bit of the NaN, which is why −kNaN is tried too.
TEST(MathfClamp, PassesNaNThroughButClamp01MapsItToZero) {
    EXPECT_TRUE(std::isnan(clamp(kNaN, 0.0f, 1.0f)));
    EXPECT_EQ(clamp01(kNaN), 0.0f);
    EXPECT_EQ(clamp01(-kNaN), 0.0f);
}

TEST(MathfClamp, Clamp01) {
    const float cases[][2] = {{0.5f, 0.5f}, {-0.1f, 0.0f}, {1.1f, 1.0f},
                              {1.0f, 1.0f}, {kInf, 1.0f},  {-kInf, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(clamp01(c[0]), c[1]);
    }
}

// When the remaining distance is within max_delta, the target itself must be returned, not a sum
// that rounds near it. A negative step moves away from the target: 0 towards 10 by −2 gives −2.
TEST(MathfMoveTowards, StepsByMaxDeltaAndLandsExactlyOnTarget) {
    const Ternary cases[] = {
        // {current, target, max_delta, expected}
        {0.0f, 10.0f, 3.0f, 3.0f},
        {10.0f, 0.0f, 4.0f, 6.0f},
        {0.0f, 10.0f, 20.0f, 10.0f},
        {2.0f, 2.0f, 1.0f, 2.0f},
        {5.0f, 10.0f, 0.0f, 5.0f},
        // current + (target − current) is off by rounding here; the step must still land exactly.
        {100.1f, 0.3f, 100.0f, 0.3f},
        {3.3f, 0.3f, 3.0f, 0.3f},
        {0.0f, 10.0f, -2.0f, -2.0f},
        {0.0f, 10.0f, kInf, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "move_towards(" << c.a << ", " << c.b << ", " << c.c << ")");
        EXPECT_EQ(move_towards(c.a, c.b, c.c), c.expected);
    }
}

// A comparison with NaN is false, so neither the arrival test nor the step may be allowed to
// replace a good current value. A NaN that is already in current stays there.
TEST(MathfMoveTowards, NaNTargetOrStepLeavesCurrentAlone) {
    EXPECT_EQ(move_towards(4.0f, kNaN, 1.0f), 4.0f);
    EXPECT_EQ(move_towards(4.0f, 10.0f, kNaN), 4.0f);
    EXPECT_TRUE(std::isnan(move_towards(kNaN, 10.0f, 1.0f)));
}

// The result lies in [0, length), also for negative t: −10 is one turn below, so −10 + 360 = 350.
// A zero length returns 0, where dividing by it would give no usable number.
TEST(MathfAngles, RepeatWrapsIntoHalfOpenRange) {
    const Binary cases[] = {
        // {t, length, expected}
        {370.0f, 360.0f, 10.0f},
        {-10.0f, 360.0f, 350.0f},
        {720.0f, 360.0f, 0.0f},
        {-720.0f, 360.0f, 0.0f},
        {5.0f, 0.0f, 0.0f},
        // Just below 0: 360 − 1e-5 rounds to 360 in floats, which is outside [0, 360).
        {-1e-5f, 360.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "repeat(" << c.a << ", " << c.b << ")");
        EXPECT_EQ(repeat(c.a, c.b), c.expected);
    }
}

// The difference is wrapped into one turn and then shifted into (−180, 180]. From 10 to 350 it is
// 340, which becomes 340 − 360 = −20. An exact half turn comes out as +180 even when the target is
// given as −180.
TEST(MathfAngles, DeltaAngleIsTheShortSignedTurn) {
    const Binary cases[] = {
        // {current, target, expected}
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},    {0.0f, -180.0f, 180.0f},
        {0.0f, 540.0f, 180.0f},  {30.0f, 750.0f, 0.0f},  {-170.0f, 170.0f, -20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delta_angle(" << c.a << ", " << c.b << ")");
        EXPECT_FLOAT_EQ(delta_angle(c.a, c.b), c.expected);
    }
}

// The step follows the short signed difference, so 350 towards 10 climbs to 355. Once the 20
// degrees left fit into the step, the caller's own 10 is returned, not the equivalent 370.
TEST(MathfAngles, MoveTowardsAngleGoesTheShortWayAndLandsOnTarget) {
    EXPECT_FLOAT_EQ(move_towards_angle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_EQ(move_towards_angle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(move_towards_angle(10.0f, 350.0f, 5.0f), 5.0f);
    EXPECT_EQ(move_towards_angle(10.0f, 350.0f, kNaN), 10.0f);
}

// The result is start plus a share of the short turn and is not wrapped: 350 + 20·0.5 = 360, not
// 0. Callers that need [0, 360) must wrap it themselves.
TEST(MathfAngles, LerpAngleGoesTheShortWayWithClampedT) {
    EXPECT_FLOAT_EQ(lerp_angle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(lerp_angle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(lerp_angle(0.0f, 90.0f, 2.0f), 90.0f);
    EXPECT_FLOAT_EQ(lerp_angle(0.0f, 90.0f, -1.0f), 0.0f);
}

TEST(MathfMisc, SignCountsZeroAsPositive) {
    EXPECT_EQ(sign(0.0f), 1.0f);
    EXPECT_EQ(sign(-0.0f), 1.0f);
    EXPECT_EQ(sign(2.0f), 1.0f);
    EXPECT_EQ(sign(-1e-30f), -1.0f);
}

// The clamped t goes through t²(3 − 2t) before blending. For t = 0.25 that is 0.0625 · 2.5 =
// 0.15625, hence 1.5625 on a range of 10.
TEST(MathfMisc, SmoothStepEasesBetweenTheEnds) {
    EXPECT_FLOAT_EQ(smooth_step(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(smooth_step(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(smooth_step(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(smooth_step(2.0f, 4.0f, 3.0f), 4.0f);
}

// 2.5 tells this from rounding half to even, which would give 2. 0.49999997 catches the shortcut
// floor(x + 0.5), since that sum rounds up to 1 in floats.
TEST(MathfMisc, RoundHalfAwayFromZero) {
    const float cases[][2] = {{0.5f, 1.0f},   {-0.5f, -1.0f}, {1.5f, 2.0f},        {2.5f, 3.0f},
                              {-2.5f, -3.0f}, {2.4f, 2.0f},   {0.49999997f, 0.0f}, {-7.0f, -7.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(round_half_away(c[0]), c[1]);
    }
}

// At 1e6 a gap of 1 is a relative error of 1e-6 and passes, while a gap of 100 is 1e-4 and fails.
// Near zero a relative bound would shrink to nothing, so an absolute one must take over.
TEST(MathfMisc, ApproximatelyIsAbsoluteNearZeroAndRelativeForLargeValues) {
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-6f));
    EXPECT_FALSE(approximately(0.0f, 1e-4f));
    EXPECT_TRUE(approximately(1e6f, 1e6f + 1.0f));
    EXPECT_FALSE(approximately(1e6f, 1e6f + 100.0f));
    EXPECT_FALSE(approximately(kNaN, kNaN));
}

}  // namespace
}  // namespace hw

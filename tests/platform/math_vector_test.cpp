// Vector2 and Vector3: direction helpers used by the character and camera scripts (normalising,
// stepping, clamping, angles, projections) and the world basis (y up, +z forward, +x right).

#include <gtest/gtest.h>

#include <limits>

#include "math_expect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace hw {
namespace {

using math_expect::near;

// Checks the vector types through literal inputs, with each test standing on its own. Exact
// comparison is used where floats can represent the result or where an input must be returned
// untouched; near is used where a square root or division rounds. The degenerate cases follow a
// common line: zero-length and NaN inputs lead to a zero vector, a zero angle or the unchanged
// start, not to NaN. The scalar rules for blending and stepping are repeated here for whole
// vectors.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The inputs are small binary fractions, so each result is exact. For instance, dot is 4 − 10 +
// 1.5 = −4.5. The last line makes sure equality is strict enough to see a difference of 0.0001.
TEST(Vector3Arithmetic, OperatorsWorkComponentWise) {
    const Vector3 a{1.0f, 2.0f, 3.0f};
    const Vector3 b{4.0f, -5.0f, 0.5f};
    EXPECT_EQ(a + b, (Vector3{5.0f, -3.0f, 3.5f}));
    EXPECT_EQ(a - b, (Vector3{-3.0f, 7.0f, 2.5f}));
    EXPECT_EQ(-a, (Vector3{-1.0f, -2.0f, -3.0f}));
    EXPECT_EQ(a * 2.0f, (Vector3{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(0.5f * a, (Vector3{0.5f, 1.0f, 1.5f}));
    EXPECT_EQ(a / 4.0f, (Vector3{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(scale(a, b), (Vector3{4.0f, -10.0f, 1.5f}));
    EXPECT_EQ(min(a, b), (Vector3{1.0f, -5.0f, 0.5f}));
    EXPECT_EQ(max(a, b), (Vector3{4.0f, 2.0f, 3.0f}));
    EXPECT_EQ(dot(a, b), -4.5f);
    EXPECT_NE(a, (Vector3{1.0f, 2.0f, 3.0001f}));
}

// The operand order carries the sign: forward × up would give left. Code that builds a right
// vector from a view direction must keep up first.
TEST(Vector3Basis, RightIsUpCrossForward) {
    EXPECT_EQ(cross(Vector3::kUp, Vector3::kForward), Vector3::kRight);
    EXPECT_EQ(cross(Vector3::kForward, Vector3::kRight), Vector3::kUp);
    EXPECT_EQ(cross(Vector3::kRight, Vector3::kUp), Vector3::kForward);
    EXPECT_EQ(-Vector3::kForward, Vector3::kBack);
    EXPECT_EQ(-Vector3::kUp, Vector3::kDown);
    EXPECT_EQ(-Vector3::kRight, Vector3::kLeft);
}

// The cutoff applies to the length, not to single components. 2e-5 is still normalised, 1e-5 is
// not, and (6e-6, 0, 6e-6) with a length of about 8.5e-6 gives zero. Callers must therefore expect
// a zero vector as well as a unit one.
TEST(Vector3Normalized, HasUnitLengthOrIsZeroBelowTheThreshold) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}},   {{0.0f, -2e-5f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},   {{1e-5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{6e-6f, 0.0f, 6e-6f}, {0.0f, 0.0f, 0.0f}}, {{kNaN, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << ", " << c.v.y << ", " << c.v.z);
        EXPECT_TRUE(near(c.v.normalized(), c.expected));
    }
}

// The 0.0573 degree row needs more than an acos of the cosine: near 1, float cosines are so coarse
// that the error would be about 0.001 degrees, over the tolerance of 1e-4. A zero vector has no
// direction and reports 0.
TEST(Vector3Angle, IsUnsignedDegreesAndAccurateForSmallAngles) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::kRight, Vector3::kForward, 90.0f},
        {Vector3::kForward, Vector3::kBack, 180.0f},
        {Vector3::kForward, {0.0f, 0.0f, 3.0f}, 0.0f},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 45.0f},
        {{1.0f, 0.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}, 135.0f},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 1e-3f, 0.0f}, 0.0572958f},
        {Vector3::kZero, Vector3::kUp, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(angle(c.from, c.to), c.degrees, 1e-4f);
    }
}

// The normal need not have unit length, as the projection divides by its squared length: for (1,
// 1, 0) that is 3/2 along each axis. A zero normal gives a zero projection and leaves v whole on
// the plane, so the two parts still add up to v.
TEST(Vector3Projection, SplitsAlongAndAcrossANormal) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_TRUE(near(project(v, {0.0f, 5.0f, 0.0f}), {0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(near(project_on_plane(v, {0.0f, 5.0f, 0.0f}), {1.0f, 0.0f, 3.0f}));
    EXPECT_TRUE(near(project(v, {1.0f, 1.0f, 0.0f}), {1.5f, 1.5f, 0.0f}));
    EXPECT_EQ(project(v, Vector3::kZero), Vector3::kZero);
    EXPECT_EQ(project_on_plane(v, Vector3::kZero), v);
}

// At t = 1.5 each component runs past b by half the difference, so y is 10 − 10·1.5 = −5. The
// clamped variant returns the end itself, and NaN counts as t = 0.
TEST(Vector3Interpolation, LerpExtrapolatesAndTheClampedVariantStops) {
    const Vector3 a{0.0f, 10.0f, -2.0f};
    const Vector3 b{4.0f, 0.0f, 2.0f};
    EXPECT_EQ(lerp(a, b, 0.25f), (Vector3{1.0f, 7.5f, -1.0f}));
    EXPECT_EQ(lerp(a, b, 1.5f), (Vector3{6.0f, -5.0f, 4.0f}));
    EXPECT_EQ(lerp_clamped(a, b, 1.5f), b);
    EXPECT_EQ(lerp_clamped(a, b, -1.0f), a);
    EXPECT_EQ(lerp_clamped(a, b, kNaN), a);
}

TEST(Vector3MoveTowards, StepsAlongTheLineAndLandsExactly) {
    const Vector3 from{100.1f, 0.0f, 0.0f};
    const Vector3 to{0.3f, 0.0f, 0.0f};
    EXPECT_TRUE(near(move_towards(from, to, 10.0f), {90.1f, 0.0f, 0.0f}));
    EXPECT_EQ(move_towards(from, to, 99.8f), to);
    EXPECT_EQ(move_towards(Vector3{3.3f, 0.0f, 0.0f}, Vector3{0.3f, 0.0f, 0.0f}, 3.0f),
              (Vector3{0.3f, 0.0f, 0.0f}));
    EXPECT_EQ(move_towards(from, to, 1e6f), to);
    EXPECT_TRUE(near(move_towards(Vector3::kZero, {3.0f, 4.0f, 0.0f}, 2.5f), {1.5f, 2.0f, 0.0f}));
    EXPECT_EQ(move_towards(from, to, 0.0f), from);
    EXPECT_EQ(move_towards(from, to, kNaN), from);
    EXPECT_EQ(move_towards(from, {kNaN, 0.0f, 0.0f}, 1.0f), from);
}

// A vector whose length equals the limit must come back bit for bit, without being rescaled. A
// negative limit gives zero, where scaling by it would turn the vector round.
TEST(Vector3ClampMagnitude, ShortensOnlyLongVectors) {
    const Vector3 v{0.0f, 3.0f, 4.0f};
    EXPECT_EQ(clamp_magnitude(v, 10.0f), v);
    EXPECT_EQ(clamp_magnitude(v, 5.0f), v);
    EXPECT_TRUE(near(clamp_magnitude(v, 2.5f), {0.0f, 1.5f, 2.0f}));
    EXPECT_EQ(clamp_magnitude(v, -1.0f), Vector3::kZero);
    EXPECT_EQ(clamp_magnitude(v, kNaN), Vector3::kZero);
}

TEST(Vector3Distance, IsTheLengthOfTheDifference) {
    EXPECT_FLOAT_EQ(distance(Vector3{1.0f, 1.0f, 1.0f}, Vector3{3.0f, 1.0f, -1.0f}), 2.8284271f);
    EXPECT_FLOAT_EQ((Vector3{1.0f, 2.0f, 2.0f}).sqr_magnitude(), 9.0f);
    EXPECT_FLOAT_EQ((Vector3{1.0f, 2.0f, 2.0f}).magnitude(), 3.0f);
}

TEST(Vector2, NormalizeStepClampAndInterpolate) {
    EXPECT_TRUE(near(Vector2{-3.0f, 4.0f}.normalized(), {-0.6f, 0.8f}));
    EXPECT_EQ(Vector2{}.normalized(), Vector2::kZero);
    // Each component is 5e-6, so the length is about 7.1e-6 and falls under the same cutoff as in
    // Vector3.
    EXPECT_EQ((Vector2{5e-6f, 5e-6f}).normalized(), Vector2::kZero);
    EXPECT_FLOAT_EQ(distance(Vector2{0.0f, 0.0f}, Vector2{30.0f, 40.0f}), 50.0f);
    // The distance is 50, so a step of 5 covers a tenth of it, (3, 4).
    EXPECT_TRUE(near(move_towards(Vector2::kZero, {30.0f, 40.0f}, 5.0f), {3.0f, 4.0f}));
    EXPECT_EQ(move_towards(Vector2{3.3f, 0.0f}, {0.3f, 0.0f}, 3.0f), (Vector2{0.3f, 0.0f}));
    EXPECT_EQ(move_towards(Vector2::kOne, {2.0f, 2.0f}, kNaN), Vector2::kOne);
    EXPECT_TRUE(near(clamp_magnitude(Vector2{30.0f, 40.0f}, 5.0f), {3.0f, 4.0f}));
    // The components are blended as plain numbers. Going from 170 to 190 passes through 180 with
    // no angle wrapping.
    EXPECT_EQ(lerp(Vector2{170.0f, 10.0f}, Vector2{190.0f, 30.0f}, 0.25f), (Vector2{175.0f, 15.0f}));
    EXPECT_EQ(lerp(Vector2::kZero, Vector2::kUp, -1.0f), (Vector2{0.0f, -1.0f}));
    EXPECT_EQ(lerp_clamped(Vector2::kZero, Vector2::kRight, 3.0f), Vector2::kRight);
    EXPECT_FLOAT_EQ(dot(Vector2::kRight, Vector2::kUp), 0.0f);
}

}  // namespace
}  // namespace hw

// Rotations: the camera's yaw-pitch convention (positive yaw turns +z toward +x, positive pitch looks
// down), composition order, Euler angle round trips, look rotations and the interpolations.

#include <gtest/gtest.h>

#include <limits>

#include "math_expect.h"
#include "platform/math/quaternion.h"

namespace hw {
namespace {

using math_expect::near;

// Checks quaternion rotations mostly by turning known vectors and comparing where they land, so
// the tests hold for either sign of the same rotation. Angles are in degrees, and the basis is +x
// right, +y up, +z forward. The early tests fix the sign and order conventions; the later ones use
// yaw_pitch, angle_axis and euler as references for look rotations, angles and interpolation.
// Results that involve trigonometry go through near or EXPECT_NEAR, while fallbacks and arrivals
// are compared exactly.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The cosine of 30 degrees, the part of a unit view vector left in the horizontal plane after a 30
// degree pitch.
constexpr float kHalfRoot3 = 0.8660254f;

// yaw_pitch takes the pitch first and the yaw second, despite its name, as euler(pitch, yaw, 0)
// does. Swapping the arguments compiles without complaint, but rows such as (0, 90) would then
// look down instead of to the right.
TEST(QuaternionYawPitch, MatchesTheCameraConvention) {
    struct Case {
        float pitch, yaw;
        Vector3 input, expected;
    };
    const Case cases[] = {
        {0.0f, 90.0f, Vector3::kForward, {1.0f, 0.0f, 0.0f}},
        {0.0f, -90.0f, Vector3::kForward, {-1.0f, 0.0f, 0.0f}},
        {0.0f, 180.0f, Vector3::kForward, {0.0f, 0.0f, -1.0f}},
        {0.0f, 90.0f, Vector3::kRight, {0.0f, 0.0f, -1.0f}},
        {90.0f, 0.0f, Vector3::kForward, {0.0f, -1.0f, 0.0f}},
        {-90.0f, 0.0f, Vector3::kForward, {0.0f, 1.0f, 0.0f}},
        {90.0f, 0.0f, Vector3::kUp, {0.0f, 0.0f, 1.0f}},
        {30.0f, 0.0f, Vector3::kForward, {0.0f, -0.5f, kHalfRoot3}},
        // Pitch first, then yaw about world up: the tilted view swings round to +x.
        {30.0f, 90.0f, Vector3::kForward, {kHalfRoot3, -0.5f, 0.0f}},
        {30.0f, 90.0f, Vector3::kRight, {0.0f, 0.0f, -1.0f}},
        {45.0f, 180.0f, Vector3::kForward, {0.0f, -0.7071068f, -0.7071068f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "R(" << c.pitch << ", " << c.yaw << ")");
        const Quaternion r = Quaternion::yaw_pitch(c.pitch, c.yaw);
        EXPECT_TRUE(near(r * c.input, c.expected));
        EXPECT_TRUE(near(r, Quaternion::euler(c.pitch, c.yaw, 0.0f)));
    }
}

// With yaw * pitch, forward is first pitched to straight down and the yaw about the vertical
// leaves it there. With pitch * yaw, it is first turned to +x, which is the pitch axis, so the
// pitch has no effect.
TEST(QuaternionComposition, ProductAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::angle_axis(90.0f, Vector3::kUp);
    const Quaternion pitch = Quaternion::angle_axis(90.0f, Vector3::kRight);
    EXPECT_TRUE(near((yaw * pitch) * Vector3::kForward, {0.0f, -1.0f, 0.0f}));
    EXPECT_TRUE(near((pitch * yaw) * Vector3::kForward, {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(near((yaw * pitch) * Vector3::kForward, yaw * (pitch * Vector3::kForward)));
    EXPECT_TRUE(
        near(Quaternion::yaw_pitch(30.0f, 60.0f),
             Quaternion::angle_axis(60.0f, Vector3::kUp) * Quaternion::angle_axis(30.0f, Vector3::kRight)));
}

TEST(QuaternionEuler, AppliesRollThenPitchThenYaw) {
    EXPECT_TRUE(near(Quaternion::euler(0.0f, 0.0f, 90.0f) * Vector3::kRight, Vector3::kUp));
    // Three right angles show the order: roll takes right to up, pitch takes up to forward, and
    // yaw takes forward back to right. Another order would end on a different axis.
    EXPECT_TRUE(near(Quaternion::euler(90.0f, 90.0f, 90.0f) * Vector3::kRight, Vector3::kRight));
    EXPECT_TRUE(near(Quaternion::euler(90.0f, 90.0f, 90.0f) * Vector3::kForward, Vector3::kDown));
}

// Angles come back in one standard form: each is in [0, 360), and pitch stays within 90 degrees of
// level, so −30 returns as 330 and 725 as 5. Code that stores Euler angles and reads them back
// cannot expect its own numbers, only the same rotation.
TEST(QuaternionEuler, AnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
        {{350.0f, 200.0f, 5.0f}, {350.0f, 200.0f, 5.0f}},
        {{300.0f, 90.0f, 180.0f}, {300.0f, 90.0f, 180.0f}},
        {{0.0f, 270.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
        {{89.0f, 45.0f, 10.0f}, {89.0f, 45.0f, 10.0f}},
        {{-30.0f, -90.0f, -45.0f}, {330.0f, 270.0f, 315.0f}},
        {{0.0f, 725.0f, 0.0f}, {0.0f, 5.0f, 0.0f}},
        // Pitch beyond 90 is the same rotation as a flipped yaw and roll.
        {{120.0f, 0.0f, 0.0f}, {60.0f, 180.0f, 180.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        const Vector3 e = Quaternion::euler(c.input.x, c.input.y, c.input.z).euler_angles();
        EXPECT_NEAR(e.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(e.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(e.z, c.expected.z, 1e-3f);
    }
}

// Adding 360 to a tiny negative angle rounds to 360 itself in floats, which is outside the
// half-open range. The wrap has to catch that case.
TEST(QuaternionEuler, EveryAngleStaysBelow360) {
    const Vector3 e = Quaternion::euler(-1e-5f, -1e-5f, -1e-5f).euler_angles();
    for (const float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
}

// At a pitch of ±90 yaw and roll turn about the same line, so only their combination can be
// recovered. Looking straight down (90) it is yaw − roll, 30 − 20 = 10; straight up (270) it is
// yaw + roll, 10 + 70 = 80. Roll is then set to exactly 0.
TEST(QuaternionEuler, StraightUpOrDownPutsTheWholeTurnIntoYaw) {
    struct Case {
        Vector3 input;
        float pitch, yaw;
    };
    const Case cases[] = {
        {{90.0f, 30.0f, 20.0f}, 90.0f, 10.0f},
        {{90.0f, 123.0f, -17.0f}, 90.0f, 140.0f},
        {{-90.0f, 10.0f, 70.0f}, 270.0f, 80.0f},
        {{270.0f, 45.0f, 45.0f}, 270.0f, 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        const Quaternion q = Quaternion::euler(c.input.x, c.input.y, c.input.z);
        const Vector3 e = q.euler_angles();
        EXPECT_NEAR(e.x, c.pitch, 1e-2f);
        EXPECT_NEAR(e.y, c.yaw, 1e-2f);
        EXPECT_EQ(e.z, 0.0f);
        // Building the rotation again from the reported angles shows that moving the roll into the
        // yaw loses nothing.
        EXPECT_TRUE(near(Quaternion::euler(e.x, e.y, e.z), q, 1e-2f));
    }
}

// The direction fixes forward exactly, while the hint only chooses the roll about it, so neither
// needs unit length nor a right angle between them. For (1, 1, 0) with the hint straight up, up
// becomes (−0.707, 0.707, 0) and right is (0, 0, −1).
TEST(QuaternionLookRotation, AlignsForwardAndKeepsUpClose) {
    struct Case {
        Vector3 direction, up_hint;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, Vector3::kUp},    {{0.0f, 0.0f, -3.0f}, Vector3::kUp},
        {{1.0f, 1.0f, 0.0f}, Vector3::kUp},    {{-2.0f, -5.0f, 1.0f}, Vector3::kUp},
        {{0.0f, 0.0f, 1.0f}, Vector3::kRight}, {{0.3f, 0.0f, -1.0f}, {0.0f, 2.0f, 1.0f}},
        {{-1.0f, 0.0f, -1e-3f}, Vector3::kUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << ", " << c.direction.y << ", " << c.direction.z);
        const Quaternion q = Quaternion::look_rotation(c.direction, c.up_hint);
        const Vector3 f = c.direction.normalized();
        EXPECT_TRUE(near(q.forward(), f));
        // The best possible up is the part of the hint at right angles to the view. Right then
        // follows as up × forward, the same order as in the world basis.
        const Vector3 expected_up = project_on_plane(c.up_hint, f).normalized();
        EXPECT_TRUE(near(q.up(), expected_up));
        EXPECT_TRUE(near(q.right(), cross(expected_up, f)));
    }
}

// Forward alone is enough to recover the rotation here because yaw_pitch adds no roll. A rotation
// with roll would come back without it.
TEST(QuaternionLookRotation, InvertsTheYawPitchRotation) {
    const Quaternion r = Quaternion::yaw_pitch(30.0f, 60.0f);
    EXPECT_TRUE(near(Quaternion::look_rotation(r.forward()), r));
    EXPECT_NEAR(Quaternion::look_rotation({-1.0f, 0.0f, 0.0f}).euler_angles().y, 270.0f, 1e-3f);
}

// Zero and NaN directions give no heading, so the result is the exact identity. A direction along
// the up hint is valid but leaves the roll open, so only forward and unit length are checked.
TEST(QuaternionLookRotation, DegenerateDirections) {
    EXPECT_EQ(Quaternion::look_rotation(Vector3::kZero), Quaternion::kIdentity);
    EXPECT_EQ(Quaternion::look_rotation({kNaN, 0.0f, 0.0f}), Quaternion::kIdentity);
    for (const Vector3& d : {Vector3::kUp, Vector3{0.0f, -4.0f, 0.0f}}) {
        SCOPED_TRACE(d.y);
        const Quaternion q = Quaternion::look_rotation(d);
        EXPECT_TRUE(near(q.forward(), d.normalized()));
        EXPECT_NEAR(dot(q, q), 1.0f, 1e-5f);
    }
    // Opposite vectors have a zero cross product and thus no natural axis, so a half turn about
    // some perpendicular axis must be chosen. Only the landing point is fixed, not the axis.
    EXPECT_TRUE(near(Quaternion::from_to_rotation(Vector3::kForward, Vector3::kBack) * Vector3::kForward,
                     Vector3::kBack));
}

TEST(QuaternionAngle, IsTheShortestTurnInDegrees) {
    const Quaternion id = Quaternion::kIdentity;
    EXPECT_NEAR(angle(id, Quaternion::angle_axis(90.0f, Vector3::kUp)), 90.0f, 1e-3f);
    EXPECT_NEAR(angle(id, Quaternion::angle_axis(270.0f, Vector3::kUp)), 90.0f, 1e-3f);
    EXPECT_NEAR(angle(id, Quaternion::angle_axis(180.0f, Vector3::kRight)), 180.0f, 1e-3f);
    // The cosine of half of 0.01 degrees rounds to 1 in floats, so an acos of the dot product
    // would report 0. The tight tolerance demands a formula that keeps small angles.
    EXPECT_NEAR(angle(id, Quaternion::angle_axis(0.01f, Vector3::kUp)), 0.01f, 1e-5f);
    const Quaternion q = Quaternion::euler(10.0f, 20.0f, 30.0f);
    // q and −q are the same rotation, so the sign of the dot product must not count.
    EXPECT_NEAR(angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
    EXPECT_NEAR(angle(q, Quaternion::angle_axis(40.0f, {1.0f, 2.0f, 3.0f}) * q), 40.0f, 1e-3f);
}

// A zero axis cannot be normalised, so the angle is dropped and the identity returned instead of
// NaN components.
TEST(QuaternionAngleAxis, NormalisesTheAxisAndIgnoresAZeroAxis) {
    EXPECT_TRUE(near(Quaternion::angle_axis(90.0f, {0.0f, 5.0f, 0.0f}) * Vector3::kForward, Vector3::kRight));
    EXPECT_EQ(Quaternion::angle_axis(90.0f, Vector3::kZero), Quaternion::kIdentity);
}

TEST(QuaternionInverse, UndoesTheRotation) {
    const Quaternion q = Quaternion::euler(35.0f, -120.0f, 10.0f);
    const Vector3 v{1.0f, -2.0f, 0.5f};
    EXPECT_TRUE(near(q.inverse() * (q * v), v));
    EXPECT_TRUE(near(q * q.inverse(), Quaternion::kIdentity));
    // A zero quaternion has no direction, and dividing by its length would give NaN. Both inverse
    // and normalized fall back to the identity.
    EXPECT_EQ(Quaternion({0.0f, 0.0f, 0.0f, 0.0f}).inverse(), Quaternion::kIdentity);
    EXPECT_EQ(Quaternion({0.0f, 0.0f, 0.0f, 0.0f}).normalized(), Quaternion::kIdentity);
    EXPECT_EQ(Quaternion({0.0f, 0.0f, 0.0f, 2.0f}).normalized(), Quaternion::kIdentity);
}

// The quaternion for the opposite sign must be flipped when the dot product is negative. Without
// that, halfway from the identity to negated_to would be a yaw of −135 instead of 45. A target yaw
// of 270 is likewise reached through −90, so its midpoint is −45.
TEST(QuaternionInterpolation, SlerpAndLerpTakeTheShortArcWithClampedT) {
    const Quaternion from = Quaternion::kIdentity;
    const Quaternion to = Quaternion::yaw_pitch(0.0f, 90.0f);
    const Quaternion negated_to{-to.x, -to.y, -to.z, -to.w};
    EXPECT_TRUE(near(slerp(from, to, 0.5f), Quaternion::yaw_pitch(0.0f, 45.0f)));
    EXPECT_TRUE(near(slerp(from, to, 0.25f), Quaternion::yaw_pitch(0.0f, 22.5f)));
    EXPECT_TRUE(near(slerp(from, negated_to, 0.5f), Quaternion::yaw_pitch(0.0f, 45.0f)));
    EXPECT_TRUE(
        near(slerp(from, Quaternion::yaw_pitch(0.0f, 270.0f), 0.5f), Quaternion::yaw_pitch(0.0f, -45.0f)));
    EXPECT_TRUE(near(slerp(from, to, 2.0f), to));
    EXPECT_TRUE(near(slerp(from, to, -1.0f), from));
    EXPECT_TRUE(near(lerp(from, to, 0.5f), Quaternion::yaw_pitch(0.0f, 45.0f)));
    EXPECT_TRUE(near(lerp(from, negated_to, 0.5f), Quaternion::yaw_pitch(0.0f, 45.0f)));
    EXPECT_TRUE(near(lerp(from, to, 3.0f), to));
    // A plain component blend at 0.25 has a squared length of about 0.89, so this fails unless
    // lerp normalises. The angle is not compared with 22.5, because a normalised blend does not
    // turn at an even rate; it would be near 21.6.
    const Quaternion quarter = lerp(from, to, 0.25f);
    EXPECT_NEAR(dot(quarter, quarter), 1.0f, 1e-5f);
}

// Reaching the target returns it unchanged, so a caller can test arrival with ==. A zero, negative
// or NaN step leaves the rotation alone, unlike the scalar move_towards, where a negative step
// moves away.
TEST(QuaternionRotateTowards, StepsByAtMostMaxDegreesAndLandsExactly) {
    const Quaternion from = Quaternion::kIdentity;
    const Quaternion to = Quaternion::yaw_pitch(0.0f, 90.0f);
    EXPECT_TRUE(near(rotate_towards(from, to, 30.0f), Quaternion::yaw_pitch(0.0f, 30.0f)));
    EXPECT_EQ(rotate_towards(from, to, 90.0f), to);
    EXPECT_EQ(rotate_towards(from, to, 1000.0f), to);
    EXPECT_EQ(rotate_towards(from, to, 0.0f), from);
    EXPECT_EQ(rotate_towards(from, to, -10.0f), from);
    EXPECT_EQ(rotate_towards(from, to, kNaN), from);
}

TEST(QuaternionAxes, AreTheImagesOfTheWorldAxes) {
    const Quaternion q = Quaternion::yaw_pitch(0.0f, 90.0f);
    EXPECT_TRUE(near(q.forward(), Vector3::kRight));
    EXPECT_TRUE(near(q.right(), Vector3::kBack));
    EXPECT_TRUE(near(q.up(), Vector3::kUp));
    // A default-constructed quaternion is the identity, not all zeros, so it can be used as a
    // rotation at once.
    EXPECT_EQ(Quaternion{}, Quaternion::kIdentity);
    const Vector3 v{1.0f, 2.0f, 3.0f};
    EXPECT_EQ(Quaternion::kIdentity * v, v);
}

}  // namespace
}  // namespace hw

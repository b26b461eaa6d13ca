#pragma once
// Assertion helpers for the math tests: approximate comparisons that print both values on failure.

#include <gtest/gtest.h>

#include "platform/math.h"

namespace hw::math_expect {

/// Passes when each component of actual is within tolerance of expected.
inline ::testing::AssertionResult near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-5f) {
    if (approximately_equal(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

/// Passes when each component of actual is within tolerance of expected.
inline ::testing::AssertionResult near(const Vector2& actual, const Vector2& expected,
                                       float tolerance = 1e-5f) {
    if (approximately_equal(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << "), want ("
                                         << expected.x << ", " << expected.y << ")";
}

/// Passes when actual and expected are the same rotation within max_degrees.
inline ::testing::AssertionResult near(const Quaternion& actual, const Quaternion& expected,
                                       float max_degrees = 1e-3f) {
    if (approximately_equal(actual, expected, max_degrees)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << "), want ("
           << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << "), "
           << angle(actual, expected) << " degrees apart";
}

}  // namespace hw::math_expect

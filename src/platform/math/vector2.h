#pragma once
// Two-component float vector: screen positions and pixel motion, yaw/pitch pairs, 2D offsets.

#include <cmath>

#include "platform/math/mathf.h"

namespace hw {

/// A pair of floats (x, y); a plain value, zero by default.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    /// (0, 0).
    static const Vector2 kZero;
    /// (1, 1).
    static const Vector2 kOne;
    /// (0, 1).
    static const Vector2 kUp;
    /// (1, 0).
    static const Vector2 kRight;

    /// Length squared; cheap, for comparisons against a squared distance.
    constexpr float sqr_magnitude() const { return x * x + y * y; }
    /// Length.
    float magnitude() const { return std::sqrt(sqr_magnitude()); }
    /// Same direction with length 1, or zero when the length is kNormalizeThreshold (1e-5) or less.
    Vector2 normalized() const;

    /// Adds component-wise.
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    /// Subtracts component-wise.
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    /// Scales both components.
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    /// Divides both components (IEEE rules: dividing by 0 gives infinities or NaN).
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    /// Exact component-wise equality; use approximately_equal for computed values.
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

inline constexpr Vector2 Vector2::kZero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::kOne{1.0f, 1.0f};
inline constexpr Vector2 Vector2::kUp{0.0f, 1.0f};
inline constexpr Vector2 Vector2::kRight{1.0f, 0.0f};

/// Component-wise sum.
constexpr Vector2 operator+(Vector2 a, const Vector2& b) {
    return a += b;
}
/// Component-wise difference.
constexpr Vector2 operator-(Vector2 a, const Vector2& b) {
    return a -= b;
}
/// Both components negated.
constexpr Vector2 operator-(const Vector2& v) {
    return {-v.x, -v.y};
}
/// Scaled by s.
constexpr Vector2 operator*(Vector2 v, float s) {
    return v *= s;
}
/// Scaled by s.
constexpr Vector2 operator*(float s, Vector2 v) {
    return v *= s;
}
/// Divided by s (IEEE rules for 0).
constexpr Vector2 operator/(Vector2 v, float s) {
    return v /= s;
}

inline Vector2 Vector2::normalized() const {
    const float length = magnitude();
    if (!(length > kNormalizeThreshold)) return kZero;
    return *this / length;
}

/// True when each component is approximately equal (see approximately for the tolerance).
constexpr bool approximately_equal(const Vector2& a, const Vector2& b, float tolerance = kApproxTolerance) {
    return approximately(a.x, b.x, tolerance) && approximately(a.y, b.y, tolerance);
}

/// Dot product.
constexpr float dot(const Vector2& a, const Vector2& b) {
    return a.x * b.x + a.y * b.y;
}

/// Distance between two points.
inline float distance(const Vector2& a, const Vector2& b) {
    return (b - a).magnitude();
}

/// Component-wise a + (b − a)·t, t not clamped.
constexpr Vector2 lerp(const Vector2& a, const Vector2& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

/// Component-wise lerp with t limited by clamp01 (a NaN t gives a).
constexpr Vector2 lerp_clamped(const Vector2& a, const Vector2& b, float t) {
    return lerp(a, b, clamp01(t));
}

/// Steps current toward target by at most max_distance along the straight line, landing exactly on
/// target when it is within reach; a negative max_distance moves away. A NaN target or max_distance
/// leaves current unchanged.
inline Vector2 move_towards(const Vector2& current, const Vector2& target, float max_distance) {
    const Vector2 to = target - current;
    const float sqr_dist = to.sqr_magnitude();
    if (is_nan(sqr_dist) || is_nan(max_distance)) return current;
    if (sqr_dist == 0.0f || (max_distance >= 0.0f && sqr_dist <= max_distance * max_distance)) return target;
    return current + to * (max_distance / std::sqrt(sqr_dist));
}

/// v shortened to max_length when it is longer, else v; a negative or NaN limit counts as 0.
inline Vector2 clamp_magnitude(const Vector2& v, float max_length) {
    const float limit = max_length > 0.0f ? max_length : 0.0f;
    const float sqr_length = v.sqr_magnitude();
    if (!(sqr_length > limit * limit)) return v;
    return v * (limit / std::sqrt(sqr_length));
}

}  // namespace hw

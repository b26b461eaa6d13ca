#pragma once
// Three-component float vector: world positions, directions, velocities and scales. World space has
// y up; an object looks along +z and its right is +x.

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/portable_math.h"

namespace hw {

/// Three floats (x, y, z); a plain value, zero by default.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    /// (0, 0, 0).
    static const Vector3 kZero;
    /// (1, 1, 1).
    static const Vector3 kOne;
    /// World forward, (0, 0, 1).
    static const Vector3 kForward;
    /// (0, 0, −1).
    static const Vector3 kBack;
    /// World up, (0, 1, 0).
    static const Vector3 kUp;
    /// (0, −1, 0).
    static const Vector3 kDown;
    /// World right, (1, 0, 0).
    static const Vector3 kRight;
    /// (−1, 0, 0).
    static const Vector3 kLeft;

    /// Length squared; cheap, for comparisons against a squared distance.
    constexpr float sqr_magnitude() const { return x * x + y * y + z * z; }
    /// Length.
    float magnitude() const { return std::sqrt(sqr_magnitude()); }
    /// Same direction with length 1, or zero when the length is kNormalizeThreshold (1e-5) or less.
    Vector3 normalized() const;

    /// Adds component-wise.
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    /// Subtracts component-wise.
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    /// Scales every component.
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    /// Divides every component (IEEE rules: dividing by 0 gives infinities or NaN).
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    /// Exact component-wise equality; use approximately_equal for computed values.
    friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

inline constexpr Vector3 Vector3::kZero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::kOne{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::kBack{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::kLeft{-1.0f, 0.0f, 0.0f};

/// Component-wise sum.
constexpr Vector3 operator+(Vector3 a, const Vector3& b) {
    return a += b;
}
/// Component-wise difference.
constexpr Vector3 operator-(Vector3 a, const Vector3& b) {
    return a -= b;
}
/// Every component negated.
constexpr Vector3 operator-(const Vector3& v) {
    return {-v.x, -v.y, -v.z};
}
/// Scaled by s.
constexpr Vector3 operator*(Vector3 v, float s) {
    return v *= s;
}
/// Scaled by s.
constexpr Vector3 operator*(float s, Vector3 v) {
    return v *= s;
}
/// Divided by s (IEEE rules for 0).
constexpr Vector3 operator/(Vector3 v, float s) {
    return v /= s;
}

inline Vector3 Vector3::normalized() const {
    const float length = magnitude();
    if (!(length > kNormalizeThreshold)) return kZero;
    return *this / length;
}

/// True when each component is approximately equal (see approximately for the tolerance).
constexpr bool approximately_equal(const Vector3& a, const Vector3& b, float tolerance = kApproxTolerance) {
    return approximately(a.x, b.x, tolerance) && approximately(a.y, b.y, tolerance) &&
           approximately(a.z, b.z, tolerance);
}

/// Dot product.
constexpr float dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// Cross product a × b (right-handed formula: cross(kUp, kForward) is kRight).
constexpr Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// Component-wise product (for example a size times a scale).
constexpr Vector3 scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

/// Component-wise minimum.
constexpr Vector3 min(const Vector3& a, const Vector3& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}

/// Component-wise maximum.
constexpr Vector3 max(const Vector3& a, const Vector3& b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

/// Distance between two points.
inline float distance(const Vector3& a, const Vector3& b) {
    return (b - a).magnitude();
}

/// Unsigned angle between two directions, degrees in [0, 180]; 0 when either is zero.
inline float angle(const Vector3& from, const Vector3& to) {
    return portable::atan2(cross(from, to).magnitude(), dot(from, to)) * kRadToDeg;
}

/// The part of v along on_normal (which need not be unit length); zero when on_normal is zero.
inline Vector3 project(const Vector3& v, const Vector3& on_normal) {
    const float sqr_length = on_normal.sqr_magnitude();
    if (!(sqr_length > kNormalizeThreshold * kNormalizeThreshold)) return Vector3::kZero;
    return on_normal * (dot(v, on_normal) / sqr_length);
}

/// v with its part along plane_normal removed; v itself when plane_normal is zero.
inline Vector3 project_on_plane(const Vector3& v, const Vector3& plane_normal) {
    return v - project(v, plane_normal);
}

/// Component-wise a + (b − a)·t, t not clamped.
constexpr Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

/// Component-wise lerp with t limited by clamp01 (a NaN t gives a).
constexpr Vector3 lerp_clamped(const Vector3& a, const Vector3& b, float t) {
    return lerp(a, b, clamp01(t));
}

/// Steps current toward target by at most max_distance along the straight line, landing exactly on
/// target when it is within reach; a negative max_distance moves away. A NaN target or max_distance
/// leaves current unchanged.
inline Vector3 move_towards(const Vector3& current, const Vector3& target, float max_distance) {
    const Vector3 to = target - current;
    const float sqr_dist = to.sqr_magnitude();
    if (is_nan(sqr_dist) || is_nan(max_distance)) return current;
    if (sqr_dist == 0.0f || (max_distance >= 0.0f && sqr_dist <= max_distance * max_distance)) return target;
    return current + to * (max_distance / std::sqrt(sqr_dist));
}

/// v shortened to max_length when it is longer, else v; a negative or NaN limit counts as 0.
inline Vector3 clamp_magnitude(const Vector3& v, float max_length) {
    const float limit = max_length > 0.0f ? max_length : 0.0f;
    const float sqr_length = v.sqr_magnitude();
    if (!(sqr_length > limit * limit)) return v;
    return v * (limit / std::sqrt(sqr_length));
}

}  // namespace hw

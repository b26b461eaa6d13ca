#pragma once
// Unit rotations. Conventions: (a * b) applies b first, then a; q * v rotates the vector v. An object
// looks along the +z axis of its rotation, its right is +x and its up is +y. Angles are degrees.

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/portable_math.h"
#include "platform/math/vector3.h"

namespace hw {

/// A rotation stored as a unit quaternion (x, y, z, w); the identity by default.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    /// No rotation.
    static const Quaternion kIdentity;

    /// Rotation by degrees about axis (any length; a zero axis gives the identity), right-handed:
    /// angle_axis(90, kUp) turns +z to +x, angle_axis(90, kRight) turns +z to −y.
    static Quaternion angle_axis(float degrees, const Vector3& axis);
    /// Rotation by z_deg about +z, then x_deg about +x, then y_deg about +y (degrees); euler(p, y, 0)
    /// is the yaw-pitch rotation.
    static Quaternion euler(float x_deg, float y_deg, float z_deg);
    /// The camera's yaw-pitch rotation R(pitch, yaw): pitch about +x (positive looks down), then
    /// yaw about world up (positive turns +z toward +x), roll 0; degrees.
    static Quaternion yaw_pitch(float pitch_deg, float yaw_deg) { return euler(pitch_deg, yaw_deg, 0.0f); }
    /// Shortest rotation turning direction from into direction to; identity when either is zero.
    static Quaternion from_to_rotation(const Vector3& from, const Vector3& to);
    /// Rotation whose +z looks along direction and whose +y is as close to up_hint as possible;
    /// identity for a zero direction, the shortest turn from +z when direction is parallel to up_hint.
    static Quaternion look_rotation(const Vector3& direction, const Vector3& up_hint = Vector3::kUp);

    /// Same rotation with length 1; the identity for a zero (or NaN) quaternion.
    Quaternion normalized() const;
    /// The opposite rotation (q.inverse() * q is the identity); the identity for a zero quaternion.
    Quaternion inverse() const;
    /// Euler angles (x, y, z) in degrees, each in [0, 360), such that euler(x, y, z) gives this
    /// rotation; pitch straight up or down puts all the turn about the vertical into y and leaves z 0.
    Vector3 euler_angles() const;
    /// Where this rotation takes +z.
    Vector3 forward() const;
    /// Where this rotation takes +x.
    Vector3 right() const;
    /// Where this rotation takes +y.
    Vector3 up() const;

    /// Exact component-wise equality (q and −q, the same rotation, compare unequal); see
    /// approximately_equal.
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

inline constexpr Quaternion Quaternion::kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

/// Composition: the rotation that applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// v rotated by q (q assumed unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * cross(u, v);
    return v + q.w * t + cross(u, t);
}

/// Four-component dot product; its magnitude is the cosine of half the angle between unit rotations.
constexpr float dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// Smallest angle that turns a into b, degrees in [0, 180].
inline float angle(const Quaternion& a, const Quaternion& b) {
    const Quaternion a_conjugate{-a.x, -a.y, -a.z, a.w};
    const Quaternion r = a_conjugate * b;
    const float axis_part = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * portable::atan2(axis_part, abs_value(r.w)) * kRadToDeg;
}

/// True when a and b are the same rotation within max_degrees (q and −q count as equal).
inline bool approximately_equal(const Quaternion& a, const Quaternion& b, float max_degrees = 1e-3f) {
    return angle(a, b) <= max_degrees;
}

namespace math_detail {

/// a·wa + b·wb component-wise; a building block of the interpolations, not a rotation by itself.
constexpr Quaternion blend(const Quaternion& a, float wa, const Quaternion& b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace math_detail

/// Interpolates along the shortest arc at constant angular speed, t clamped to [0, 1].
inline Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
    const float s = clamp01(t);
    float cosine = dot(a, b);
    float sign_b = 1.0f;
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign_b = -1.0f;
    }
    if (cosine > 0.9995f) return math_detail::blend(a, 1.0f - s, b, sign_b * s).normalized();
    const float theta = portable::acos(cosine);
    const float sin_theta = portable::sin(theta);
    const float wa = portable::sin((1.0f - s) * theta) / sin_theta;
    const float wb = portable::sin(s * theta) / sin_theta;
    return math_detail::blend(a, wa, b, sign_b * wb).normalized();
}

/// Interpolates component-wise along the shortest arc and renormalises (faster than slerp, not
/// constant speed), t clamped to [0, 1].
inline Quaternion lerp(const Quaternion& a, const Quaternion& b, float t) {
    const float s = clamp01(t);
    const float sign_b = dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return math_detail::blend(a, 1.0f - s, b, sign_b * s).normalized();
}

/// Turns from toward to by at most max_degrees, landing exactly on to when it is within reach; a
/// negative or NaN max_degrees leaves from unchanged.
inline Quaternion rotate_towards(const Quaternion& from, const Quaternion& to, float max_degrees) {
    if (!(max_degrees > 0.0f)) return from;
    const float total = angle(from, to);
    if (total <= max_degrees) return to;
    return slerp(from, to, max_degrees / total);
}

inline Quaternion Quaternion::angle_axis(float degrees, const Vector3& axis) {
    const Vector3 unit = axis.normalized();
    if (unit == Vector3::kZero) return kIdentity;
    const float half = degrees * kDegToRad * 0.5f;
    const float s = portable::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, portable::cos(half)};
}

inline Quaternion Quaternion::euler(float x_deg, float y_deg, float z_deg) {
    return angle_axis(y_deg, Vector3::kUp) * angle_axis(x_deg, Vector3::kRight) *
           angle_axis(z_deg, Vector3::kForward);
}

inline Quaternion Quaternion::from_to_rotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::kZero || b == Vector3::kZero) return kIdentity;
    const float cosine = dot(a, b);
    if (cosine >= 1.0f - 1e-6f) return kIdentity;
    if (cosine <= -1.0f + 1e-6f) {
        Vector3 axis = cross(Vector3::kRight, a).normalized();
        if (axis == Vector3::kZero) axis = cross(Vector3::kUp, a).normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const Vector3 c = cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1.0f + cosine}.normalized();
}

inline Quaternion Quaternion::look_rotation(const Vector3& direction, const Vector3& up_hint) {
    const Vector3 f = direction.normalized();
    if (f == Vector3::kZero) return kIdentity;
    const Vector3 r = cross(up_hint, f).normalized();
    if (r == Vector3::kZero) return from_to_rotation(Vector3::kForward, f);
    const Vector3 u = cross(f, r);
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

inline Quaternion Quaternion::normalized() const {
    const float sqr_length = x * x + y * y + z * z + w * w;
    if (!(sqr_length > 1e-12f)) return kIdentity;
    const float inv = 1.0f / std::sqrt(sqr_length);
    return {x * inv, y * inv, z * inv, w * inv};
}

inline Quaternion Quaternion::inverse() const {
    const float sqr_length = x * x + y * y + z * z + w * w;
    if (!(sqr_length > 1e-12f)) return kIdentity;
    return {-x / sqr_length, -y / sqr_length, -z / sqr_length, w / sqr_length};
}

inline Vector3 Quaternion::euler_angles() const {
    const Quaternion q = normalized();
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float cos_pitch = std::sqrt(m10 * m10 + m11 * m11);
    const float pitch = portable::atan2(-m12, cos_pitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (cos_pitch > 1e-5f) {
        yaw = portable::atan2(m02, m22);
        roll = portable::atan2(m10, m11);
    } else {
        yaw = portable::atan2(-m20, m00);
    }
    return {repeat(pitch * kRadToDeg, 360.0f), repeat(yaw * kRadToDeg, 360.0f),
            repeat(roll * kRadToDeg, 360.0f)};
}

inline Vector3 Quaternion::forward() const {
    return *this * Vector3::kForward;
}
inline Vector3 Quaternion::right() const {
    return *this * Vector3::kRight;
}
inline Vector3 Quaternion::up() const {
    return *this * Vector3::kUp;
}

}  // namespace hw

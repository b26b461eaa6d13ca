#pragma once
// Float helpers shared by the game scripts: interpolation, clamping, angle wrapping and rounding.

#include <cmath>

namespace hw {

/// Half a turn in radians.
inline constexpr float kPi = 3.14159265358979323846f;
/// Multiply degrees by this to get radians.
inline constexpr float kDegToRad = kPi / 180.0f;
/// Multiply radians by this to get degrees.
inline constexpr float kRadToDeg = 180.0f / kPi;
/// Default tolerance of the approximate comparisons: absolute below 1, relative above.
inline constexpr float kApproxTolerance = 1e-5f;
/// A vector of this length or shorter has no direction: normalising it gives zero.
inline constexpr float kNormalizeThreshold = 1e-5f;

/// True when v is NaN; usable in constant expressions.
constexpr bool is_nan(float v) {
    return v != v;
}

/// a + (b − a)·t, exactly that formula; t is not clamped, so t outside [0, 1] extrapolates.
constexpr float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

/// v limited to [lo, hi]: lo when v < lo, else hi when v > hi, else v (in that order, so lo > hi is
/// well defined and a NaN v is returned unchanged).
constexpr float clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

/// v limited to [0, 1]; the result is always within [0, 1]: NaN gives 0, so a broken rate factor
/// means "no change" rather than poisoning what it scales.
constexpr float clamp01(float v) {
    if (is_nan(v)) return 0.0f;
    return clamp(v, 0.0f, 1.0f);
}

/// lerp with t first limited by clamp01 (so a NaN t gives a).
constexpr float lerp_clamped(float a, float b, float t) {
    return lerp(a, b, clamp01(t));
}

/// Where v lies between a and b as a fraction, clamped to [0, 1]; 0 when a == b.
constexpr float inverse_lerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

/// Absolute value; usable in constant expressions.
constexpr float abs_value(float v) {
    return v < 0.0f ? -v : v;
}

/// 1 for zero (either sign), positive numbers and NaN; −1 for negative numbers.
constexpr float sign(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

/// |b − a|.
constexpr float distance(float a, float b) {
    return abs_value(b - a);
}

/// Steps current toward target by at most max_delta and lands exactly on target when it is within
/// reach; a negative max_delta moves away. A NaN target or max_delta leaves current unchanged; a NaN
/// current stays NaN.
constexpr float move_towards(float current, float target, float max_delta) {
    if (is_nan(target) || is_nan(max_delta)) return current;
    if (abs_value(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

/// True when a and b differ by at most tolerance·max(1, |a|, |b|); false when either is NaN.
constexpr bool approximately(float a, float b, float tolerance = kApproxTolerance) {
    const float larger = abs_value(a) > abs_value(b) ? abs_value(a) : abs_value(b);
    const float scale = larger > 1.0f ? larger : 1.0f;
    return abs_value(a - b) <= tolerance * scale;
}

/// t wrapped into [0, length) (for example degrees into [0, 360)); 0 when length is not positive,
/// NaN when t is NaN or infinite.
inline float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    if (r < 0.0f || r >= length) return 0.0f;
    return r;
}

/// Shortest signed turn from current to target, degrees, in (−180, 180].
inline float delta_angle(float current, float target) {
    const float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

/// Turns current toward target (degrees) the short way round by at most max_delta; returns target
/// itself once it is within reach, otherwise an unwrapped angle near current.
inline float move_towards_angle(float current, float target, float max_delta) {
    const float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) return target;
    return move_towards(current, current + d, max_delta);
}

/// Interpolates degrees a to b the short way round, t clamped to [0, 1]; the result is unwrapped
/// (lerp_angle(350, 10, 0.5) is 360).
inline float lerp_angle(float a, float b, float t) {
    return a + delta_angle(a, b) * clamp01(t);
}

/// Eases from `from` to `to` with zero slope at both ends: t clamped, then 3t² − 2t³.
constexpr float smooth_step(float from, float to, float t) {
    const float s = clamp01(t);
    const float eased = s * s * (3.0f - 2.0f * s);
    return from + (to - from) * eased;
}

/// Nearest whole number, halves rounded away from zero (2.5 → 3, −2.5 → −3).
inline float round_half_away(float v) {
    return std::round(v);
}

}  // namespace hw

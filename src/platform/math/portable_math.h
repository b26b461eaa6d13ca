#pragma once
// Sine, cosine, tangent, arc tangent and arc cosine that give the same bits on every build of the
// game. The system maths libraries (the desktop's and the web build's) round these functions
// differently in the last bit, which is enough to move a car's path by a frame over a long drive;
// these use only additions, multiplications, divisions and conversions in double precision (exactly
// rounded on every IEEE machine, with fused multiply-adds turned off by the build), so a simulation
// step gives the same result natively and in WebAssembly. Float in, float out, within one unit in
// the last place of the true value.

#include <cmath>
#include <cstdint>
#include <limits>

namespace hw::portable {

namespace detail {

/// x − k·π/2 with |result| ≤ π/4 + a little, and k mod 4.
struct QuarterTurns {
    double rest;
    int quadrant;
};

/// Splits x (radians) into whole quarter turns and the rest, in double precision; x must be finite.
/// Beyond 2^28 rad the turns are first taken out with an exact remainder by 2π (as a double).
inline QuarterTurns reduce_quarter_turns(double x) {
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double kPiOver2High = 1.57079631090164184570e+00;  // π/2 to 25 bits: k·high is exact
    constexpr double kPiOver2Low = 1.58932547735281966916e-08;   // π/2 − high
    constexpr double kTwoPi = 6.28318530717958647693e+00;
    if (!(x < 268435456.0 && x > -268435456.0)) x = std::fmod(x, kTwoPi);
    const double scaled = x * kTwoOverPi;
    const std::int64_t k = static_cast<std::int64_t>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
    const double turns = static_cast<double>(k);
    return {(x - turns * kPiOver2High) - turns * kPiOver2Low, static_cast<int>(k & 3)};
}

/// sin(x) for |x| ≤ π/4 + a little.
inline double sine_kernel(double x) {
    constexpr double kS1 = -1.66666666416265235595e-01;
    constexpr double kS2 = 8.33332938588946318e-03;
    constexpr double kS3 = -1.98393348360966317347e-04;
    constexpr double kS4 = 2.71831149398982190640e-06;
    const double z = x * x;
    const double w = z * z;
    const double r = kS3 + z * kS4;
    const double s = z * x;
    return (x + s * (kS1 + z * kS2)) + s * w * r;
}

/// cos(x) for |x| ≤ π/4 + a little.
inline double cosine_kernel(double x) {
    constexpr double kC0 = -4.99999997251031003120e-01;
    constexpr double kC1 = 4.16666233237390631894e-02;
    constexpr double kC2 = -1.38867637746099294692e-03;
    constexpr double kC3 = 2.43904487962774090654e-05;
    const double z = x * x;
    const double w = z * z;
    const double r = kC2 + z * kC3;
    return ((1.0 + z * kC0) + w * kC1) + (w * z) * r;
}

/// tan(x) for |x| ≤ π/4 + a little, or −1/tan(x) when cotangent is set.
inline double tangent_kernel(double x, bool cotangent) {
    constexpr double kT0 = 3.33331395030791399758e-01;
    constexpr double kT1 = 1.33392002712976742718e-01;
    constexpr double kT2 = 5.33812378445670393523e-02;
    constexpr double kT3 = 2.45283181166547278873e-02;
    constexpr double kT4 = 2.97435743359967304927e-03;
    constexpr double kT5 = 9.46564784943673166728e-03;
    const double z = x * x;
    double r = kT4 + z * kT5;
    const double t = kT2 + z * kT3;
    const double w = z * z;
    const double s = z * x;
    const double u = kT0 + z * kT1;
    r = (x + s * u) + (s * w) * (t + w * r);
    return cotangent ? -1.0 / r : r;
}

/// atan(x) for x ≥ 0 (including +∞), in double precision.
inline double arc_tangent_positive(double x) {
    constexpr double kHigh[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double kLow[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                               1.39033110312309984516e-17, 6.12323399573676603587e-17};
    constexpr double kA[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    if (x > 1.0e17) return kHigh[3] + kLow[3];
    int part = -1;
    if (x >= 0.4375) {
        if (x < 0.6875) {
            part = 0;
            x = (2.0 * x - 1.0) / (2.0 + x);
        } else if (x < 1.1875) {
            part = 1;
            x = (x - 1.0) / (x + 1.0);
        } else if (x < 2.4375) {
            part = 2;
            x = (x - 1.5) / (1.0 + 1.5 * x);
        } else {
            part = 3;
            x = -1.0 / x;
        }
    }
    const double z = x * x;
    const double w = z * z;
    const double odd = z * (kA[0] + w * (kA[2] + w * (kA[4] + w * (kA[6] + w * (kA[8] + w * kA[10])))));
    const double even = w * (kA[1] + w * (kA[3] + w * (kA[5] + w * (kA[7] + w * kA[9]))));
    if (part < 0) return x - x * (odd + even);
    return kHigh[part] - ((x * (odd + even) - kLow[part]) - x);
}

/// atan2(y, x) in double precision, for coordinates that fit in a double without overflow when
/// divided (any two floats do).
inline double arc_tangent2(double y, double x) {
    constexpr double kPi = 3.14159265358979323846;
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    const double ay = std::fabs(y);
    const double ax = std::fabs(x);
    double a = 0.0;
    if (ay == 0.0) {
        a = 0.0;
    } else if (ax == 0.0) {
        a = kPi / 2.0;
    } else if (std::isinf(ax) && std::isinf(ay)) {
        a = kPi / 4.0;
    } else {
        a = arc_tangent_positive(ay / ax);
    }
    if (std::signbit(x)) a = kPi - a;
    return std::signbit(y) ? -a : a;
}

}  // namespace detail

/// sin(radians); NaN for NaN or ±∞.
inline float sin(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    const detail::QuarterTurns q = detail::reduce_quarter_turns(radians);
    double v = 0.0;
    switch (q.quadrant) {
        case 0:
            v = detail::sine_kernel(q.rest);
            break;
        case 1:
            v = detail::cosine_kernel(q.rest);
            break;
        case 2:
            v = -detail::sine_kernel(q.rest);
            break;
        default:
            v = -detail::cosine_kernel(q.rest);
            break;
    }
    return static_cast<float>(v);
}

/// cos(radians); NaN for NaN or ±∞.
inline float cos(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    const detail::QuarterTurns q = detail::reduce_quarter_turns(radians);
    double v = 0.0;
    switch (q.quadrant) {
        case 0:
            v = detail::cosine_kernel(q.rest);
            break;
        case 1:
            v = -detail::sine_kernel(q.rest);
            break;
        case 2:
            v = -detail::cosine_kernel(q.rest);
            break;
        default:
            v = detail::sine_kernel(q.rest);
            break;
    }
    return static_cast<float>(v);
}

/// tan(radians); NaN for NaN or ±∞.
inline float tan(float radians) {
    if (!std::isfinite(radians)) return std::numeric_limits<float>::quiet_NaN();
    const detail::QuarterTurns q = detail::reduce_quarter_turns(radians);
    return static_cast<float>(detail::tangent_kernel(q.rest, (q.quadrant & 1) != 0));
}

/// atan(x) in (−π/2, π/2); NaN for NaN.
inline float atan(float x) {
    if (std::isnan(x)) return x;
    const double a = detail::arc_tangent_positive(std::fabs(static_cast<double>(x)));
    return static_cast<float>(std::signbit(x) ? -a : a);
}

/// The angle of the point (x, y) from the +x axis, in [−π, π], with the usual rules for zeros and
/// infinities (atan2(±0, −0) is ±π, atan2(±0, +0) is ±0); NaN when either is NaN.
inline float atan2(float y, float x) {
    return static_cast<float>(detail::arc_tangent2(y, x));
}

/// acos(x) in [0, π]; NaN outside [−1, 1] and for NaN.
inline float acos(float x) {
    if (!(x >= -1.0f && x <= 1.0f)) return std::numeric_limits<float>::quiet_NaN();
    const double c = x;
    return static_cast<float>(detail::arc_tangent2(std::sqrt((1.0 - c) * (1.0 + c)), c));
}

}  // namespace hw::portable

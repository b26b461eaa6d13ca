#pragma once
// Colours of materials, sprites and widgets: red, green, blue and alpha floats from 0 to 1.

#include "platform/math/mathf.h"

namespace hw {

/// An RGBA colour, channels nominally in [0, 1]; alpha defaults to 1 (opaque). Arithmetic does not
/// clamp, so intermediate results may leave [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// (1, 1, 1, 1).
    static const Color kWhite;
    /// (0, 0, 0, 1).
    static const Color kBlack;
    /// (1, 0, 0, 1).
    static const Color kRed;
    /// (0, 1, 0, 1).
    static const Color kGreen;
    /// (0, 0, 1, 1).
    static const Color kBlue;
    /// (1, 1, 0, 1).
    static const Color kYellow;
    /// (0, 1, 1, 1).
    static const Color kCyan;
    /// (1, 0, 1, 1).
    static const Color kMagenta;
    /// (0.5, 0.5, 0.5, 1).
    static const Color kGrey;
    /// Fully transparent black, (0, 0, 0, 0).
    static const Color kClear;

    /// The same red, green and blue with the given alpha.
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }

    /// Adds every channel, alpha included.
    constexpr Color& operator+=(const Color& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    /// Subtracts every channel, alpha included.
    constexpr Color& operator-=(const Color& o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    /// Scales every channel, alpha included.
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
    /// Multiplies channel by channel (a tint).
    constexpr Color& operator*=(const Color& o) {
        r *= o.r;
        g *= o.g;
        b *= o.b;
        a *= o.a;
        return *this;
    }

    /// Exact channel-wise equality; use approximately_equal for computed colours.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Color::kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kRed{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::kBlue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::kYellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::kCyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::kGrey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::kClear{0.0f, 0.0f, 0.0f, 0.0f};

/// Channel-wise sum.
constexpr Color operator+(Color lhs, const Color& rhs) {
    return lhs += rhs;
}
/// Channel-wise difference.
constexpr Color operator-(Color lhs, const Color& rhs) {
    return lhs -= rhs;
}
/// Every channel scaled by s.
constexpr Color operator*(Color c, float s) {
    return c *= s;
}
/// Every channel scaled by s.
constexpr Color operator*(float s, Color c) {
    return c *= s;
}
/// Channel-by-channel product (a tint).
constexpr Color operator*(Color lhs, const Color& rhs) {
    return lhs *= rhs;
}

/// Channel-wise from + (to − from)·t with t limited by clamp01 first (a NaN t gives from).
constexpr Color lerp(const Color& from, const Color& to, float t) {
    const float s = clamp01(t);
    return {lerp(from.r, to.r, s), lerp(from.g, to.g, s), lerp(from.b, to.b, s), lerp(from.a, to.a, s)};
}

/// True when every channel is approximately equal (see approximately for the tolerance).
constexpr bool approximately_equal(const Color& lhs, const Color& rhs, float tolerance = kApproxTolerance) {
    return approximately(lhs.r, rhs.r, tolerance) && approximately(lhs.g, rhs.g, tolerance) &&
           approximately(lhs.b, rhs.b, tolerance) && approximately(lhs.a, rhs.a, tolerance);
}

}  // namespace hw

#pragma once
// Short texts of numbers and vectors for the physics warnings ("(1, -2, 0.5)").

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/math/vector3.h"

namespace hw::physics_text {

/// A float in the shortest plain form ("0.5", "-2", "nan", "inf").
inline std::string of(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

/// A text as it is.
inline const std::string& of(const std::string& text) {
    return text;
}

/// A vector as "(x, y, z)".
inline std::string of(const Vector3& v) {
    std::string text = "(";
    text += of(v.x);
    text += ", ";
    text += of(v.y);
    text += ", ";
    text += of(v.z);
    text += ')';
    return text;
}

/// "<what> <value> refused: <rule>", the body of a refusal warning.
template <class T>
std::string refused(std::string_view what, const T& value, std::string_view rule) {
    std::string text(what);
    text += ' ';
    text += of(value);
    text += " refused: ";
    text += rule;
    return text;
}

/// True when every component is finite.
inline bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace hw::physics_text

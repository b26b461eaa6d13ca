#pragma once
// Refusing values that are not finite in the on-foot controllers' setters and steps.

#include <cmath>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/math/vector3.h"

namespace hw {

/// Which refused writes of a controller have been reported. A refused write is reported once;
/// the next accepted write of the same property re-arms its report, so a control that keeps
/// sending NaN writes one line, not one per frame.
struct OnFootRefusals {
    bool input_x = false;
    bool input_y = false;
    bool velocity = false;
    bool step_velocity = false;
};

/// True when every component of `v` is finite.
inline bool is_finite_vector(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Decides a write of property `property` of controller `script`: true when `finite` (the report
/// is re-armed), else false with one warning "<script>: <property> refused: <value> is not a
/// finite number; it keeps its value" unless `reported` says it was already written.
inline bool accept_on_foot_write(Log& log, std::string_view script, std::string_view property, bool finite,
                                 std::string_view value, bool& reported) {
    if (finite) {
        reported = false;
        return true;
    }
    if (!reported)
        log.warning(std::string(script) + ": " + std::string(property) + " refused: " + std::string(value) +
                    " is not a finite number; it keeps its value");
    reported = true;
    return false;
}

/// Text of a float for the refusal line ("nan", "inf", "-inf").
inline std::string on_foot_value_text(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0.0f ? "inf" : "-inf";
    return std::to_string(value);
}

/// Text of a vector for the refusal line.
inline std::string on_foot_value_text(Vector3 v) {
    return "(" + on_foot_value_text(v.x) + ", " + on_foot_value_text(v.y) + ", " + on_foot_value_text(v.z) +
           ")";
}

}  // namespace hw

/*
 * Handles the non-finite values first, then rounds and prints.
 */
#include "levels/countdown_text.h"

#include <cmath>
#include <cstdio>

#include "platform/math/mathf.h"

namespace hw::level_timers {

std::string countdown_text(float seconds) {
    if (std::isnan(seconds)) return "NaN";
    if (std::isinf(seconds)) return seconds > 0.0f ? "Infinity" : "-Infinity";
    // Rounded before printing because printf commonly takes exact halves to the even digit, giving
    // "2" for 2.5.
    float rounded = round_half_away(seconds);
    // Drops the sign of a negative zero: -0.3 rounds to -0, which would print as "-0".
    if (rounded == 0.0f) rounded = 0.0f;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(rounded));
    return digits;
}

}  // namespace hw::level_timers

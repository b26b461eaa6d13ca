#pragma once
// The digits the level timers show: a count of seconds as a whole number.

#include <string>

namespace hw::level_timers {

/// `seconds` as the countdown labels show it: rounded to a whole number (halves away from zero),
/// no decimals, no unit ("3" for 2.5, "-1" for -1.2). A value that rounds to zero shows "0" from
/// either side; NaN shows "NaN" and the infinities "Infinity" and "-Infinity". Called every frame
/// by `timer` and `timergame`.
std::string countdown_text(float seconds);

}  // namespace hw::level_timers

#pragma once
// The words and numbers the driving display shows.

#include <string>
#include <string_view>

#include "drive/course_triggers.h"
#include "platform/input.h"

namespace hw {

/// "52 km/h".
std::string speed_text(int kmh);
/// A stage time as minutes, seconds and tenths: "0:07.4", "1:02.0" (negative reads as 0).
std::string stage_time_text(float seconds);
/// The balance with the last gain when there is one: "1500 coins  +500", "1500 coins".
std::string coins_text(int balance, int gain);
/// The next trigger, its distance and which way it lies off the nose (`relative` degrees,
/// positive to the right): "Checkpoint 2: 120 m ahead", "Finish: 40 m, turn left".
std::string way_text(CourseRole role, std::string_view name, float metres, float relative);
/// The flash of a checkpoint taken: "Checkpoint 2  0:12.3".
std::string checkpoint_text(std::string_view name, float stage_seconds);
/// The flash of the finish: "Finish  0:41.2".
std::string finish_text(float stage_seconds);
/// The finish panel's line: "Time 0:41.2, 500 coins paid".
std::string finish_panel_text(float stage_seconds, int coins);
/// The flash of a hit: "Hit! -57 km/h".
std::string hit_text(float speed_lost_kmh);
/// The first drive's controls in one line, for the device the player uses.
std::string controls_hint(InputDevice device);

}  // namespace hw

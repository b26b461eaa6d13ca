// The words and numbers the driving display shows.

#include "drive/drive_texts.h"

#include <cmath>
#include <cstdio>

namespace hw {

// Turns plain numbers and enum values into display strings; the functions share no state and
// depend only on their arguments. The checkpoint, finish and finish panel texts all go through
// stage_time_text, so a given stage time reads the same in each. Functions taking a float replace
// NaN and infinity with 0 before rounding, because lround has no defined result for them.
std::string speed_text(int kmh) {
    return std::to_string(kmh) + " km/h";
}

std::string stage_time_text(float seconds) {
    // Rounds to whole tenths once, before splitting, so carries reach the minutes: 59.96 s becomes
    // 600 tenths and reads "1:00.0", not "0:60.0".
    const long tenths = std::isfinite(seconds) && seconds > 0.0f ? std::lround(seconds * 10.0f) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return text;
}

std::string coins_text(int balance, int gain) {
    std::string text = std::to_string(balance) + " coins";
    if (gain > 0) text += "  +" + std::to_string(gain);
    // A negative number brings its own minus sign, so only gains need one added.
    if (gain < 0) text += "  " + std::to_string(gain);
    return text;
}

std::string way_text(CourseRole role, std::string_view name, float metres, float relative) {
    std::string what = role == CourseRole::kStart    ? "Start"
                       : role == CourseRole::kFinish ? "Finish"
                                                     : std::string(name);
    // Folds any angle into -180 to 180, so 350 becomes -10 and reads as ahead, while 270 becomes
    // -90 and reads as a left turn.
    float turn = std::remainder(std::isfinite(relative) ? relative : 0.0f, 360.0f);
    const char* side = std::fabs(turn) <= 25.0f    ? " ahead"
                       : std::fabs(turn) >= 135.0f ? ", behind you"
                       : turn > 0.0f               ? ", turn right"
                                                   : ", turn left";
    const long m = std::isfinite(metres) ? std::lround(metres) : 0;
    return what + ": " + std::to_string(m) + " m" + side;
}

std::string checkpoint_text(std::string_view name, float stage_seconds) {
    return std::string(name) + "  " + stage_time_text(stage_seconds);
}

std::string finish_text(float stage_seconds) {
    return "Finish  " + stage_time_text(stage_seconds);
}

std::string finish_panel_text(float stage_seconds, int coins) {
    return "Time " + stage_time_text(stage_seconds) + ", " + std::to_string(coins) + " coins paid";
}

std::string hit_text(float speed_lost_kmh) {
    const long lost = std::isfinite(speed_lost_kmh) ? std::lround(std::fabs(speed_lost_kmh)) : 0;
    return "Hit! -" + std::to_string(lost) + " km/h";
}

std::string controls_hint(InputDevice device) {
    switch (device) {
        case InputDevice::kTouch:
            return "Right pedals drive and brake, left pedals steer";
        case InputDevice::kGamepad:
            return "Right trigger drives, left brakes, left stick steers, A handbrake, Y resets";
        case InputDevice::kKeyboard:
            break;
    }
    // Reached for the keyboard and for any value outside the enum.
    return "W/S drive, A/D steer, Space handbrake, R puts the car back";
}

}  // namespace hw

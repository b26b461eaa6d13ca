#pragma once
// What a car is driven with: throttle, steering and handbrake, and the input names a player's car
// reads them from.

#include <string_view>

namespace hw {

/// The input axis a player's car reads its throttle from (positive forward, negative brakes while
/// rolling forward and then reverses).
inline constexpr std::string_view kThrottleAxis = "Vertical";
/// The input axis a player's car reads its steering from (positive turns toward its right).
inline constexpr std::string_view kSteerAxis = "Horizontal";
/// The input button a player's car reads its handbrake from.
inline constexpr std::string_view kHandbrakeButton = "Jump";

/// One moment's driving controls of a car. A plain value; a car limits each axis to -1..1.
struct VehicleControls {
    float throttle = 0.0f;   ///< -1..1: forward drive, or brake then reverse when negative
    float steer = 0.0f;      ///< -1..1: positive steers toward the car's right (+x when facing +z)
    bool handbrake = false;  ///< locks the rear wheels: they brake and lose most of their side grip

    friend constexpr bool operator==(const VehicleControls&, const VehicleControls&) = default;
};

}  // namespace hw

#pragma once
// The car's driving rules that need no physics: how the throttle splits into drive, brake and
// hold, how the engine's pull fades near top speed, and how far the front wheels turn.

namespace hw::vehicle {

/// Forward speed (m/s) below which a negative throttle reverses instead of braking, and a
/// positive one drives forward instead of braking a car that rolls backward.
inline constexpr float kDirectionSpeed = 0.5f;
/// Forward speed (m/s) below which an idle, braking or handbraked car is held still by its tyres.
inline constexpr float kHoldSpeed = 1.0f;
/// Throttle values within this distance of 0 count as no throttle.
inline constexpr float kThrottleDeadZone = 0.05f;
/// Share of the top speed a car reaches in reverse.
inline constexpr float kReverseSpeedShare = 0.35f;
/// Share of the top speed over which the engine's pull fades out just below it.
inline constexpr float kTopSpeedFadeShare = 0.08f;
/// Share of the full steering angle left at top speed.
inline constexpr float kFastSteerShare = 0.3f;

/// What the controls ask of the wheels at one moment.
struct DriveDemand {
    float drive = 0.0f;  ///< -1..1 engine pull at the driven wheels (negative: reverse)
    float brake = 0.0f;  ///< 0..1 service brake on every wheel
    bool hold = false;   ///< the tyres keep the slow car where it is
};

/// Splits `throttle` (-1..1) for a car moving at `forward_speed` (m/s, signed along its nose):
/// against the motion it brakes, with or from rest it drives; no throttle, a brake or the
/// `handbrake` below kHoldSpeed holds the car.
DriveDemand drive_demand(float throttle, float forward_speed, bool handbrake);

/// 0..1 share of the engine's pull left for `drive` (-1..1) at `forward_speed` (m/s): full until
/// close to the top speed in that direction (`max_speed` forward, its reverse share backward),
/// nothing at and beyond it.
float pull_share(float drive, float forward_speed, float max_speed);

/// Front wheel angle (degrees, positive toward the right) wanted for `steer` (-1..1) at
/// `forward_speed` (m/s): `max_steer_angle` at rest, shrinking to kFastSteerShare of it at
/// `max_speed` and beyond.
float steer_angle_for(float steer, float forward_speed, float max_steer_angle, float max_speed);

}  // namespace hw::vehicle

#pragma once
// The app's autopilot: drives a car toward a point by working out the controls a player would use.

#include "engine/input/input_service.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/vehicle/vehicle_controls.h"

namespace hw {

/// How the autopilot drives. Speeds in m/s, angles in degrees, times in seconds of game time.
struct AutopilotSettings {
    float cruise_speed = 16.0f;      ///< speed on a straight line
    float turn_speed = 6.0f;         ///< speed when the target is 60 degrees or more off the nose
    float approach_braking = 4.0f;   ///< m/s² the car plans to slow down with before the target
    float arrival_speed = 4.0f;      ///< speed it still has when it reaches the target
    float arrive_distance = 1.5f;    ///< within this many metres the car stops and holds
    float full_steer_angle = 30.0f;  ///< target this far off the nose gets full steering
    float stuck_speed = 0.5f;        ///< slower than this while pulling counts as stuck
    float stuck_seconds = 1.0f;      ///< stuck this long starts reversing
    float reverse_seconds = 1.6f;    ///< how long it reverses to get free
};

/// What the autopilot remembers between calls: a few numbers, one per driven car.
struct AutopilotState {
    float stuck_time = 0.0f;    ///< seconds spent pulling without moving
    float reverse_time = 0.0f;  ///< seconds of reversing left
};

/// Where the car is: its world position, rotation and speed along its nose (m/s).
struct CarPose {
    Vector3 position;
    Quaternion rotation;
    float forward_speed = 0.0f;
};

/// Signed angle in degrees from the car's nose to `target`, seen from above: positive when the
/// target lies to the car's right, in [-180, 180]; 0 when the target is straight above or below.
float heading_error(const CarPose& car, Vector3 target);

/// The controls that take `car` toward `target`, for `dt` seconds of game time since the last
/// call (0 at time scale 0: the stuck clock stands still). Steers by the heading error, slows for
/// sharp turns and before the target, stops and holds within arrive_distance, and after pulling
/// for stuck_seconds without moving reverses for reverse_seconds with the wheels turned the other
/// way. Deterministic: the same pose, target, dt and state give the same controls and state.
VehicleControls autopilot_controls(const CarPose& car, Vector3 target, float dt, AutopilotState& state,
                                   const AutopilotSettings& settings = {});

/// Hands `controls` to `input` as a player would give them: the axes "Vertical" and "Horizontal"
/// are held at the values and the button "Jump" pressed or let go, from the next frame on.
void apply_controls(InputService& input, const VehicleControls& controls);

/// Gives the axes back to their keys and lets "Jump" go (when the autopilot stops driving).
void release_controls(InputService& input);

}  // namespace hw

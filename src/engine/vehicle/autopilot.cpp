// The app's autopilot.

#include "engine/vehicle/autopilot.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/math/portable_math.h"

namespace hw {

namespace {

/// Speed difference (m/s) that calls for full throttle or full brake.
constexpr float kSpeedGain = 2.0f;
/// Throttle above which a car that does not move is taken to be stuck.
constexpr float kPullingThrottle = 0.3f;

float flat_distance(Vector3 a, Vector3 b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// The cross and dot products on the ground plane go to atan2 unnormalized, since both carry the
// same length factor. With the nose along +z and the target at (1, 0, 1) from the car, both are 1
// and the result is 45.
float heading_error(const CarPose& car, Vector3 target) {
    const Vector3 nose = car.rotation * Vector3::kForward;
    const float to_x = target.x - car.position.x;
    const float to_z = target.z - car.position.z;
    if (to_x * to_x + to_z * to_z < 1e-8f) return 0.0f;
    const float across = nose.z * to_x - nose.x * to_z;
    const float ahead = nose.x * to_x + nose.z * to_z;
    return portable::atan2(across, ahead) * kRadToDeg;
}

VehicleControls autopilot_controls(const CarPose& car, Vector3 target, float dt, AutopilotState& state,
                                   const AutopilotSettings& settings) {
    // A NaN, infinite or negative `dt` counts as 0, so it cannot spoil the timers in `state`.
    const float step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
    const float error = heading_error(car, target);
    const float toward = clamp(error / settings.full_steer_angle, -1.0f, 1.0f);
    const float speed = car.forward_speed;

    // Checked before arrival and stuck detection, so a reversal that has begun runs its full time,
    // even close to the target.
    if (state.reverse_time > 0.0f) {
        state.reverse_time -= step;
        // A nearly centred target would leave the wheels almost straight and the car backing along
        // its own line, so full lock is used. An error of 3 degrees gives `toward` 0.1, `away` 1
        // and steering -1.
        const float away = abs_value(toward) < 0.2f ? sign(error) : toward;
        return VehicleControls{-1.0f, -away, false};
    }

    const float distance = flat_distance(car.position, target);
    if (distance <= settings.arrive_distance) {
        state.stuck_time = 0.0f;
        // Above 1 m/s it brakes fully; at or below that it lets go of the throttle and sets the
        // handbrake.
        return VehicleControls{speed > 1.0f ? -1.0f : 0.0f, toward, speed <= 1.0f};
    }

    const float turn_share = clamp01(abs_value(error) / 60.0f);
    // At 30 degrees off the nose the share is 0.5, which with the default speeds gives 11 m/s.
    const float turn_limit = lerp(settings.cruise_speed, settings.turn_speed, turn_share);
    const float room = std::fmax(0.0f, distance - settings.arrive_distance);
    // The speed from which steady braking over `room` ends at arrival_speed: v² = v0² + 2·a·d.
    // With the defaults and 30 m of room this is sqrt(16 + 240) = 16 m/s, so slowing from cruise
    // starts about there.
    const float approach_limit =
        std::sqrt(settings.arrival_speed * settings.arrival_speed + 2.0f * settings.approach_braking * room);
    const float wanted = std::fmin(turn_limit, approach_limit);
    const float throttle = clamp((wanted - speed) / kSpeedGain, -1.0f, 1.0f);

    // The clock needs an unbroken spell of pulling; one call with less throttle or enough speed
    // sets it back to 0.
    if (throttle > kPullingThrottle && speed < settings.stuck_speed)
        state.stuck_time += step;
    else
        state.stuck_time = 0.0f;
    if (state.stuck_time >= settings.stuck_seconds) {
        state.stuck_time = 0.0f;
        // Reversing starts with the next call; this one still returns the forward controls.
        state.reverse_time = settings.reverse_seconds;
    }
    return VehicleControls{throttle, toward, false};
}

void apply_controls(InputService& input, const VehicleControls& controls) {
    input.set_axis(kThrottleAxis, clamp(controls.throttle, -1.0f, 1.0f));
    input.set_axis(kSteerAxis, clamp(controls.steer, -1.0f, 1.0f));
    // The button is let go explicitly, since a press from an earlier call would otherwise stay
    // held.
    if (controls.handbrake)
        input.press_button(kHandbrakeButton);
    else
        input.release_button(kHandbrakeButton);
}

void release_controls(InputService& input) {
    input.release_axis(kThrottleAxis);
    input.release_axis(kSteerAxis);
    input.release_button(kHandbrakeButton);
}

}  // namespace hw

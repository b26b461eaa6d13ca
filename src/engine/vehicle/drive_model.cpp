// The car's driving rules that need no physics.

#include "engine/vehicle/drive_model.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace hw::vehicle {

// Turns throttle, speed and steering into wheel demands using only the arguments, with no state
// kept between calls. The sign of the speed decides whether a throttle drives or brakes. A
// non-finite throttle or steer counts as 0.
DriveDemand drive_demand(float throttle, float forward_speed, bool handbrake) {
    const float t = std::isfinite(throttle) ? clamp(throttle, -1.0f, 1.0f) : 0.0f;
    DriveDemand demand;
    if (t > kThrottleDeadZone) {
        // Throttle 0.8 while rolling back at 2 m/s brakes with 0.8; at 0.3 m/s backward it already
        // drives.
        if (forward_speed < -kDirectionSpeed)
            demand.brake = t;
        else
            demand.drive = t;
    } else if (t < -kThrottleDeadZone) {
        if (forward_speed > kDirectionSpeed)
            demand.brake = -t;
        else
            demand.drive = t;
    }
    // Braking leaves drive at 0 too, so it counts as idle here and can hold a slow car.
    const bool idle = demand.drive == 0.0f;
    if (handbrake) demand.drive = 0.0f;
    demand.hold = (idle || handbrake) && abs_value(forward_speed) < kHoldSpeed;
    return demand;
}

float pull_share(float drive, float forward_speed, float max_speed) {
    if (drive == 0.0f || !(max_speed > 0.0f)) return 0.0f;
    const float limit = drive > 0.0f ? max_speed : max_speed * kReverseSpeedShare;
    const float along = drive > 0.0f ? forward_speed : -forward_speed;
    // For a top speed of 50 the fade spans 4 m/s: full pull up to 46, half at 48, none from 50.
    // Motion against the drive makes `along` negative and gives full pull.
    return clamp01((limit - along) / (limit * kTopSpeedFadeShare));
}

float steer_angle_for(float steer, float forward_speed, float max_steer_angle, float max_speed) {
    const float s = std::isfinite(steer) ? clamp(steer, -1.0f, 1.0f) : 0.0f;
    const float pace = max_speed > 0.0f ? clamp01(abs_value(forward_speed) / max_speed) : 0.0f;
    // At half the top speed the factor is 0.65, so full steer with a 30 degree maximum gives 19.5
    // degrees.
    return s * max_steer_angle * lerp(1.0f, kFastSteerShare, pace);
}

}  // namespace hw::vehicle

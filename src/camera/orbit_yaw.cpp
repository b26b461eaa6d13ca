/*
 * Applies single-turn corrections to the resting yaw first, then to the current yaw measured
 * against it.
 */
#include "camera/orbit_yaw.h"

namespace hw {

void wrap_orbit_yaw(Vector2& origin, Vector2& input) {
    if (origin.x < -180.0f)
        origin.x += 360.0f;
    else if (origin.x > 180.0f)
        origin.x -= 360.0f;

    // Uses the already corrected origin: origin 190 becomes -170, so input 185 is 355 ahead and
    // becomes -175.
    const float ahead = input.x - origin.x;
    if (ahead < -180.0f)
        input.x += 360.0f;
    else if (ahead > 180.0f)
        input.x -= 360.0f;
}

}  // namespace hw

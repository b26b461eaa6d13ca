#pragma once
// The yaw wrap shared by the follow cameras.

#include "platform/math/vector2.h"

namespace hw {

/// The follow cameras' yaw wrap (their ClampRotation). Angles are (x = yaw, y = pitch) in degrees;
/// only the yaws change. First the resting yaw `origin.x` moves by at most one turn toward
/// [-180, 180] (exactly -180 and 180 stay); then the current yaw `input.x` moves by at most one turn
/// toward the half turn around the resting yaw, so that easing from one to the other takes the
/// short way round. No loop: values several turns out are corrected by one turn per call.
void wrap_orbit_yaw(Vector2& origin, Vector2& input);

}  // namespace hw

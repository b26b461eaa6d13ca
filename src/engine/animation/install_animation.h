#pragma once
// Puts the animation service into a world.

#include "platform/animation.h"
#include "platform/world.h"

namespace hw {

/// Adds the AnimationClock under the AnimationService interface and tracks the animations already
/// in the scene; later ones join as they are attached. Call once per world while setting it up; a
/// second call warns and returns the service already there.
AnimationService& install_animation(World& world);

}  // namespace hw

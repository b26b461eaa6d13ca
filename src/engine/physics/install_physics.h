#pragma once
// Puts a Bullet physics world into a World.

#include "platform/physics/physics.h"
#include "platform/world.h"

namespace hw {

/// Adds the Bullet physics service to `world` (reachable as world.service<Physics>()) and brings in
/// the colliders, bodies and movers of the objects already in the scene. Called once by the app and
/// by tests; a second call logs a warning and returns the service already there.
Physics& install_physics(World& world);

}  // namespace hw

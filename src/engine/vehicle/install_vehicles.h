#pragma once
// Registers the vehicle package's scripts with a world.

#include "platform/world.h"

namespace hw {

/// Registers "VehicleController" and "VehicleCamera" in world.scripts() so scene and template
/// files can name them, and adds the world's DriveEvents hub that the driving feedback raises its
/// events on. Called once while the world is set up (install_services does); calling it
/// again changes nothing. The cars need the physics and input services, installed separately.
void install_vehicles(World& world);

}  // namespace hw

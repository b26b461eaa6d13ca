#pragma once
// Installs every engine service of a game world in one call, in the order the frame needs them.

#include "engine/settings/settings.h"
#include "platform/world.h"

namespace hw {

/// How the world talks to the outside.
struct ServiceOptions {
    bool headless = true;       ///< record web addresses instead of opening them
    bool simulated_ads = true;  ///< the local simulated ad network (false: none installed)
};

/// Installs input, interface, render, physics, animation, audio, the ad network, the application
/// the Android bridge and the retry of unsaved progress into `world` from `settings`. Called once, right
/// after the world is made.
void install_services(World& world, const Settings& settings, ServiceOptions options = {});

}  // namespace hw

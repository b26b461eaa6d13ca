#pragma once
// Puts an ad network into a world.

#include "engine/ads/scripted_ad_network.h"
#include "engine/ads/simulated_ad_network.h"
#include "engine/settings/ad_settings.h"
#include "platform/world.h"

namespace hw {

/// Adds the simulated ad network (the game's default) under the AdNetwork interface, with the ids
/// and behaviour of `settings`, and returns it. Call once per world while setting it up, not from
/// a hook; a second call warns and returns the simulated network already there, and a world that
/// already has another ad network is a setup mistake (std::logic_error).
SimulatedAdNetwork& install_ads(World& world, const AdSettings& settings);

/// Adds a scripted ad network for tests under the AdNetwork interface; same rules as install_ads.
ScriptedAdNetwork& install_scripted_ads(World& world, AdIds ids);

}  // namespace hw

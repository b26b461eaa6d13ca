#pragma once
// The advert placement scripts, for the world's script registry.

#include "platform/script_registry.h"

namespace hw {

/// Registers every script of the ads folder under its class name. Call once per registry.
void register_ads_scripts(ScriptRegistry& registry);

}  // namespace hw

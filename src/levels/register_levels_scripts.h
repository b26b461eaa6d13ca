#pragma once
// The levels folder's script classes: missions, parking levels, triggers, timers, health and
// scene switches.

#include "platform/script_registry.h"

namespace hw {

/// Registers every script class of the levels folder under its class name. Called once by the app
/// (or a test) while setting up a world's registry.
void register_levels_scripts(ScriptRegistry& registry);

}  // namespace hw

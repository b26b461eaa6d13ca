#pragma once
// The flow folder's script classes: start-up, loading screen, menus and time-scale buttons.

#include "platform/script_registry.h"

namespace hw {

/// Registers every script class of the flow folder under its class name. Called once by the app
/// (or a test) while setting up a world's registry.
void register_flow_scripts(ScriptRegistry& registry);

}  // namespace hw

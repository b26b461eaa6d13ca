#pragma once
// The garage's scripts, by the names scene files use.

#include "platform/script_registry.h"

namespace hw {

/// Registers every script of the garage folder under its class name.
void register_garage_scripts(ScriptRegistry& registry);

}  // namespace hw

#pragma once
// The records folder's script classes: the keeper of best times, splits, ghosts and time trials, and
// the records screen.

#include "platform/script_registry.h"

namespace hw {

/// Registers every script class of the records folder under its class name.
void register_records_scripts(ScriptRegistry& registry);

}  // namespace hw

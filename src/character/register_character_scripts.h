#pragma once
// The character folder's script classes: the two on-foot controllers and the animation driver.

#include "platform/script_registry.h"

namespace hw {

/// Registers every script class of the character folder under its class name. Called once by the
/// app (or a test) while setting up a world's registry.
void register_character_scripts(ScriptRegistry& registry);

}  // namespace hw

#pragma once
// The drive folder's script classes: the driving display, the car's hits and its reset.

#include "platform/script_registry.h"

namespace hw {

/// Registers every script class of the drive folder under its class name. Called once by the app
/// (or a test) while setting up a world's registry.
void register_drive_scripts(ScriptRegistry& registry);

}  // namespace hw

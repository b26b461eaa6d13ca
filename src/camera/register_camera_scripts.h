#pragma once
// The camera folder's script classes: the two follow cameras of the on-foot mode.

#include "platform/script_registry.h"

namespace hw {

/// Registers SimpleRpgCamera and MobileSimpleRpgCamera under their class names. Called once by
/// the app (or a test) while setting up a world's registry.
void register_camera_scripts(ScriptRegistry& registry);

}  // namespace hw

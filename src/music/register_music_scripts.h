#pragma once
// The music screen's scripts, by the names scene files use.

#include "platform/script_registry.h"

namespace hw {

/// Registers MusicVisulizer and NowPlaying under their class names.
void register_music_scripts(ScriptRegistry& registry);

}  // namespace hw

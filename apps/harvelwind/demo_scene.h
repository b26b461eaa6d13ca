#pragma once
// The small scene the app plays until the bundled game exists.

#include "platform/world.h"

namespace hw {

/// Registers the demo's scripts and its code-built scene "demo" with `world`.
void register_demo_scene(World& world);

}  // namespace hw

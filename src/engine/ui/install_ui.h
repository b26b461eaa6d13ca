#pragma once
// Registers the interface service with a world.

#include <memory>

#include "engine/ui/ui_service.h"
#include "platform/world.h"

namespace hw {

/// Adds the UiService to `world` (once: a second call returns the service already there).
/// Call while setting the world up, not from a hook.
inline UiService& install_ui(World& world) {
    if (UiService* existing = world.service<UiService>()) return *existing;
    return world.add_service(std::make_unique<UiService>(world));
}

}  // namespace hw

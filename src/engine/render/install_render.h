#pragma once
// Registers the render services with a world.

#include "platform/render/assets.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/world.h"

namespace hw {

/// Adds the Assets, RenderSettings and QualitySettings services to `world` (each once; a second
/// call keeps the services already there). Call while setting the world up, not from a hook.
void install_render(World& world, QualityLevels quality = {});

}  // namespace hw

#pragma once
// The assets a scene file may name besides its own objects: materials and audio clips.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/material_library.h"
#include "platform/audio/audio_clip.h"

namespace hw {

class World;

/// Where named assets come from. Materials: the world's Assets service first, then the bundled
/// library (a copy is registered with Assets on first use). Clips: `clip_problem` answers checks
/// (with no world when checking files alone) with "" for a clip that is there and decodes, else
/// what is wrong with it; `clip` hands out the clip while building; either may be empty, which
/// makes every clip missing.
struct SceneAssets {
    const MaterialLibrary* materials = nullptr;
    std::function<std::string(const World* world, std::string_view name)> clip_problem;
    std::function<std::shared_ptr<const AudioClip>(World& world, std::string_view name)> clip;
};

}  // namespace hw

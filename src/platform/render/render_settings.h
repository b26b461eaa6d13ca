#pragma once
// The scene's look that belongs to no object: the sky.

#include <memory>

#include "platform/render/material.h"
#include "platform/world.h"

namespace hw {

/// The world's render settings, a service: `world().service<RenderSettings>()` (installed by the
/// app with the other render services; nullptr in a bare world). Kept across scene loads.
class RenderSettings final : public WorldService {
public:
    /// The sky material; nullptr for none (the default).
    const std::shared_ptr<Material>& skybox() const { return skybox_; }
    /// Replaces the sky material (nullptr clears the sky).
    void set_skybox(std::shared_ptr<Material> material) { skybox_ = std::move(material); }

private:
    std::shared_ptr<Material> skybox_;
};

}  // namespace hw

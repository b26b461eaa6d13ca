#pragma once
// The world's shared assets by name, so scene files and templates can refer to them.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/material.h"
#include "platform/world.h"

namespace hw {

/// Materials by name, a service: `world().service<Assets>()` (installed by the app with the other
/// render services). Assets live as long as the world, across scene loads.
class Assets final : public WorldService {
public:
    /// The material named `name`, or nullptr.
    std::shared_ptr<Material> material(std::string_view name) const {
        auto it = materials_.find(name);
        return it == materials_.end() ? nullptr : it->second;
    }
    /// Registers `material` under its own name, replacing an earlier one of that name (renderers
    /// holding the earlier one keep it). A null material is ignored. Returns the material.
    std::shared_ptr<Material> add_material(std::shared_ptr<Material> material) {
        if (!material) return nullptr;
        materials_[material->name()] = material;
        return material;
    }
    /// Makes and registers a material named `name` with main colour `color`.
    std::shared_ptr<Material> add_material(std::string name, Color color = Color::kWhite) {
        return add_material(std::make_shared<Material>(std::move(name), color));
    }
    /// Number of registered materials.
    std::size_t material_count() const { return materials_.size(); }

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace hw

#pragma once
// Renderers: what an object is drawn with, and its own material instances.

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/render/material.h"

namespace hw {

/// Draws its object with one material per slot. `shared_material(s)` are the assets as assigned;
/// `material()` / `materials()` hand out this renderer's own instances, copied from the assets on
/// first access (per slot), so changing them changes this object alone. Once a slot has its
/// instance, the shared accessors return that instance too. An empty slot reads as nullptr.
/// A copy made by instantiate starts from the original's current materials, without instances
/// of its own.
class Renderer : public Component {
public:
    Renderer() = default;

    /// False hides the object (true by default).
    bool enabled() const { return enabled_; }
    /// Shows or hides the object.
    void set_enabled(bool enabled) { enabled_ = enabled; }

    /// Material of slot 0 as assigned (or its instance once made); nullptr when there is none.
    std::shared_ptr<Material> shared_material() const;
    /// Assigns slot 0 (adding it when the renderer has no slot), dropping its instance.
    void set_shared_material(std::shared_ptr<Material> material);
    /// Every slot as assigned (or its instance once made).
    const std::vector<std::shared_ptr<Material>>& shared_materials() const { return slots_; }
    /// Replaces every slot, dropping all instances.
    void set_shared_materials(std::vector<std::shared_ptr<Material>> materials);
    /// This renderer's own instance of slot 0, made on first access; nullptr without a slot 0.
    std::shared_ptr<Material> material();
    /// This renderer's own instances of every slot in index order, made on first access.
    std::vector<std::shared_ptr<Material>> materials();
    /// Number of material slots.
    std::size_t material_count() const { return slots_.size(); }

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

protected:
    /// Copies the renderer settings (not the instances' ownership) into a clone.
    void copy_renderer_to(Renderer& copy) const;

private:
    std::shared_ptr<Material> instance_of(std::size_t slot);

    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<bool> owned_;
    bool enabled_ = true;
};

/// A renderer drawing a named mesh (a car body, a wall).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    /// Name of the mesh drawn.
    const std::string& mesh() const { return mesh_; }
    /// Replaces the mesh.
    void set_mesh(std::string mesh) { mesh_ = std::move(mesh); }
    /// Whether the object casts a shadow in the sun (true by default; a lamp's glowing head does not).
    bool cast_shadows() const { return cast_shadows_; }
    /// Sets whether the object casts a shadow.
    void set_cast_shadows(bool cast) { cast_shadows_ = cast; }

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

private:
    std::string mesh_;
    bool cast_shadows_ = true;
};

}  // namespace hw

// Renderer material slots and the per-renderer instances made on first access.

#include "platform/render/renderer.h"

#include "platform/render/sprite_renderer.h"

namespace hw {

std::shared_ptr<Material> Renderer::shared_material() const {
    return slots_.empty() ? nullptr : slots_.front();
}

// Replaces the first slot only; further slots keep their materials. `owned_` must stay as long as
// `slots_`, so both grow together.
void Renderer::set_shared_material(std::shared_ptr<Material> material) {
    if (slots_.empty()) {
        slots_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    slots_.front() = std::move(material);
    owned_.front() = false;
}

void Renderer::set_shared_materials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), false);
}

// Gives the slot its own copy on first access, and later calls return that same copy. A null
// material stays null, and `slot` must be in range.
std::shared_ptr<Material> Renderer::instance_of(std::size_t slot) {
    std::shared_ptr<Material>& material = slots_[slot];
    if (!material || owned_[slot]) return material;
    auto instance = std::make_shared<Material>(*material);
    // A cloned renderer holding "Red (Instance)" gets "Red (Instance) (Instance)" on its own first
    // access.
    instance->set_name(material->name() + " (Instance)");
    material = std::move(instance);
    owned_[slot] = true;
    return material;
}

std::shared_ptr<Material> Renderer::material() {
    return slots_.empty() ? nullptr : instance_of(0);
}

// Instantiates every non-null slot, even if the caller needs one. The result is a separate vector,
// so replacing its elements leaves the slots alone.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
    std::vector<std::shared_ptr<Material>> instances;
    instances.reserve(slots_.size());
    for (std::size_t slot = 0; slot < slots_.size(); ++slot)
        instances.push_back(instance_of(slot));
    return instances;
}

void Renderer::copy_renderer_to(Renderer& copy) const {
    copy.slots_ = slots_;
    // The copy starts out sharing even the original's instances. Marking them not owned makes its
    // first access copy them, so edits made through it don't reach the original.
    copy.owned_.assign(slots_.size(), false);
    copy.enabled_ = enabled_;
}

std::unique_ptr<Component> Renderer::clone(const CloneContext&) const {
    auto copy = std::make_unique<Renderer>();
    copy_renderer_to(*copy);
    return copy;
}

// Fields beyond the base ones must be copied here by hand; one left out would keep its default in
// clones.
std::unique_ptr<Component> MeshRenderer::clone(const CloneContext&) const {
    auto copy = std::make_unique<MeshRenderer>();
    copy_renderer_to(*copy);
    copy->mesh_ = mesh_;
    copy->cast_shadows_ = cast_shadows_;
    return copy;
}

std::unique_ptr<Component> SpriteRenderer::clone(const CloneContext&) const {
    auto copy = std::make_unique<SpriteRenderer>();
    copy_renderer_to(*copy);
    copy->color_ = color_;
    copy->sprite_ = sprite_;
    return copy;
}

}  // namespace hw

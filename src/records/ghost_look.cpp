// The look of a ghost car: the car template's bodywork, drawn see-through and touching nothing.

#include "records/ghost_look.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"

namespace hw {
namespace {

/// Where a part of the car sits relative to the car's root.
struct Placement {
    // Stays zero for the car's root, because dress_ghost starts from the model's scale alone.
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1.0f, 1.0f, 1.0f};
};

// Composes a child's local transform onto its parent's: scale, then turn, then shift. With a
// parent at x 10, scale 2 and no turn, a child at local x 1 with scale 3 lands at x 12 with scale
// 6.
Placement below(const Placement& parent, const GameObject& child) {
    const Vector3 local = child.local_position();
    const Vector3 scaled{local.x * parent.scale.x, local.y * parent.scale.y, local.z * parent.scale.z};
    const Vector3 turned = parent.rotation * scaled;
    const Vector3 scale = child.local_scale();
    return {{parent.position.x + turned.x, parent.position.y + turned.y, parent.position.z + turned.z},
            parent.rotation * child.local_rotation(),
            {parent.scale.x * scale.x, parent.scale.y * scale.y, parent.scale.z * scale.z}};
}

struct Part {
    const MeshRenderer* renderer;
    Placement placement;
};

// Walks depth first and skips renderers with an empty mesh. The active state is not looked at, so
// a car that is switched off still gives its parts. The parts point into the model, which must
// live until they are used.
void collect_parts(const GameObject& object, const Placement& placement, std::vector<Part>& parts) {
    if (const auto* renderer = object.get_component<MeshRenderer>())
        if (!renderer->mesh().empty()) parts.push_back({renderer, placement});
    for (const GameObject* child : object.children())
        if (child) collect_parts(*child, below(placement, *child), parts);
}

// The source material is shared with the real car, so the alpha is changed on a copy. A null entry
// stays null, which keeps the later materials in their slots.
std::shared_ptr<Material> see_through(const std::shared_ptr<Material>& material) {
    if (!material) return nullptr;
    auto copy = std::make_shared<Material>(*material);
    copy->set_name(material->name() + " (Ghost)");
    copy->set_color(material->color().with_alpha(kGhostOpacity));
    return copy;
}

const GameObject* named_in(const GameObject& object, std::string_view name) {
    if (object.name() == name && !object.removal_pending()) return &object;
    for (const GameObject* child : object.children())
        if (child)
            if (const GameObject* found = named_in(*child, name)) return found;
    return nullptr;
}

/// The car to copy: the template of that name, else the scene's own copy of it (a level's car bay
/// holds its cars switched off; the player's car is one too).
const GameObject* car_model(World& world, const GameObject& ghost, std::string_view car) {
    if (const GameObject* model = world.find_template(car)) return model;
    for (const GameObject* root : world.scene_roots())
        if (root && root != &ghost)
            if (const GameObject* found = named_in(*root, car)) return found;
    return nullptr;
}

}  // namespace

bool dress_ghost(World& world, GameObject& ghost, std::string_view car) {
    const GameObject* model = car_model(world, ghost, car);
    if (!model) return false;
    std::vector<Part> parts;
    // The model's position and rotation are left out, so the place where it stands in the scene
    // does not shift the parts; only its scale is carried in.
    collect_parts(*model, Placement{{}, {}, model->local_scale()}, parts);
    if (parts.empty()) return false;
    for (GameObject* child : ghost.children())
        if (child) world.destroy(ObjectRef(child));
    if (auto* box = ghost.get_component<MeshRenderer>()) box->set_enabled(false);
    // The placements already hold the model's scale, so any scale left on the ghost would be
    // applied a second time.
    ghost.set_local_scale({1.0f, 1.0f, 1.0f});
    for (const Part& part : parts) {
        GameObject& shown =
            world.create_object(std::string(car) + " ghost " + part.renderer->game_object().name());
        shown.set_parent(&ghost, false);
        // Set after parenting, so these values are read in the ghost's space.
        shown.set_local_position(part.placement.position);
        shown.set_local_rotation(part.placement.rotation);
        shown.set_local_scale(part.placement.scale);
        auto& renderer = shown.add_component<MeshRenderer>();
        renderer.set_mesh(part.renderer->mesh());
        renderer.set_cast_shadows(false);
        std::vector<std::shared_ptr<Material>> materials;
        for (const std::shared_ptr<Material>& material : part.renderer->shared_materials())
            materials.push_back(see_through(material));
        renderer.set_shared_materials(std::move(materials));
    }
    return true;
}

}  // namespace hw

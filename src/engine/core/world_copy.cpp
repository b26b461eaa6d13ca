// Copies of object trees (templates and scene objects) with references redirected into the copy.

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/world_state.h"
#include "platform/world.h"

namespace hw {

namespace {

/// The original-to-copy table of one instantiate call.
class TreeCloneContext final : public CloneContext {
public:
    // An object outside the copied tree is not in the table and comes back unchanged, so the copy
    // goes on referring to the same outside object.
    ObjectRef map_object(const ObjectRef& original) const override {
        auto it = objects.find(original.get());
        return it == objects.end() ? original : ObjectRef(it->second);
    }
    Component* map_component(Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }

    std::unordered_map<GameObject*, GameObject*> objects;
    std::unordered_map<Component*, Component*> components;
    // Visiting order, each parent before its children; the unordered maps could not give the
    // component pass a fixed order.
    std::vector<std::pair<GameObject*, GameObject*>> order;
};

}  // namespace

// Carries over only the type and the enabled flag. Script fields may refer to components not
// cloned yet, so instantiate fills them later through copy_fields.
std::unique_ptr<Component> Script::clone(const CloneContext&) const {
    auto copy = type_->create();
    copy->type_ = type_;
    copy->enabled_ = enabled_;
    return copy;
}

GameObject& World::instantiate(const ObjectRef& original) {
    GameObject& source = original.require();
    return instantiate(original, source.position(), source.rotation());
}

// Runs three passes: objects, components, then fields and references. The last needs both tables
// complete, since a reference may point to something copied later.
GameObject& World::instantiate(const ObjectRef& original, Vector3 position, Quaternion rotation) {
    GameObject& source = original.require();
    BuildScope scope(*this);
    TreeCloneContext context;

    // Pairs each original with its parent's copy. The root's is null, so its copy is not attached
    // to the source's parent.
    std::vector<std::pair<GameObject*, GameObject*>> stack{{&source, nullptr}};
    while (!stack.empty()) {
        auto [from, parent] = stack.back();
        stack.pop_back();
        GameObject& copy = make_object(from->name_, false);
        copy.set_tag(from->tag_);
        copy.layer_ = from->layer_;
        copy.local_position_ = from->local_position_;
        copy.local_rotation_ = from->local_rotation_;
        copy.local_scale_ = from->local_scale_;
        copy.forget_pose();
        if (!from->active_self_) {
            copy.active_self_ = false;
            refresh_active(copy);
        }
        if (parent) copy.set_parent(parent, false);
        context.objects.emplace(from, &copy);
        context.order.emplace_back(from, &copy);
        // Pushed in reverse because the stack pops the last entry first: children A, B, C are
        // copied as A, B, C, with A's whole subtree before B.
        for (auto it = from->children_.rbegin(); it != from->children_.rend(); ++it)
            stack.emplace_back(*it, &copy);
    }
    GameObject& root = *context.objects.at(&source);
    // Replaces the position and rotation copied from the source; the scale stays as copied.
    root.set_position(position);
    root.set_rotation(rotation);

    std::vector<std::pair<Component*, Component*>> pairs;
    for (auto& [from, copy] : context.order) {
        for (std::size_t i = 0; i < from->components_.size(); ++i) {
            Component* original_component = from->components_[i].get();
            std::unique_ptr<Component> cloned = original_component->clone(context);
            // A component that yields no clone gets no table entry, so references to it keep
            // naming the original.
            if (!cloned) continue;
            Component& attached = copy->attach(std::move(cloned));
            context.components.emplace(original_component, &attached);
            pairs.emplace_back(original_component, &attached);
        }
    }
    for (auto& [from, copy] : pairs) {
        auto* from_script = dynamic_cast<Script*>(from);
        auto* copy_script = dynamic_cast<Script*>(copy);
        if (from_script && copy_script)
            from_script->type_->copy_fields(*from_script, *copy_script, context);
        else
            copy->remap_refs(context);
    }
    return root;
}

}  // namespace hw

#pragma once
// The base of everything an object carries: scripts, colliders, widgets, renderers.

#include <memory>
#include <vector>

#include "platform/handles.h"

namespace hw {

class World;
class GameObject;
class Component;
struct ScriptType;

/// Maps originals to their copies while an object tree is copied; references into the copied
/// tree are redirected into the copy, references outside it stay as they were.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    /// The copy of `original` when it lies in the copied tree, else `original` unchanged.
    virtual ObjectRef map_object(const ObjectRef& original) const = 0;
    /// The copy of `original` when it lies in the copied tree, else `original` unchanged.
    virtual Component* map_component(Component* original) const = 0;

    /// Redirects an object reference.
    void remap(ObjectRef& ref) const { ref = map_object(ref); }
    /// Redirects a component reference (an unset or missing one stays as it is).
    template <class T>
    void remap(Ref<T>& ref) const {
        if (T* target = ref.get()) ref = Ref<T>(static_cast<T*>(map_component(target)));
    }
    /// Redirects every reference of a list.
    template <class T>
    void remap(std::vector<T>& list) const {
        for (auto& item : list)
            remap(item);
    }
    /// Plain values carry no references.
    template <class T>
    void remap(T&) const {}
};

/// Something attached to one GameObject for the object's whole life. Owned by its object;
/// created through GameObject::add_component or add_script, removed with the object.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// The object carrying this component.
    GameObject& game_object() const { return *owner_; }
    /// The world the object lives in.
    World& world() const;
    /// A handle to this component.
    template <class T>
    Ref<T> ref_as() {
        return Ref<T>(static_cast<T*>(this));
    }

    /// Makes an unattached copy of this component's settings for a copied object tree; called
    /// by the world during instantiate. References are fixed afterwards by `remap_refs`.
    virtual std::unique_ptr<Component> clone(const CloneContext& context) const = 0;
    /// Redirects this copy's references once every component of the copied tree exists.
    virtual void remap_refs(const CloneContext&) {}
    /// Called when the object's active-in-hierarchy state changes (after the change).
    virtual void on_active_changed(bool /*active*/) {}
    /// Called once just before the object is removed from the world.
    virtual void on_removed() {}
    /// Called once right after the component was attached to its object.
    virtual void on_attached() {}

    /// Handle identity (for Ref construction).
    HandleId handle_id() const { return handle_; }
    /// The registry's description of a script's class; nullptr for an engine component. Lets a
    /// search by script class skip the type test of every component.
    virtual const ScriptType* script_class() const { return nullptr; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    HandleId handle_;
};

template <class T>
Ref<T>::Ref(T* component) {
    if (component) id_ = static_cast<const Component*>(component)->handle_id();
}

}  // namespace hw

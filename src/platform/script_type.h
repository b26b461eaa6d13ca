#pragma once
// Compile-time description of a script class: its name, factory, field copier, field visitor,
// the components it needs beside it, and the hooks it declares, one function pointer per hook
// (null when the class does not declare it).

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/physics_events.h"

namespace hw {

class Script;
class FieldVisitor;

/// Declares the components a script needs on its own object, checked when a scene file puts the
/// script on an object: `using RequiredComponents = hw::Requires<CharacterController>;` inside
/// the script class.
template <class... Components>
struct Requires {};

/// One component a script class needs on its object.
struct RequiredComponent {
    std::type_index type = typeid(void);               ///< the component type asked for
    bool (*satisfied_by)(const Component&) = nullptr;  ///< true for a component of that type
};

/// Lifecycle and event hooks a script may declare, for error lines and dispatch.
enum class Hook {
    kAwake,
    kStart,
    kUpdate,
    kFixedUpdate,
    kTriggerEnter,
    kTriggerStay,
    kTriggerExit,
    kCollisionEnter,
    kControllerColliderHit,
    kDrawGizmos,
    kScheduledCall,
    kSequence,
    kCallback,
};

/// Name of a hook as it appears in error lines ("update", "on_trigger_enter", ...).
const char* hook_name(Hook hook);

/// One script class as the registry knows it. Built by ScriptType::make<T>(); immutable after.
struct ScriptType {
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Script> (*create)() = nullptr;
    void (*copy_fields)(const Script& from, Script& to, const CloneContext& context) = nullptr;
    /// Runs the class's `fields` visitor on `script` (of this class) with each field passed to
    /// the FieldVisitor overload of its C++ type; visits nothing for a class without fields.
    void (*visit_fields)(Script& script, FieldVisitor& visitor) = nullptr;
    /// Components the class needs on its own object (see Requires).
    std::vector<RequiredComponent> required_components;

    void (*awake)(Script&) = nullptr;
    void (*start)(Script&) = nullptr;
    void (*update)(Script&) = nullptr;
    void (*fixed_update)(Script&) = nullptr;
    void (*trigger_enter)(Script&, Collider&) = nullptr;
    void (*trigger_stay)(Script&, Collider&) = nullptr;
    void (*trigger_exit)(Script&, Collider&) = nullptr;
    void (*collision_enter)(Script&, Collision&) = nullptr;
    void (*controller_collider_hit)(Script&, ControllerColliderHit&) = nullptr;
    void (*draw_gizmos)(Script&, Gizmos&) = nullptr;

    /// True when the class has a start, update or fixed_update hook (it must be started).
    bool needs_start() const { return start || update || fixed_update; }
    /// A new script of this class, not attached, that knows this entry as its type: attach it
    /// with GameObject::attach. The entry must outlive the script (registry entries do).
    std::unique_ptr<Script> make_script() const;

    /// Describes script class T under `name`: detects the hooks T declares.
    template <class T>
    static ScriptType make(std::string name);
};

}  // namespace hw

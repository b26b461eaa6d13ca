#pragma once
// Compile-time description of a script class: its name, factory, field copier and the hooks
// it declares, one function pointer per hook (null when the class does not declare it).

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/physics_events.h"

namespace hw {

class Script;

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

    /// Describes script class T under `name`: detects the hooks T declares.
    template <class T>
    static ScriptType make(std::string name);
};

}  // namespace hw

#pragma once
// Compile-time description of a script class: its name, factory, field copier, field visitor,
// the components it needs beside it, the operations controls may call, and the hooks it
// declares, one function pointer per hook (null when the class does not declare it).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/component.h"
#include "platform/handles.h"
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

/// What the one argument of a bindable operation is; kNone for an operation without one. The
/// order matches the alternatives of OperationArgument.
enum class ArgumentKind { kNone, kInt, kFloat, kBool, kText, kObject };

/// The argument of one operation call: nothing, an int, a float, a bool, a text or an object.
/// Its index() is the ArgumentKind of the value it holds.
using OperationArgument = std::variant<std::monostate, int, float, bool, std::string, ObjectRef>;

/// The kind of value `argument` holds.
inline ArgumentKind argument_kind_of(const OperationArgument& argument) {
    return static_cast<ArgumentKind>(argument.index());
}

/// The name of an argument kind as messages and the schema spell it ("int", "text", ...).
inline const char* argument_kind_name(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::kNone:
            return "none";
        case ArgumentKind::kInt:
            return "int";
        case ArgumentKind::kFloat:
            return "float";
        case ArgumentKind::kBool:
            return "bool";
        case ArgumentKind::kText:
            return "text";
        case ArgumentKind::kObject:
            return "object";
    }
    return "none";
}

/// What an operation of `kind` takes, for messages: "no argument", "an int", "a text", ...
inline std::string argument_phrase(ArgumentKind kind) {
    if (kind == ArgumentKind::kNone) return "no argument";
    const bool vowel = kind == ArgumentKind::kInt || kind == ArgumentKind::kObject;
    return std::string(vowel ? "an " : "a ") + argument_kind_name(kind);
}

/// One public operation of a script class that controls (a Button's bound calls) and other
/// scripts may call by name, as the class lists it in its `operations` declaration.
struct Operation {
    std::string name;                             ///< the name files bind it by ("NextCar")
    ArgumentKind argument = ArgumentKind::kNone;  ///< the kind of its one argument, if any
    /// Calls the operation on `script`, which must be of the declaring class, with `argument`.
    /// An argument of another kind throws std::invalid_argument; what the operation throws
    /// passes through; its return value is dropped.
    std::function<void(Script& script, const OperationArgument& argument)> invoke;
};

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
    /// The operations the class lets controls call, in declared order (see Script).
    std::vector<Operation> operations;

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

    /// The operation named `wanted`, or nullptr.
    const Operation* find_operation(std::string_view wanted) const {
        for (const Operation& operation : operations)
            if (operation.name == wanted) return &operation;
        return nullptr;
    }
    /// The operation names, comma-separated in declared order ("NextCar, PrevCar"), for messages.
    std::string operation_names() const {
        std::string names;
        for (const Operation& operation : operations)
            names += (names.empty() ? "" : ", ") + operation.name;
        return names;
    }

    /// True when the class has a start, update or fixed_update hook (it must be started).
    bool needs_start() const { return start || update || fixed_update; }
    /// A new script of this class, not attached, that knows this entry as its type: attach it
    /// with GameObject::attach. The entry must outlive the script (registry entries do).
    std::unique_ptr<Script> make_script() const;

    /// Describes script class T under `name`: detects the hooks and operations T declares. Two
    /// operations of one name are a programming error and throw std::logic_error.
    template <class T>
    static ScriptType make(std::string name);
};

}  // namespace hw

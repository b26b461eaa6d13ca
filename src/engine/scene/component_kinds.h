#pragma once
// The engine components a scene file can put on an object, by the name files use ("BoxCollider",
// "Text", "Button", ...), with their settings.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/field_visitor.h"
#include "platform/script_registry.h"
#include "platform/ui/button.h"

namespace hw {

/// The settings of one component as a plain record: read from a file, checked, then applied to
/// an attached component through its setters; or taken from a component to be written out.
class ComponentSettings {
public:
    virtual ~ComponentSettings() = default;
    /// Visits every setting under its file name, in file order.
    virtual void visit(FieldVisitor& visitor) = 0;
    /// Values the component would refuse, as (setting name, what is wrong).
    virtual std::vector<std::pair<std::string, std::string>> check() const { return {}; }
};

/// How the entries of a kind bind calls to script operations under one key (a Button's
/// "on_click"). A constant of the kind table.
struct CallBinding {
    std::string_view key;  ///< the entry's key for the list of calls
    /// The calls `component` (of the kind) makes.
    const std::vector<ButtonCall>& (*get)(const Component& component) = nullptr;
    /// Replaces the calls `component` (of the kind) makes.
    void (*set)(Component& component, std::vector<ButtonCall> calls) = nullptr;
};

/// One kind of engine component. Entries live for the whole program (a constant table).
struct ComponentKind {
    std::string_view name;                ///< the name scene files use
    std::type_index type = typeid(void);  ///< the component class
    /// A new component of this kind with its default settings, not attached.
    std::unique_ptr<Component> (*create)() = nullptr;
    /// The current settings of `component` (of this kind).
    std::unique_ptr<ComponentSettings> (*settings_of)(const Component& component) = nullptr;
    /// Applies `settings` (checked) to `component` (of this kind).
    void (*apply)(const ComponentSettings& settings, Component& component) = nullptr;
    /// True when the settings go in before the component is attached (an audio source that
    /// plays as it is attached); otherwise they are applied to the attached component.
    bool apply_before_attach = false;
    /// A detached component of this kind, for questions like "is it a Graphic?".
    std::shared_ptr<const Component> prototype;
    /// Set for a kind whose entries may bind calls to script operations; null otherwise.
    const CallBinding* calls = nullptr;
};

/// Every component kind, in the order the schema lists them.
const std::vector<ComponentKind>& component_kinds();
/// The kind named `name`, or nullptr.
const ComponentKind* find_component_kind(std::string_view name);
/// The kind of exactly `component`'s class, or nullptr (scripts and unknown classes).
const ComponentKind* component_kind_of(const Component& component);
/// The name of a component or script type as files and messages spell it: a kind's name, a base
/// class ("Graphic", "Collider", "Renderer"), a registered script's name, else the C++ name.
std::string component_type_name(std::type_index type, const ScriptRegistry& registry);

}  // namespace hw

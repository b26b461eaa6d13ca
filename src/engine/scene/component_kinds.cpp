// The table of component kinds and the names of component types.

#include "engine/scene/component_kinds.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/scene/component_kind_impl.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/script.h"
#include "platform/ui/graphic.h"

namespace hw {

// The table is built on the first call and is const afterwards, so pointers to its entries, as the
// lookups below return, stay valid. The order of the three calls sets the order of the kinds.
const std::vector<ComponentKind>& component_kinds() {
    static const std::vector<ComponentKind> kKinds = [] {
        std::vector<ComponentKind> kinds;
        scene_kinds::add_physics_kinds(kinds);
        scene_kinds::add_ui_kinds(kinds);
        scene_kinds::add_view_kinds(kinds);
        return kinds;
    }();
    return kKinds;
}

const ComponentKind* find_component_kind(std::string_view name) {
    for (const ComponentKind& kind : component_kinds())
        if (kind.name == name) return &kind;
    return nullptr;
}

// typeid on the reference gives the object's dynamic class, and the match is exact: a class
// derived from a kind's class is not found.
const ComponentKind* component_kind_of(const Component& component) {
    const std::type_index type = typeid(component);
    for (const ComponentKind& kind : component_kinds())
        if (kind.type == type) return &kind;
    return nullptr;
}

std::string component_type_name(std::type_index type, const ScriptRegistry& registry) {
    for (const ComponentKind& kind : component_kinds())
        if (kind.type == type) return std::string(kind.name);
    // These classes are shared bases rather than kinds of their own, so they are named here,
    // before the registered scripts are searched.
    static const std::pair<std::type_index, const char*> kBases[] = {
        {typeid(Component), "Component"}, {typeid(Collider), "Collider"}, {typeid(Graphic), "Graphic"},
        {typeid(Renderer), "Renderer"},   {typeid(Script), "Script"},
    };
    for (const auto& [base, name] : kBases)
        if (base == type) return name;
    for (const auto& [name, script] : registry.by_name())
        if (script->type == type) return name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name is used. The text is copied into name before the
    // buffer is released.
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc and leaves freeing it to the caller; free
    // accepts null.
    std::free(demangled);
    // Drops the four characters of the namespace, so "hw::Door" becomes "Door".
    if (name.rfind("hw::", 0) == 0) name = name.substr(4);
    return name;
}

}  // namespace hw

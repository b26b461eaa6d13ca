#pragma once
// Building blocks of the component kind table (used by the component_settings_*.cpp files).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/component_kinds.h"
#include "engine/scene/json_document.h"

namespace hw::scene_kinds {

/// Problems of a settings record, as (setting name, what is wrong).
using SettingProblems = std::vector<std::pair<std::string, std::string>>;

/// Makes the table entry of component class C with settings record S. S derives from
/// ComponentSettings and has `void load(const C&)` and `void apply(C&) const`.
template <class C, class S>
ComponentKind make_kind(std::string_view name, bool apply_before_attach = false) {
    ComponentKind kind;
    kind.name = name;
    kind.type = typeid(C);
    kind.create = []() -> std::unique_ptr<Component> { return std::make_unique<C>(); };
    kind.settings_of = [](const Component& component) -> std::unique_ptr<ComponentSettings> {
        auto settings = std::make_unique<S>();
        settings->load(static_cast<const C&>(component));
        return settings;
    };
    kind.apply = [](const ComponentSettings& settings, Component& component) {
        static_cast<const S&>(settings).apply(static_cast<C&>(component));
    };
    kind.apply_before_attach = apply_before_attach;
    kind.prototype = std::make_shared<C>();
    return kind;
}

/// Adds a problem when `value` is below `minimum` (or, with `exclusive`, not above it).
inline void at_least(SettingProblems& problems, const char* name, float value, float minimum,
                     bool exclusive = false) {
    if (exclusive ? !(value > minimum) : !(value >= minimum))
        problems.emplace_back(name, std::string("must be ") + (exclusive ? "more than " : "at least ") +
                                        JsonValue::of_float(minimum).text);
}

/// Adds a problem when `value` lies outside minimum..maximum.
inline void within(SettingProblems& problems, const char* name, float value, float minimum, float maximum) {
    if (!(value >= minimum && value <= maximum))
        problems.emplace_back(name, "must lie between " + JsonValue::of_float(minimum).text + " and " +
                                        JsonValue::of_float(maximum).text);
}

/// Adds a problem when a component of `value` is negative.
inline void not_negative(SettingProblems& problems, const char* name, Vector3 value) {
    if (value.x < 0.0f || value.y < 0.0f || value.z < 0.0f)
        problems.emplace_back(name, "every side must be 0 or more");
}

/// Adds a problem when `value` lies beyond `limit` either way (a size near the float maximum).
inline void within_extent(SettingProblems& problems, const char* name, float value, float limit) {
    if (!(std::fabs(value) <= limit))
        problems.emplace_back(
            name,
            "must lie within " + JsonValue::of_int(static_cast<std::int64_t>(limit)).text + " either way");
}

/// Adds a problem when a component of `value` lies beyond `limit` either way.
inline void within_extent(SettingProblems& problems, const char* name, Vector3 value, float limit) {
    if (!(std::fabs(value.x) <= limit && std::fabs(value.y) <= limit && std::fabs(value.z) <= limit))
        problems.emplace_back(name, "every side must lie within " +
                                        JsonValue::of_int(static_cast<std::int64_t>(limit)).text +
                                        " either way");
}

/// The physics kinds: BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
/// CharacterController, Rigidbody.
void add_physics_kinds(std::vector<ComponentKind>& kinds);
/// The interface kinds: RectTransform, Text, Image, RawImage, Button, Slider.
void add_ui_kinds(std::vector<ComponentKind>& kinds);
/// The render, camera and audio kinds: MeshRenderer, SpriteRenderer, Camera, AudioSource.
void add_view_kinds(std::vector<ComponentKind>& kinds);

}  // namespace hw::scene_kinds

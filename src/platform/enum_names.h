#pragma once
// Names of enumerations as scene files spell them ("RPG", "bazar", "Low").

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace hw {

/// Specialise for every enumeration used as a script field, next to the enumeration:
///   template <> struct EnumNames<CameraMode> {
///       static constexpr std::array<std::pair<CameraMode, std::string_view>, 2> values{
///           {{CameraMode::RPG, "RPG"}, {CameraMode::TopDown, "TopDown"}}};
///   };
/// Scene files, the schema and dumps use these names; the first entry is listed first.
template <class E>
struct EnumNames;

/// True when E has a name table.
template <class E>
concept NamedEnum = requires { EnumNames<E>::values; };

/// The name of `value`, or "" when the table lacks it.
template <NamedEnum E>
constexpr std::string_view enum_name(E value) {
    for (const auto& [entry, name] : EnumNames<E>::values)
        if (entry == value) return name;
    return {};
}

/// The value named `name`, or nothing.
template <NamedEnum E>
constexpr std::optional<E> enum_from_name(std::string_view name) {
    for (const auto& [entry, entry_name] : EnumNames<E>::values)
        if (entry_name == name) return entry;
    return std::nullopt;
}

}  // namespace hw

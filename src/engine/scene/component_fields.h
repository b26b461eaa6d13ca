#pragma once
// One description per setting of an engine component: its scene-file key and type, how it is read
// from and written to the component, and the values it takes. A table of them drives the kind's
// loader, applier, field visitor (scene files, inspector, schema) and checker; the default of each
// setting is the component's own (a new component's value).

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/scene/component_kind_impl.h"

namespace hw::scene_kinds {

// --- rules: the values a setting takes --------------------------------------------------------

/// At least `minimum` ("must be at least M").
struct AtLeast {
    float minimum;
    void operator()(SettingProblems& problems, const char* key, float value) const {
        at_least(problems, key, value, minimum);
    }
};

/// More than `minimum` ("must be more than M").
struct MoreThan {
    float minimum;
    void operator()(SettingProblems& problems, const char* key, float value) const {
        at_least(problems, key, value, minimum, true);
    }
};

/// From `minimum` to `maximum` ("must lie between A and B").
struct Within {
    float minimum;
    float maximum;
    void operator()(SettingProblems& problems, const char* key, float value) const {
        within(problems, key, value, minimum, maximum);
    }
};

/// No farther than `limit` from 0 either way, for a length or each side of a vector.
struct Extent {
    float limit;
    template <class T>
    void operator()(SettingProblems& problems, const char* key, const T& value) const {
        within_extent(problems, key, value, limit);
    }
};

/// No side below 0 ("every side must be 0 or more").
struct NoNegativeSide {
    void operator()(SettingProblems& problems, const char* key, Vector3 value) const {
        not_negative(problems, key, value);
    }
};

/// A rule of its own: `holds(value)`, else the problem `message`.
template <class T>
struct Holds {
    bool (*holds)(const T& value);
    const char* message;
    void operator()(SettingProblems& problems, const char* key, const T& value) const {
        if (!holds(value)) problems.emplace_back(key, message);
    }
};

// --- one setting ------------------------------------------------------------------------------

/// When a setting is written to the component relative to the others of its kind.
enum class ApplyOrder : std::int8_t { kFirst = -1, kInOrder = 0, kLast = 1 };

/// One setting of type T of component class C: scene-file `key`, `get` and `set` on the component
/// (member functions or plain functions), the rules its values obey, and when it is applied.
template <class T, class C, class Get, class Set, class... Rules>
struct Setting {
    using Value = T;
    using Component = C;
    const char* key;
    Get get;
    Set set;
    std::tuple<Rules...> rules;
    ApplyOrder order = ApplyOrder::kInOrder;

    /// The same setting, applied before or after the others.
    constexpr Setting applied(ApplyOrder when) const {
        Setting copy = *this;
        copy.order = when;
        return copy;
    }
    /// Adds every problem of `value` to `problems`.
    void check(SettingProblems& problems, const T& value) const {
        std::apply([&](const auto&... rule) { (rule(problems, key, value), ...); }, rules);
    }
};

/// A setting of type T of component class C; see Setting.
template <class T, class C, class Get, class Set, class... Rules>
constexpr Setting<T, C, Get, Set, Rules...> setting(const char* key, Get get, Set set, Rules... rules) {
    return {key, get, set, std::tuple<Rules...>(rules...)};
}

// --- a kind's settings record, driven by its table ----------------------------------------------

/// The settings record of component class C whose settings are the tuple `Table` of Setting
/// values: one value per setting, visited in table order, loaded through the getters, applied
/// through the setters (first, in order, last), checked by the rules.
template <class C, const auto& Table>
class TableSettings final : public ComponentSettings {
    template <std::size_t... I>
    static auto values_of(std::index_sequence<I...>)
        -> std::tuple<typename std::tuple_element_t<I, std::remove_cvref_t<decltype(Table)>>::Value...>;
    static constexpr std::size_t kCount = std::tuple_size_v<std::remove_cvref_t<decltype(Table)>>;
    using Values = decltype(values_of(std::make_index_sequence<kCount>()));

    template <class F>
    static void each(F&& f) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (f(std::integral_constant<std::size_t, I>()), ...);
        }
        (std::make_index_sequence<kCount>());
    }

public:
    void load(const C& component) {
        each([&](auto i) { std::get<i>(values_) = std::invoke(std::get<i>(Table).get, component); });
    }
    void apply(C& component) const {
        for (ApplyOrder when : {ApplyOrder::kFirst, ApplyOrder::kInOrder, ApplyOrder::kLast})
            each([&](auto i) {
                if (std::get<i>(Table).order == when)
                    std::invoke(std::get<i>(Table).set, component, std::get<i>(values_));
            });
    }
    void visit(FieldVisitor& visitor) override {
        each([&](auto i) { detail::dispatch_field(visitor, std::get<i>(Table).key, std::get<i>(values_)); });
    }
    SettingProblems check() const override {
        SettingProblems problems;
        each([&](auto i) { std::get<i>(Table).check(problems, std::get<i>(values_)); });
        return problems;
    }

private:
    Values values_;
};

/// The kind table entry of component class C whose settings are described by `Table`.
template <class C, const auto& Table>
ComponentKind make_table_kind(std::string_view name, bool apply_before_attach = false) {
    return make_kind<C, TableSettings<C, Table>>(name, apply_before_attach);
}

}  // namespace hw::scene_kinds

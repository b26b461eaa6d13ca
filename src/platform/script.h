#pragma once
// The base of every gameplay script, with its scheduled calls and timed sequences.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/component.h"
#include "platform/field_visitor.h"
#include "platform/game_object.h"
#include "platform/script_type.h"
#include "platform/sequence.h"

namespace hw {

/// A scheduled call of a script's own member: the thunk and the member pointer it calls.
struct ScheduledMember {
    void (*thunk)(Script&, const ScheduledMember&) = nullptr;
    alignas(std::max_align_t) unsigned char member[16] = {};
};

/// Base of the gameplay scripts. Hooks are plain members the class declares only when it needs
/// them (awake, start, update, fixed_update, on_trigger_enter/stay/exit, on_collision_enter,
/// on_controller_collider_hit, on_draw_gizmos); public fields are listed once by a
/// `template <class V> void fields(V& v)` visitor, and the public operations controls may call
/// by a `template <class O> static void operations(O& o) { o("NextCar", &T::NextCar); }` list
/// (members taking nothing or one int, float, bool, std::string, std::string_view or
/// ObjectRef; what they return is dropped). Owned by its object.
class Script : public Component {
public:
    /// The registry's description of this script's class.
    const ScriptType& script_type() const { return *type_; }
    /// Whether the script's own switch is on (a disabled script gets no frame hooks).
    bool enabled() const { return enabled_; }
    /// Switches the script's frame hooks on or off.
    void set_enabled(bool enabled);
    /// True once start() ran (or the class has none and the script was activated).
    bool started() const { return started_; }

    std::unique_ptr<Component> clone(const CloneContext& context) const override;
    const ScriptType* script_class() const override { return type_; }

protected:
    Script() = default;

    /// Calls `method` of this script after `delay` seconds of game time. Ends when the object
    /// is removed; runs while it is inactive. A negative or NaN delay is refused with a warning.
    template <class T>
    void invoke(void (T::*method)(), float delay) {
        schedule_member(make_member(method), delay, 0.0f, false);
    }
    /// Calls `method` after `delay` and then every `period` seconds of game time, once per due
    /// occurrence. A zero, negative or NaN period (or bad delay) is refused with a warning.
    template <class T>
    void invoke_repeating(void (T::*method)(), float delay, float period) {
        schedule_member(make_member(method), delay, period, true);
    }
    /// Starts a timed sequence owned by the world on behalf of this script: runs it now up to
    /// its first wait. Refused with a warning on an inactive object.
    void start_sequence(Sequence sequence);

private:
    friend class World;
    friend class GameObject;
    friend struct ScriptType;

    template <class T>
    static ScheduledMember make_member(void (T::*method)()) {
        static_assert(std::is_base_of_v<Script, T>);
        static_assert(sizeof(method) <= sizeof(ScheduledMember::member));
        ScheduledMember scheduled;
        std::memcpy(scheduled.member, &method, sizeof(method));
        scheduled.thunk = [](Script& script, const ScheduledMember& self) {
            void (T::*call)();
            std::memcpy(&call, self.member, sizeof(call));
            (static_cast<T&>(script).*call)();
        };
        return scheduled;
    }
    void schedule_member(const ScheduledMember& member, float delay, float period, bool repeating);

    const ScriptType* type_ = nullptr;
    bool started_ = false;
    bool awoken_ = false;
    bool enabled_ = true;
    std::uint64_t creation_index_ = 0;
};

namespace detail {

/// Collects the addresses of a script's fields in declared order.
struct FieldAddressCollector {
    std::vector<const void*>& addresses;
    template <class F>
    void operator()(const char*, F& field) {
        addresses.push_back(&field);
    }
};

/// Assigns each field of a copy from the original's, then redirects its references.
struct FieldCopier {
    const std::vector<const void*>& addresses;
    const CloneContext& context;
    std::size_t next = 0;
    template <class F>
    void operator()(const char*, F& field) {
        field = *static_cast<const F*>(addresses[next++]);
        context.remap(field);
    }
};

template <class T>
concept HasFields = requires(T& t, FieldAddressCollector& v) {
    t.fields(v);
};

/// The ArgumentKind of an operation parameter of type A.
template <class A>
constexpr ArgumentKind argument_kind_for() {
    using D = std::remove_cvref_t<A>;
    static_assert(!std::is_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>,
                  "an operation takes its argument by value or by const reference");
    if constexpr (std::is_same_v<D, int>) {
        return ArgumentKind::kInt;
    } else if constexpr (std::is_same_v<D, float>) {
        return ArgumentKind::kFloat;
    } else if constexpr (std::is_same_v<D, bool>) {
        return ArgumentKind::kBool;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        return ArgumentKind::kText;
    } else {
        static_assert(std::is_same_v<D, ObjectRef>,
                      "an operation takes nothing or one int, float, bool, text or ObjectRef");
        return ArgumentKind::kObject;
    }
}

/// Throws std::invalid_argument unless `argument` is of `kind`.
inline void expect_argument(const std::string& operation, ArgumentKind kind,
                            const OperationArgument& argument) {
    if (argument_kind_of(argument) == kind) return;
    const ArgumentKind given = argument_kind_of(argument);
    throw std::invalid_argument(
        operation + " takes " + argument_phrase(kind) + ", given " +
        (given == ArgumentKind::kNone ? std::string("none") : argument_phrase(given)));
}

/// The value of `argument` (checked to be of A's kind) as A is passed.
template <class A>
decltype(auto) argument_value(const OperationArgument& argument) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(*std::get_if<std::string>(&argument));
    else
        return static_cast<const D&>(*std::get_if<D>(&argument));
}

/// The `o` a script class's `operations` list is called with: turns each member into an
/// Operation of script class T (the member may belong to a base of T).
template <class T>
struct OperationCollector {
    std::vector<Operation>& operations;

    template <class C, class R>
    void operator()(const char* name, R (C::*method)()) {
        add<C>(name, ArgumentKind::kNone,
               [method](T& script, const OperationArgument&) { (script.*method)(); });
    }
    template <class C, class R>
    void operator()(const char* name, R (C::*method)() const) {
        add<C>(name, ArgumentKind::kNone,
               [method](T& script, const OperationArgument&) { (script.*method)(); });
    }
    template <class C, class R, class A>
    void operator()(const char* name, R (C::*method)(A)) {
        add<C>(name, argument_kind_for<A>(), [method](T& script, const OperationArgument& argument) {
            (script.*method)(argument_value<A>(argument));
        });
    }
    template <class C, class R, class A>
    void operator()(const char* name, R (C::*method)(A) const) {
        add<C>(name, argument_kind_for<A>(), [method](T& script, const OperationArgument& argument) {
            (script.*method)(argument_value<A>(argument));
        });
    }

private:
    template <class C, class Call>
    void add(const char* name, ArgumentKind kind, Call call) {
        static_assert(std::is_base_of_v<C, T>, "an operation is a member of the script class or a base");
        for (const Operation& existing : operations)
            if (existing.name == name) throw std::logic_error(std::string("two operations named ") + name);
        Operation operation;
        operation.name = name;
        operation.argument = kind;
        operation.invoke = [label = operation.name, kind, call](Script& script,
                                                                const OperationArgument& argument) {
            expect_argument(label, kind, argument);
            call(static_cast<T&>(script), argument);
        };
        operations.push_back(std::move(operation));
    }
};

/// True for a script class with a static `operations` list.
template <class T>
concept HasOperations = requires(OperationCollector<T>& collector) {
    T::operations(collector);
};

/// The RequiredComponent entries of a Requires<...> list.
template <class List>
struct RequiredList;
template <class... Components>
struct RequiredList<Requires<Components...>> {
    static std::vector<RequiredComponent> entries() {
        static_assert((std::is_base_of_v<Component, Components> && ...), "Requires<> lists components");
        return {RequiredComponent{typeid(Components), [](const Component& c) {
                                      return dynamic_cast<const Components*>(&c) != nullptr;
                                  }}...};
    }
};

}  // namespace detail

inline std::unique_ptr<Script> ScriptType::make_script() const {
    std::unique_ptr<Script> script = create();
    script->type_ = this;
    return script;
}

template <class T>
ScriptType ScriptType::make(std::string name) {
    static_assert(std::is_base_of_v<Script, T>, "a script derives from hw::Script");
    static_assert(std::is_default_constructible_v<T>, "a script is default-constructible");
    ScriptType type;
    type.name = std::move(name);
    type.type = typeid(T);
    type.create = []() -> std::unique_ptr<Script> { return std::make_unique<T>(); };
    type.copy_fields = [](const Script& from, Script& to, const CloneContext& context) {
        if constexpr (detail::HasFields<T>) {
            std::vector<const void*> addresses;
            detail::FieldAddressCollector collector{addresses};
            const_cast<T&>(static_cast<const T&>(from)).fields(collector);
            detail::FieldCopier copier{addresses, context};
            static_cast<T&>(to).fields(copier);
        }
    };
    type.visit_fields = [](Script& script, FieldVisitor& visitor) {
        if constexpr (detail::HasFields<T>) {
            detail::FieldDispatcher dispatcher{visitor};
            static_cast<T&>(script).fields(dispatcher);
        }
    };
    if constexpr (detail::HasOperations<T>) {
        detail::OperationCollector<T> collector{type.operations};
        T::operations(collector);
    }
    if constexpr (requires { typename T::RequiredComponents; })
        type.required_components = detail::RequiredList<typename T::RequiredComponents>::entries();
    if constexpr (requires(T & t) { t.awake(); }) type.awake = [](Script& s) { static_cast<T&>(s).awake(); };
    if constexpr (requires(T & t) { t.start(); }) type.start = [](Script& s) { static_cast<T&>(s).start(); };
    if constexpr (requires(T & t) { t.update(); })
        type.update = [](Script& s) { static_cast<T&>(s).update(); };
    if constexpr (requires(T & t) { t.fixed_update(); })
        type.fixed_update = [](Script& s) { static_cast<T&>(s).fixed_update(); };
    if constexpr (requires(T & t, Collider & c) { t.on_trigger_enter(c); })
        type.trigger_enter = [](Script& s, Collider& c) { static_cast<T&>(s).on_trigger_enter(c); };
    if constexpr (requires(T & t, Collider & c) { t.on_trigger_stay(c); })
        type.trigger_stay = [](Script& s, Collider& c) { static_cast<T&>(s).on_trigger_stay(c); };
    if constexpr (requires(T & t, Collider & c) { t.on_trigger_exit(c); })
        type.trigger_exit = [](Script& s, Collider& c) { static_cast<T&>(s).on_trigger_exit(c); };
    if constexpr (requires(T & t, Collision & c) { t.on_collision_enter(c); })
        type.collision_enter = [](Script& s, Collision& c) { static_cast<T&>(s).on_collision_enter(c); };
    if constexpr (requires(T & t, ControllerColliderHit & h) { t.on_controller_collider_hit(h); })
        type.controller_collider_hit = [](Script& s, ControllerColliderHit& h) {
            static_cast<T&>(s).on_controller_collider_hit(h);
        };
    if constexpr (requires(T & t, Gizmos & g) { t.on_draw_gizmos(g); })
        type.draw_gizmos = [](Script& s, Gizmos& g) { static_cast<T&>(s).on_draw_gizmos(g); };
    return type;
}

}  // namespace hw

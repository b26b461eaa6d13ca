#pragma once
// Script fields seen without their C++ types: one virtual call per field type, so the scene
// loader, the dump and the schema can read, write and describe the fields of any registered
// script through ScriptType::visit_fields.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/enum_names.h"
#include "platform/handles.h"
#include "platform/math/color.h"
#include "platform/math/layer_mask.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/render/gradient.h"
#include "platform/render/material.h"

namespace hw {

class FieldVisitor;

/// A `Ref<T>` field seen without T: which components it may hold, and its current target.
/// A view of one field; valid while the field lives.
class ComponentRefField {
public:
    /// The view of `field`.
    template <class T>
    static ComponentRefField of(Ref<T>& field) {
        static_assert(std::is_base_of_v<Component, T>, "Ref<T> holds a component");
        static const Ops kOps{
            typeid(T),
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            [](const void* f) -> Component* { return static_cast<const Ref<T>*>(f)->get(); },
            [](const void* f) { return static_cast<const Ref<T>*>(f)->is_set(); },
            [](void* f, Component* c) {
                *static_cast<Ref<T>*>(f) = Ref<T>(c ? dynamic_cast<T*>(c) : nullptr);
            },
        };
        return ComponentRefField(&field, &kOps);
    }

    /// The component type T the field holds.
    std::type_index target_type() const { return ops_->type; }
    /// True when `component` is a T (or derives from it).
    bool accepts(const Component& component) const { return ops_->accepts(component); }
    /// The live target, or nullptr when unset or removed.
    Component* get() const { return ops_->get(field_); }
    /// True when the field was ever set.
    bool is_set() const { return ops_->is_set(field_); }
    /// Points the field at `component` (nullptr unsets it; one that is not a T unsets it too).
    void set(Component* component) const { ops_->set(field_, component); }

private:
    struct Ops {
        std::type_index type;
        bool (*accepts)(const Component&);
        Component* (*get)(const void*);
        bool (*is_set)(const void*);
        void (*set)(void*, Component*);
    };
    ComponentRefField(void* field, const Ops* ops) : field_(field), ops_(ops) {}

    void* field_;
    const Ops* ops_;
};

/// An enumeration field with an `EnumNames<E>` table, seen without E. A view of one field.
class EnumField {
public:
    /// The view of `field`.
    template <NamedEnum E>
    static EnumField of(E& field) {
        static const Ops kOps{
            typeid(E),
            EnumNames<E>::values.size(),
            [](std::size_t i) { return EnumNames<E>::values[i].second; },
            [](const void* f) -> std::optional<std::size_t> {
                const E value = *static_cast<const E*>(f);
                for (std::size_t i = 0; i < EnumNames<E>::values.size(); ++i)
                    if (EnumNames<E>::values[i].first == value) return i;
                return std::nullopt;
            },
            [](void* f, std::size_t i) { *static_cast<E*>(f) = EnumNames<E>::values[i].first; },
        };
        return EnumField(&field, &kOps);
    }

    /// The enumeration type.
    std::type_index type() const { return ops_->type; }
    /// Number of named values.
    std::size_t count() const { return ops_->count; }
    /// Name of the value at `index` (< count()).
    std::string_view name(std::size_t index) const { return ops_->name(index); }
    /// Table index of the field's value; nothing when the value has no name.
    std::optional<std::size_t> current() const { return ops_->current(field_); }
    /// Sets the field to the value at `index` (< count()).
    void assign(std::size_t index) const { ops_->assign(field_, index); }

private:
    struct Ops {
        std::type_index type;
        std::size_t count;
        std::string_view (*name)(std::size_t);
        std::optional<std::size_t> (*current)(const void*);
        void (*assign)(void*, std::size_t);
    };
    EnumField(void* field, const Ops* ops) : field_(field), ops_(ops) {}

    void* field_;
    const Ops* ops_;
};

/// A `std::vector<E>` field of any field type E, seen without E. Elements are visited one at a
/// time as nameless fields of type E.
class FieldList {
public:
    virtual ~FieldList() = default;
    /// Number of elements.
    virtual std::size_t size() const = 0;
    /// Resizes the list; new elements are default-constructed.
    virtual void resize(std::size_t count) = 0;
    /// Visits element `index` (< size()) with `visitor`, under the name "".
    virtual void visit_element(std::size_t index, FieldVisitor& visitor) = 0;
    /// Visits a default-constructed element that is not in the list (to describe the type).
    virtual void visit_prototype(FieldVisitor& visitor) = 0;
};

/// Receives the fields of a script one at a time, with their C++ type chosen by overload. The
/// loader reads into them, the dump writes them out, the schema describes them. Field names are
/// "" for list elements.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    /// A bool field.
    virtual void visit(std::string_view name, bool& value) = 0;
    /// An int field.
    virtual void visit(std::string_view name, int& value) = 0;
    /// A float field.
    virtual void visit(std::string_view name, float& value) = 0;
    /// A text field (UTF-8).
    virtual void visit(std::string_view name, std::string& value) = 0;
    /// A Vector2 field.
    virtual void visit(std::string_view name, Vector2& value) = 0;
    /// A Vector3 field.
    virtual void visit(std::string_view name, Vector3& value) = 0;
    /// A Quaternion field.
    virtual void visit(std::string_view name, Quaternion& value) = 0;
    /// A Color field.
    virtual void visit(std::string_view name, Color& value) = 0;
    /// A LayerMask field.
    virtual void visit(std::string_view name, LayerMask& value) = 0;
    /// A Gradient field.
    virtual void visit(std::string_view name, Gradient& value) = 0;
    /// An object reference (scene object or template).
    virtual void visit(std::string_view name, ObjectRef& value) = 0;
    /// A Ref<T> field (a component or a script).
    virtual void visit(std::string_view name, const ComponentRefField& value) = 0;
    /// An enumeration with a name table.
    virtual void visit(std::string_view name, const EnumField& value) = 0;
    /// A material asset.
    virtual void visit(std::string_view name, std::shared_ptr<Material>& value) = 0;
    /// An audio clip asset.
    virtual void visit(std::string_view name, std::shared_ptr<const AudioClip>& value) = 0;
    /// A std::vector of any field type.
    virtual void visit(std::string_view name, FieldList& value) = 0;
    /// A field whose type scene files cannot hold; `cpp_type` is its implementation type name.
    virtual void visit_unsupported(std::string_view name, std::string_view cpp_type) = 0;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class F>
void dispatch_field(FieldVisitor& visitor, std::string_view name, F& field);

/// The FieldList view of a std::vector<E>; `std::vector<bool>` goes through a temporary.
template <class E>
class VectorFieldList final : public FieldList {
public:
    /// A view of `list`, which outlives it.
    explicit VectorFieldList(std::vector<E>& list) : list_(list) {}
    std::size_t size() const override { return list_.size(); }
    void resize(std::size_t count) override { list_.resize(count); }
    void visit_element(std::size_t index, FieldVisitor& visitor) override {
        if (index >= list_.size()) return;
        if constexpr (std::is_same_v<E, bool>) {
            bool element = list_[index];
            dispatch_field(visitor, {}, element);
            list_[index] = element;
        } else {
            dispatch_field(visitor, {}, list_[index]);
        }
    }
    void visit_prototype(FieldVisitor& visitor) override {
        E element{};
        dispatch_field(visitor, {}, element);
    }

private:
    std::vector<E>& list_;
};

/// Calls the FieldVisitor overload for the C++ type of `field`.
template <class F>
void dispatch_field(FieldVisitor& visitor, std::string_view name, F& field) {
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, int> || std::is_same_v<F, float> ||
                  std::is_same_v<F, std::string> || std::is_same_v<F, Vector2> ||
                  std::is_same_v<F, Vector3> || std::is_same_v<F, Quaternion> || std::is_same_v<F, Color> ||
                  std::is_same_v<F, LayerMask> || std::is_same_v<F, Gradient> ||
                  std::is_same_v<F, ObjectRef> || std::is_same_v<F, std::shared_ptr<Material>> ||
                  std::is_same_v<F, std::shared_ptr<const AudioClip>>) {
        visitor.visit(name, field);
    } else if constexpr (IsRef<F>::value) {
        visitor.visit(name, ComponentRefField::of(field));
    } else if constexpr (std::is_enum_v<F> && NamedEnum<F>) {
        visitor.visit(name, EnumField::of(field));
    } else if constexpr (IsVector<F>::value) {
        VectorFieldList<typename F::value_type> list(field);
        visitor.visit(name, static_cast<FieldList&>(list));
    } else {
        visitor.visit_unsupported(name, typeid(F).name());
    }
}

/// The `v` a script's `fields` visitor is called with when fields are visited without types.
struct FieldDispatcher {
    FieldVisitor& visitor;
    template <class F>
    void operator()(const char* name, F& field) {
        dispatch_field(visitor, name, field);
    }
};

}  // namespace detail

}  // namespace hw

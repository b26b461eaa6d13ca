#pragma once
// Generational handles: references to scene objects and components that read as missing once
// their target is removed, instead of dangling.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hw {

class GameObject;
class Component;

/// Thrown when a script uses a reference that is unset or whose target was removed. The runtime
/// catches it at the hook boundary and logs one error line.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Slot table behind the handles; owned by the World, outlives every handle it hands out.
class HandleTable {
public:
    /// Stores `target` in a free slot; returns the slot index (its generation is `generation(index)`).
    std::uint32_t add(void* target) {
        if (!free_.empty()) {
            std::uint32_t index = free_.back();
            free_.pop_back();
            slots_[index].target = target;
            return index;
        }
        slots_.push_back(Slot{target, 1});
        return static_cast<std::uint32_t>(slots_.size() - 1);
    }
    /// Empties a slot: every handle to it reads as missing from now on.
    void remove(std::uint32_t index) {
        if (index >= slots_.size() || slots_[index].target == nullptr) return;
        slots_[index].target = nullptr;
        ++slots_[index].generation;
        free_.push_back(index);
    }
    /// Current generation of a slot (0 for an index never handed out).
    std::uint32_t generation(std::uint32_t index) const {
        return index < slots_.size() ? slots_[index].generation : 0;
    }
    /// Target of a live handle, or nullptr when the slot was emptied or reused.
    void* get(std::uint32_t index, std::uint32_t generation) const noexcept {
        if (index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.target : nullptr;
    }
    /// Number of live entries.
    std::size_t live_count() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        void* target;
        std::uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

/// Identity of one live entry of a HandleTable; the common part of ObjectRef and Ref<T>.
struct HandleId {
    const HandleTable* table = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    /// Target, or nullptr when unset or removed.
    void* get() const noexcept { return table ? table->get(index, generation) : nullptr; }
    friend bool operator==(const HandleId& a, const HandleId& b) {
        return a.table == b.table && a.index == b.index && a.generation == b.generation;
    }
};

/// A reference to a scene object (or template object). Copyable value; reads as missing when
/// unset or after its object was removed. Dereferencing a missing one throws MissingReference.
class ObjectRef {
public:
    ObjectRef() = default;
    /// Refers to `object` (nullptr gives an unset reference).
    ObjectRef(GameObject* object);  // NOLINT(google-explicit-constructor): a scene reference is assigned like
                                    // a pointer
    ObjectRef(GameObject& object) : ObjectRef(&object) {}  // NOLINT(google-explicit-constructor)

    /// The object, or nullptr when unset or removed.
    GameObject* get() const noexcept { return static_cast<GameObject*>(id_.get()); }
    /// The object; throws MissingReference when unset or removed.
    GameObject& operator*() const { return require(); }
    /// The object; throws MissingReference when unset or removed.
    GameObject* operator->() const { return &require(); }
    /// True while the reference names a live object.
    explicit operator bool() const noexcept { return get() != nullptr; }
    /// True when the reference was ever set (even if its object is gone since).
    bool is_set() const noexcept { return id_.table != nullptr; }
    /// The object; throws MissingReference when unset or removed.
    GameObject& require() const {
        GameObject* object = get();
        if (!object)
            throw MissingReference(is_set() ? "reference to a removed object" : "unset object reference");
        return *object;
    }
    /// Raw identity (for tables keyed by reference).
    const HandleId& id() const { return id_; }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

private:
    HandleId id_;
};

/// A reference to a component of type T (a widget, a collider, another script). Same rules as
/// ObjectRef: missing once its object is removed; dereferencing a missing one throws.
template <class T>
class Ref {
public:
    Ref() = default;
    /// Refers to `component` (nullptr gives an unset reference).
    Ref(T* component);                      // NOLINT(google-explicit-constructor)
    Ref(T& component) : Ref(&component) {}  // NOLINT(google-explicit-constructor)

    /// The component, or nullptr when unset or removed.
    T* get() const noexcept { return static_cast<T*>(static_cast<Component*>(id_.get())); }
    /// The component; throws MissingReference when unset or removed.
    T& operator*() const { return require(); }
    /// The component; throws MissingReference when unset or removed.
    T* operator->() const { return &require(); }
    /// True while the reference names a live component.
    explicit operator bool() const noexcept { return get() != nullptr; }
    /// True when the reference was ever set.
    bool is_set() const noexcept { return id_.table != nullptr; }
    /// The component; throws MissingReference when unset or removed.
    T& require() const {
        T* component = get();
        if (!component)
            throw MissingReference(is_set() ? "reference to a removed component"
                                            : "unset component reference");
        return *component;
    }
    /// Raw identity.
    const HandleId& id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

private:
    HandleId id_;
};

}  // namespace hw

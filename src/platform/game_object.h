#pragma once
// Scene objects: name, tag, layer, active flag, parent and children, placement and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/handles.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace hw {

class World;
class Script;

/// One object of a scene (or of a template). Created and owned by the World (World::create_object,
/// instantiate, scene loads); scripts hold it through ObjectRef, never by pointer across frames.
/// Placement is kept relative to the parent; world-space accessors compose the parents.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    /// The world that owns this object.
    World& world() const { return *world_; }
    /// A handle to this object.
    ObjectRef ref() { return ObjectRef(this); }
    /// Handle identity (used by ObjectRef).
    HandleId handle_id() const { return handle_; }

    /// The object's name (not unique).
    const std::string& name() const { return name_; }
    /// Renames the object (the world's name index follows).
    void set_name(std::string name);
    /// The object's tag ("Untagged" by default).
    const std::string& tag() const { return tag_; }
    /// Retags the object (the world's tag index follows).
    void set_tag(std::string tag);
    /// True when the tag is exactly `tag`.
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer, 0 to 31.
    int layer() const { return layer_; }
    /// Sets the physics layer; a value outside 0..31 is refused with a warning.
    void set_layer(int layer);

    /// The object's own active flag.
    bool active_self() const { return active_self_; }
    /// True when the object and all its parents are active (and it is in a scene, not a template).
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Switches the object on or off; awakes scripts on first activation, ends sequences on
    /// deactivation. Takes effect at once.
    void set_active(bool active);
    /// True once removal was requested (the object still lives until the end of the frame).
    bool removal_pending() const { return removal_pending_; }

    /// Parent object, or nullptr for a root.
    GameObject* parent() const { return parent_; }
    /// Children in the order they were attached.
    const std::vector<GameObject*>& children() const { return children_; }
    /// Re-parents the object (nullptr makes it a root); with `keep_world` its world placement stays.
    /// Refused with a warning when it would make a cycle or cross between scene and template space.
    void set_parent(GameObject* parent, bool keep_world = true);
    /// Descendant by a path of names relative to this object ("Panel/Button"), or nullptr.
    GameObject* find_child(std::string_view path) const;
    /// The root of this object's tree.
    GameObject& root();
    /// Full path from the root ("Canvas/Finish").
    std::string path() const;

    /// Position relative to the parent.
    Vector3 local_position() const { return local_position_; }
    /// Sets the position relative to the parent (non-finite values are refused with a warning).
    void set_local_position(Vector3 position);
    /// Rotation relative to the parent.
    Quaternion local_rotation() const { return local_rotation_; }
    /// Sets the rotation relative to the parent (normalised; non-finite refused).
    void set_local_rotation(Quaternion rotation);
    /// Scale relative to the parent.
    Vector3 local_scale() const { return local_scale_; }
    /// Sets the scale relative to the parent (non-finite refused).
    void set_local_scale(Vector3 scale);
    /// World-space position.
    Vector3 position() const;
    /// Moves the object to a world-space position.
    void set_position(Vector3 position);
    /// World-space rotation.
    Quaternion rotation() const;
    /// Sets the world-space rotation.
    void set_rotation(Quaternion rotation);
    /// World-space forward (+z of the rotation).
    Vector3 forward() const;
    /// World-space right (+x of the rotation).
    Vector3 right() const;
    /// World-space up (+y of the rotation).
    Vector3 up() const;
    /// Turns the object about its own up axis by `degrees` (positive turns forward toward right).
    void rotate_y(float degrees);
    /// Turns the object so that forward points at `point` (world space), up kept near `up`.
    void look_at(Vector3 point, Vector3 up = Vector3::kUp);
    /// Turns a direction from this object's space into world space (rotation only).
    Vector3 transform_direction(Vector3 direction) const;
    /// Turns a point from this object's space into world space (scale, rotation, position).
    Vector3 transform_point(Vector3 point) const;
    /// Turns a world-space point into this object's space.
    Vector3 inverse_transform_point(Vector3 point) const;
    /// World-space scale (product of the local scales up the parents).
    Vector3 lossy_scale() const;
    /// Counts placement changes; services compare it to see whether the object moved.
    std::uint64_t placement_version() const { return placement_version_; }

    /// First component of type T on this object, or nullptr.
    template <class T>
    T* get_component() const {
        for (auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        return nullptr;
    }
    /// Every component of type T on this object, in attach order.
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> found;
        for (auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        return found;
    }
    /// First component of type T on this object or its descendants (depth first), or nullptr.
    template <class T>
    T* get_component_in_children() const {
        if (T* own = get_component<T>()) return own;
        for (GameObject* child : children_)
            if (T* found = child->get_component_in_children<T>()) return found;
        return nullptr;
    }
    /// Every component of type T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> get_components_in_children() const {
        std::vector<T*> found = get_components<T>();
        for (GameObject* child : children_) {
            auto more = child->get_components_in_children<T>();
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }
    /// Attaches a new engine component (not a script: use add_script) and returns it.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        static_assert(!std::is_base_of_v<Script, T>, "scripts are attached with add_script<T>()");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    /// Attaches a new script of type T (registering its type with the world on first use) and
    /// returns it. Its awake() runs now when the object is active, unless a build is in progress.
    template <class T>
    T& add_script();
    /// All components in attach order.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Attaches an already built component (used by add_component, copies and scene loaders).
    Component& attach(std::unique_ptr<Component> component);

private:
    friend class World;
    GameObject(World& world, std::string name, bool template_space);
    void mark_placement_changed();
    /// Works out the world pose from the parent's when the placement changed since the last time.
    void refresh_pose() const;
    /// Drops the kept world pose (the parent link changed without a placement change).
    void forget_pose() const { pose_version_ = kNoPose; }

    static constexpr std::uint64_t kNoPose = ~std::uint64_t{0};

    World* world_;
    HandleId handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool removal_pending_ = false;
    bool template_space_ = false;
    bool removed_ = false;
    std::uint64_t creation_index_ = 0;
    std::uint64_t placement_version_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vector3 local_position_{};
    Quaternion local_rotation_ = Quaternion::kIdentity;
    Vector3 local_scale_{1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::uint32_t> sequences_;
    /// The world pose as of placement version `pose_version_` (kNoPose: none kept): composed from
    /// the parents' once per change instead of at every question.
    mutable std::uint64_t pose_version_ = kNoPose;
    mutable Vector3 world_position_{};
    mutable Quaternion world_rotation_ = Quaternion::kIdentity;
    mutable Vector3 world_scale_{1.0f, 1.0f, 1.0f};
};

inline ObjectRef::ObjectRef(GameObject* object) {
    if (object) id_ = object->handle_id();
}

}  // namespace hw

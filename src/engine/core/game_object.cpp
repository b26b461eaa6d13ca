// Scene object identity, hierarchy and placement.

#include "platform/game_object.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/world.h"

namespace hw {

namespace {
// Keeps an object's name, tag, layer, tree links and local placement, and works out its world pose
// on demand. Local setters store a finite value and raise placement_version_ through the whole
// subtree; reading a world value calls refresh_pose(), which recomputes from the parent when its
// own version is behind. World-space setters convert into the parent's space and then go through
// the local ones. Name, tag, layer and active changes are stored first and then reported to the
// World, which keeps the lookups and activation in step, while reparenting calls the World both
// before and after the links change.
bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

GameObject::GameObject(World& world, std::string name, bool template_space)
    : world_(&world), name_(std::move(name)), template_space_(template_space) {}

GameObject::~GameObject() = default;

void GameObject::set_name(std::string name) {
    if (name == name_) return;
    // The World's name index still files the object under the old name, so that name is kept to
    // find the entry.
    std::string old = std::move(name_);
    name_ = std::move(name);
    world_->on_renamed(*this, old);
}

void GameObject::set_tag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->on_retagged(*this, old);
}

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        world_->log().warning("object \"" + name_ + "\": layer " + std::to_string(layer) +
                              " refused: layers are 0 to 31");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    world_->touch_hierarchy();
}

void GameObject::set_active(bool active) {
    if (removed_) return;
    if (active_self_ == active) return;
    // Stored before refresh_active(), which reads it to decide the state of the subtree.
    // object_switched() comes last and also runs when an inactive parent means nothing changed in
    // the hierarchy.
    active_self_ = active;
    world_->touch_switches();
    world_->refresh_active(*this);
    world_->object_switched(*this, active);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (removed_ || parent == parent_) return;
    if (parent) {
        if (parent->removed_ || parent->world_ != world_ || parent->template_space_ != template_space_) {
            world_->log().warning("object \"" + name_ + "\": cannot be parented to \"" + parent->name_ +
                                  "\" (removed, another world, or across scene and template space)");
            return;
        }
        // Starts at the new parent itself, so parenting an object to itself is refused too. A
        // cycle would make root(), path() and mark_placement_changed() run without end.
        for (GameObject* up = parent; up; up = up->parent_)
            if (up == this) {
                world_->log().warning("object \"" + name_ +
                                      "\": cannot be parented to its own descendant \"" + parent->name_ +
                                      "\"");
                return;
            }
    }
    // Read while the old parent is still linked, because the world pose is derived through it.
    Vector3 world_position = position();
    Quaternion world_rotation = rotation();
    // Must run before parent_ changes: the World compares the old and new parent to update its
    // list of roots.
    world_->on_parent_changing(*this, parent);
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Keeps world position and rotation only. The local scale stays as it was, so the world scale
    // follows the new parent.
    if (keep_world) {
        set_position(world_position);
        set_rotation(world_rotation);
    }
    // Needed when keep_world is false: no setter has run then, and the subtree would go on using
    // poses cached under the old parent.
    mark_placement_changed();
    world_->on_hierarchy_changed(*this);
}

// Takes one path segment per pass and looks only among direct children, first match first:
// "Body/Wheel" finds Body, then Wheel inside it. An empty path gives the object itself, and
// inactive children are found as well.
GameObject* GameObject::find_child(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : current->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

GameObject& GameObject::root() {
    GameObject* current = this;
    while (current->parent_)
        current = current->parent_;
    return *current;
}

std::string GameObject::path() const {
    std::string result = name_;
    for (const GameObject* up = parent_; up; up = up->parent_)
        result = up->name_ + "/" + result;
    return result;
}

// Must reach every descendant, because refresh_pose() compares an object's own two versions and
// doesn't ask whether its parent moved.
void GameObject::mark_placement_changed() {
    ++placement_version_;
    for (GameObject* child : children_)
        child->mark_placement_changed();
}

void GameObject::set_local_position(Vector3 position) {
    if (!finite(position)) {
        world_->log().warning("object \"" + name_ + "\": non-finite position refused");
        return;
    }
    local_position_ = position;
    mark_placement_changed();
}

void GameObject::set_local_rotation(Quaternion rotation) {
    if (!finite(rotation)) {
        world_->log().warning("object \"" + name_ + "\": non-finite rotation refused");
        return;
    }
    local_rotation_ = rotation.normalized();
    mark_placement_changed();
}

void GameObject::set_local_scale(Vector3 scale) {
    if (!finite(scale)) {
        world_->log().warning("object \"" + name_ + "\": non-finite scale refused");
        return;
    }
    local_scale_ = scale;
    mark_placement_changed();
}

void GameObject::refresh_pose() const {
    if (pose_version_ == placement_version_) return;
    if (parent_) {
        parent_->refresh_pose();
        world_rotation_ = parent_->world_rotation_ * local_rotation_;
        world_scale_ = scale(parent_->world_scale_, local_scale_);
        // With an unrotated parent at x = 10 and scale 2, a local x of 1 gives 1 * 2 + 10 = 12.
        world_position_ = parent_->world_rotation_ * scale(local_position_, parent_->world_scale_) +
                          parent_->world_position_;
    } else {
        world_rotation_ = local_rotation_;
        world_scale_ = local_scale_;
        world_position_ = local_position_;
    }
    pose_version_ = placement_version_;
}

Vector3 GameObject::position() const {
    refresh_pose();
    return world_position_;
}

void GameObject::set_position(Vector3 position) {
    set_local_position(parent_ ? parent_->inverse_transform_point(position) : position);
}

Quaternion GameObject::rotation() const {
    refresh_pose();
    return world_rotation_;
}

void GameObject::set_rotation(Quaternion rotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left to get the local
    // part.
    set_local_rotation(parent_ ? parent_->rotation().inverse() * rotation : rotation);
}

Vector3 GameObject::forward() const {
    return rotation() * Vector3::kForward;
}
Vector3 GameObject::right() const {
    return rotation() * Vector3::kRight;
}
Vector3 GameObject::up() const {
    return rotation() * Vector3::kUp;
}

void GameObject::rotate_y(float degrees) {
    // Multiplying on the right turns the object about its own up axis, not the parent's.
    set_local_rotation(local_rotation_ * Quaternion::angle_axis(degrees, Vector3::kUp));
}

void GameObject::look_at(Vector3 point, Vector3 up_hint) {
    Vector3 direction = point - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (direction.sqr_magnitude() < 1e-12f) return;
    set_rotation(Quaternion::look_rotation(direction, up_hint));
}

Vector3 GameObject::transform_direction(Vector3 direction) const {
    return rotation() * direction;
}

Vector3 GameObject::transform_point(Vector3 point) const {
    Vector3 local = rotation() * scale(point, lossy_scale()) + position();
    return local;
}

Vector3 GameObject::inverse_transform_point(Vector3 point) const {
    // Undoes transform_point() in reverse order: position, rotation, then scale.
    Vector3 offset = rotation().inverse() * (point - position());
    Vector3 scale = lossy_scale();
    // An axis scaled to almost zero gives 0 rather than an infinity, which set_local_position()
    // would refuse.
    auto divide = [](float value, float by) { return std::fabs(by) < 1e-12f ? 0.0f : value / by; };
    return Vector3{divide(offset.x, scale.x), divide(offset.y, scale.y), divide(offset.z, scale.z)};
}

Vector3 GameObject::lossy_scale() const {
    refresh_pose();
    return world_scale_;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Owner and storage come before the World is told, since a script may be awoken inside that
    // call and use its object.
    ref.owner_ = this;
    components_.push_back(std::move(component));
    world_->on_component_attached(ref);
    return ref;
}

}  // namespace hw

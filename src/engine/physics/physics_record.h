#pragma once
// What the physics world keeps for each object with physics components: its Bullet objects
// ("parts") and the colliders each part carries.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/game_object.h"
#include "platform/math/vector3.h"

namespace hw {
class CharacterController;
class Collider;
class Rigidbody;
}  // namespace hw

namespace hw::bullet {

struct ObjectRecord;

/// One collider inside a part.
struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;                        ///< the collider's stable id (order of joining)
    btTransform local = btTransform::getIdentity();  ///< the collider's shape relative to the part
    const btCollisionShape* shape = nullptr;         ///< the collider's own shape (a child of a compound)
};

/// What a part does in the simulation.
enum class PartRole : std::uint8_t {
    kDynamicBody,    ///< simulated; writes the object's placement back
    kKinematicBody,  ///< a Rigidbody that follows its object and pushes dynamic bodies
    kStatic,         ///< a solid collider without a body of its own
    kTrigger,        ///< a trigger collider; reports overlaps, blocks nothing
    kMover,          ///< the capsule of a CharacterController
};

/// One Bullet collision object of a record. Bullet's user pointer of the object points here.
struct Part {
    ObjectRecord* record = nullptr;
    PartRole role = PartRole::kStatic;
    std::unique_ptr<btCollisionObject> object;  ///< a btRigidBody for bodies
    std::vector<ColliderSlot> colliders;        ///< one, or the children of a compound body in child order
    btTransform offset = btTransform::getIdentity();  ///< the part's pose relative to the object's pose
    bool in_world = false;                            ///< added to the Bullet world

    /// The slot hit through child `index` of a compound shape (the only slot otherwise); nullptr
    /// for a body without colliders.
    const ColliderSlot* slot(int index) const {
        if (colliders.empty()) return nullptr;
        if (colliders.size() == 1 || index < 0 || static_cast<std::size_t>(index) >= colliders.size())
            return &colliders.front();
        return &colliders[static_cast<std::size_t>(index)];
    }
    /// True for a trigger part.
    bool trigger() const { return role == PartRole::kTrigger; }
    /// True for a dynamic body.
    bool dynamic() const { return role == PartRole::kDynamicBody; }
};

/// The physics state of one object.
struct ObjectRecord {
    GameObject* object = nullptr;
    std::uint64_t serial = 0;       ///< order in which the object joined the physics world
    ObjectRecord* owner = nullptr;  ///< nearest record up the parents (itself included) with a body or mover
    Rigidbody* body = nullptr;      ///< the Rigidbody in use, if any
    CharacterController* mover = nullptr;           ///< the mover in use, if any
    std::vector<std::shared_ptr<void>> keep_alive;  ///< triangle data the mesh shapes read (goes last)
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  ///< every shape the parts use
    std::vector<std::unique_ptr<Part>> parts;               ///< goes first, before the shapes it uses
    Part* body_part = nullptr;                              ///< the part of the Rigidbody, if any
    Part* mover_part = nullptr;                             ///< the part of the mover, if any
    std::uint64_t synced_version = 0;   ///< placement version last pushed into or read from Bullet
    int layer = 0;                      ///< the object's layer when the parts were added
    Vector3 scale;                      ///< the object's world scale when the shapes were built
    Vector3 velocity_before_step;       ///< the body's velocity when the latest step began
    Vector3 velocity_before_last_step;  ///< and when the step before began

    /// True when the object or a parent carries a body or a mover: its colliders move.
    bool moving() const { return owner != nullptr; }
};

/// The part behind a Bullet object of the physics world, or nullptr.
inline Part* part_of(const btCollisionObject* object) {
    return object ? static_cast<Part*>(object->getUserPointer()) : nullptr;
}

}  // namespace hw::bullet

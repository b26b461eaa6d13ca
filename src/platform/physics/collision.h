#pragma once
// What the collision and mover hooks receive: on_collision_enter(Collision&) and
// on_controller_collider_hit(ControllerColliderHit&).

#include <vector>

#include "platform/handles.h"
#include "platform/math/vector3.h"

namespace hw {

class CharacterController;
class Collider;
class Rigidbody;

/// One point where two solid colliders touch, seen from the object receiving the event.
struct ContactPoint {
    Vector3 point;            ///< world position of the contact
    Vector3 normal;           ///< unit direction from the other collider toward this object
    float separation = 0.0f;  ///< distance between the surfaces at the point; negative while they overlap
};

/// Two solid colliders began to touch in the latest physics step; each object receives its own copy
/// with the other side's collider. Delivered after the step, during the fixed step.
struct Collision {
    Ref<Collider> collider;      ///< the other collider
    ObjectRef object;            ///< the other collider's object (its tag, its scripts)
    Ref<Rigidbody> rigidbody;    ///< the other object's Rigidbody, unset when it has none
    Ref<Collider> own_collider;  ///< this object's collider that was touched
    Vector3 relative_velocity;   ///< other's velocity minus this one's, units per second, before the step's
                                 ///< contact response
    Vector3 normal;  ///< normal of the deepest contact, from the other collider toward this object
    std::vector<ContactPoint> contacts;  ///< every contact point of the pair, deepest first
};

/// One contact of a character mover during CharacterController::move, delivered to the mover's own
/// object synchronously inside the move call (once per contact, in the order they happened).
struct ControllerColliderHit {
    Ref<Collider> collider;               ///< the collider the capsule touched
    ObjectRef object;                     ///< its object (its tag)
    Ref<CharacterController> controller;  ///< the mover that moved
    Vector3 point;                        ///< world position of the contact on the collider's surface
    Vector3 normal;                       ///< unit surface normal at the contact, pointing toward the capsule
    Vector3 move_direction;               ///< unit direction of the whole displacement asked of move()
    float move_length = 0.0f;             ///< how far the capsule had travelled in this move when it touched
};

}  // namespace hw

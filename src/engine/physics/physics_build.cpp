// Building an object's record: one Bullet object per collider, body and mover it carries.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/collider_shapes.h"
#include "platform/physics/all.h"

namespace hw {

using bullet::ColliderShape;
using bullet::ObjectRecord;
using bullet::Part;
using bullet::PartRole;

namespace {

/// Bullet's damping per second for a drag rate per second.
btScalar damping_of(float drag) {
    // Bullet scales velocity by pow(1 - damping, dt), so this value gives a decay of exp(-drag *
    // dt). A drag of 1 becomes about 0.632, and a 0.02 s step then keeps about 98% of the
    // velocity. The clamp turns a negative drag into 0.
    return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

/// An empty part of `record`.
std::unique_ptr<Part> new_part(ObjectRecord& record, PartRole role) {
    auto part = std::make_unique<Part>();
    part->record = &record;
    part->role = role;
    return part;
}

/// Moves the shape of `built` (and what it needs alive) into `record`; returns the shape.
btCollisionShape* keep_shape(ObjectRecord& record, ColliderShape& built) {
    // Bullet objects do not own their shapes, so the record takes them over; the raw pointer is
    // read before the move empties built.shape.
    btCollisionShape* shape = built.shape.get();
    record.shapes.push_back(std::move(built.shape));
    if (built.keep_alive) record.keep_alive.push_back(std::move(built.keep_alive));
    return shape;
}

}  // namespace

// Collects the enabled colliders, settles on one body or one mover, and fills the record part by
// part. Nothing enters the Bullet world here; attach does that. Returns nullptr for an object with
// neither an enabled collider nor a Rigidbody, and refresh then keeps no record for it.
std::unique_ptr<ObjectRecord> BulletPhysics::build(GameObject& object, std::uint64_t serial) {
    std::vector<Collider*> colliders;
    for (Collider* collider : object.get_components<Collider>())
        if (collider->enabled()) colliders.push_back(collider);
    CharacterController* mover = nullptr;
    for (Collider* collider : colliders) {
        auto* candidate = dynamic_cast<CharacterController*>(collider);
        if (!candidate) continue;
        if (!mover) {
            mover = candidate;
        } else {
            world_.log().warning("CharacterController on \"" + object.name() +
                                 "\": a second mover on one object is ignored");
        }
    }
    Rigidbody* body = object.get_component<Rigidbody>();
    if (body && mover) {
        world_.log().warning("Rigidbody on \"" + object.name() +
                             "\" is ignored: the object moves with its CharacterController");
        body = nullptr;
    }
    if (colliders.empty() && !body) return nullptr;

    auto record = std::make_unique<ObjectRecord>();
    ObjectRecord& r = *record;
    r.object = &object;
    r.serial = serial;
    r.layer = object.layer();
    r.scale = object.lossy_scale();
    r.synced_version = object.placement_version();
    // Body and mover are set before the parts are built, because build_collider_parts reads them
    // to decide which colliders are already dealt with.
    r.body = body;
    r.mover = mover;

    if (mover) build_mover_part(r, *mover);
    if (body) build_body_part(r, *body, colliders);
    build_collider_parts(r, colliders);
    return record;
}

void BulletPhysics::build_mover_part(ObjectRecord& r, CharacterController& mover) {
    auto part = new_part(r, PartRole::kMover);
    auto shape = bullet::build_collider_shape(mover, r.scale);
    auto object_part = std::make_unique<btCollisionObject>();
    object_part->setCollisionShape(keep_shape(r, *shape));
    part->object = std::move(object_part);
    // The slot's local pose and the part's offset stay identity: place_parts takes a mover's pose
    // from mover_pose, which already adds the capsule's centre.
    part->colliders.push_back(
        {&mover, serial_of(mover), btTransform::getIdentity(), part->object->getCollisionShape()});
    r.mover_part = part.get();
    r.parts.push_back(std::move(part));
}

// Merges the solid colliders into the one shape a Bullet rigid body can have. Triggers are left
// for build_collider_parts, which gives them parts of their own.
void BulletPhysics::build_body_part(ObjectRecord& r, Rigidbody& body_component,
                                    const std::vector<Collider*>& colliders) {
    Rigidbody* body = &body_component;
    GameObject& object = *r.object;
    const bool kinematic = body->is_kinematic();
    auto part = new_part(r, kinematic ? PartRole::kKinematicBody : PartRole::kDynamicBody);
    std::vector<std::pair<Collider*, ColliderShape>> solids;
    for (Collider* collider : colliders) {
        if (collider->is_trigger()) continue;
        auto built = bullet::build_collider_shape(*collider, r.scale);
        if (!built) continue;
        if (built->mesh && !kinematic) {
            world_.log().warning(
                "MeshCollider on \"" + object.name() +
                "\" is left out of its dynamic Rigidbody: triangle meshes cannot be simulated");
            continue;
        }
        solids.emplace_back(collider, std::move(*built));
    }
    btCollisionShape* shape = nullptr;
    if (solids.empty()) {
        r.shapes.push_back(std::make_unique<btEmptyShape>());
        shape = r.shapes.back().get();
    } else if (solids.size() == 1 && solids.front().second.center.fuzzyZero()) {
        // A lone centred collider can serve as the body's shape directly. An off-centre one needs
        // the compound below, because the body's origin must stay at the object's position for
        // read_back_bodies to copy the pose unchanged.
        shape = keep_shape(r, solids.front().second);
        part->colliders.push_back(
            {solids.front().first, serial_of(*solids.front().first), btTransform::getIdentity(), shape});
    } else {
        auto compound = std::make_unique<btCompoundShape>(solids.size() > 8);
        for (auto& [collider, built] : solids) {
            const btTransform local(btQuaternion::getIdentity(), built.center);
            btCollisionShape* child = keep_shape(r, built);
            compound->addChildShape(local, child);
            // Slots are added in step with the children, so a child index reported by Bullet finds
            // its collider through Part::slot.
            part->colliders.push_back({collider, serial_of(*collider), local, child});
        }
        shape = compound.get();
        r.shapes.push_back(std::move(compound));
    }
    const btScalar mass = kinematic ? 0.0f : body->mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // With no real shape to compute from, the inertia is a tenth of the mass on each axis,
        // such as 0.2 for a mass of 2. Left at zero, Bullet would treat the body as impossible to
        // turn.
        if (solids.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bullet::pose(object.position(), object.rotation());
    info.m_linearDamping = damping_of(body->drag());
    info.m_angularDamping = damping_of(body->angular_drag());
    auto rigid = std::make_unique<btRigidBody>(info);
    if (kinematic) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet does not work out a velocity from the movement of a sleeping kinematic body, so
        // this one is kept from falling asleep.
        rigid->setActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid->setLinearVelocity(bullet::to_bt(body->velocity()));
        rigid->setAngularVelocity(bullet::to_bt(body->angular_velocity()));
    }
    // Adding a body to the world assigns it the world's gravity unless this flag is set, so the
    // flag must be in place before attach.
    if (!body->use_gravity()) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (body->freeze_rotation()) rigid->setAngularFactor(0.0f);
    part->object = std::move(rigid);
    r.body_part = part.get();
    r.parts.push_back(std::move(part));
}

void BulletPhysics::build_collider_parts(ObjectRecord& r, const std::vector<Collider*>& colliders) {
    for (Collider* collider : colliders) {
        if (collider == r.mover) continue;
        // Solids of an object with a body were handled by build_body_part, including a mesh it
        // left out, so such an object gets parts for its triggers alone.
        if (r.body && !collider->is_trigger()) continue;
        auto built = bullet::build_collider_shape(*collider, r.scale);
        if (!built) continue;
        auto part = new_part(r, collider->is_trigger() ? PartRole::kTrigger : PartRole::kStatic);
        part->offset = btTransform(btQuaternion::getIdentity(), built->center);
        auto object_part = std::make_unique<btCollisionObject>();
        object_part->setCollisionShape(keep_shape(r, *built));
        // Contact points are still generated for a trigger, and ContactTracker reads those, but
        // the solver pushes nothing apart because of them.
        if (collider->is_trigger())
            object_part->setCollisionFlags(object_part->getCollisionFlags() |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
        part->object = std::move(object_part);
        part->colliders.push_back(
            {collider, serial_of(*collider), btTransform::getIdentity(), part->object->getCollisionShape()});
        r.parts.push_back(std::move(part));
    }
}

}  // namespace hw

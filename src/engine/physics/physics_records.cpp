// The physics world's records: adding, removing and refreshing the Bullet objects of each object.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_physics.h"
#include "platform/physics/all.h"

namespace hw {

using bullet::ColliderSlot;
using bullet::ObjectRecord;
using bullet::Part;
using bullet::PartRole;

namespace {

/// Where a mover's capsule stands: upright at the object's position plus its turned centre.
btTransform mover_pose(const GameObject& object, const CharacterController& mover) {
    // The centre turns with the object while the capsule stays upright: a centre of (0, 1, 0) on
    // an object rolled by 180 degrees lands one unit below it.
    return btTransform(btQuaternion::getIdentity(),
                       bullet::to_bt(object.position() + object.rotation() * mover.center()));
}

/// Wakes every sleeping dynamic body whose bounds meet the given box.
class WakeBodies final : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!object->isStaticOrKinematicObject() && !object->isActive()) object->activate(true);
        return true;
    }
};

}  // namespace

ObjectRecord* BulletPhysics::record_of(const GameObject& object) const {
    auto it = record_by_object_.find(&object);
    return it == record_by_object_.end() ? nullptr : it->second;
}

// Ids stay with the collider across rebuilds, so pairs kept in contacts_ still match after
// refresh. With the counter at 7 a new collider gets 7 and the counter moves to 8; asking again
// returns 7.
std::uint64_t BulletPhysics::serial_of(const Collider& collider) {
    auto [it, added] = serials_.try_emplace(&collider, next_collider_serial_);
    if (added) ++next_collider_serial_;
    return it->second;
}

// The object's own body or mover wins over a parent's, so a body nested under another body answers
// for itself. Parents without a record are passed over.
ObjectRecord* BulletPhysics::find_owner(GameObject& object, ObjectRecord& self) const {
    if (self.body || self.mover) return &self;
    for (GameObject* up = object.parent(); up; up = up->parent()) {
        ObjectRecord* record = record_of(*up);
        if (record && (record->body || record->mover)) return record;
    }
    return nullptr;
}

void BulletPhysics::place_parts(ObjectRecord& record, bool with_body) {
    const GameObject& object = *record.object;
    const btTransform base = bullet::pose(object.position(), object.rotation());
    for (auto& part : record.parts) {
        if (!with_body && part.get() == record.body_part) continue;
        btCollisionObject& body = *part->object;
        const btTransform pose =
            part->role == PartRole::kMover ? mover_pose(object, *record.mover) : base * part->offset;
        body.setWorldTransform(pose);
        // Setting both poses keeps Bullet from reading the jump as motion. A kinematic body's
        // interpolation pose is left behind, since Bullet derives its velocity from the gap: 0.1
        // units moved over a 0.02 s step gives 5 units per second.
        if (part->role == PartRole::kDynamicBody) {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
        if (!part->in_world || !body.isStaticObject()) continue;
        btVector3 low, high;
        body.getCollisionShape()->getAabb(body.getWorldTransform(), low, high);
        WakeBodies wake;
        // The handle still holds the bounds from before the move, so this first test wakes bodies
        // at the old place, such as one asleep on a floor that has gone. The bounds are then
        // updated and bodies at the new place are woken.
        bullet_->broadphase.aabbTest(body.getBroadphaseHandle()->m_aabbMin,
                                     body.getBroadphaseHandle()->m_aabbMax, wake);
        bullet_->world.updateSingleAabb(&body);
        bullet_->broadphase.aabbTest(low, high, wake);
    }
}

// Places the parts, sets their flags by whether they move, and adds them to the world. The owner
// is found first because moving() depends on it, and poses are set before adding so the broadphase
// starts with the right bounds. The record must not be in the world already.
void BulletPhysics::attach(ObjectRecord& record) {
    record.owner = find_owner(*record.object, record);
    place_parts(record, true);
    for (auto& part : record.parts) {
        btCollisionObject& body = *part->object;
        body.setUserPointer(part.get());
        if (part->role == PartRole::kStatic || part->role == PartRole::kTrigger) {
            int flags = body.getCollisionFlags() &
                        ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
            if (record.moving()) {
                body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
                body.forceActivationState(DISABLE_DEACTIVATION);
            } else {
                body.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
                body.forceActivationState(ISLAND_SLEEPING);
            }
        } else if (part->role == PartRole::kMover) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
        if (auto* rigid = btRigidBody::upcast(&body)) {
            bullet_->world.addRigidBody(rigid);
        } else {
            bullet_->world.addCollisionObject(&body);
        }
        part->in_world = true;
        for (auto& slot : part->colliders)
            live_[slot.serial] = LiveCollider{slot.collider, &record, part.get()};
    }
}

void BulletPhysics::detach(ObjectRecord& record) {
    for (auto& part : record.parts) {
        if (!part->in_world) continue;
        if (auto* rigid = btRigidBody::upcast(part->object.get())) {
            bullet_->world.removeRigidBody(rigid);
        } else {
            bullet_->world.removeCollisionObject(part->object.get());
        }
        part->in_world = false;
        for (auto& slot : part->colliders) {
            auto it = live_.find(slot.serial);
            // The entry may already belong to another part carrying the same collider, and then it
            // is kept.
            if (it != live_.end() && it->second.part == part.get()) live_.erase(it);
        }
    }
}

// Bullet asks the pair rules when two bounds begin to overlap, so a changed layer or owner takes
// effect by removing and adding the parts. Shapes are reused and contacts_ is not told, so
// touching pairs carry on.
void BulletPhysics::readd(ObjectRecord& record) {
    detach(record);
    record.layer = record.object->layer();
    attach(record);
}

void BulletPhysics::refresh_children(GameObject& object) {
    for (GameObject* child : object.children()) {
        if (ObjectRecord* record = record_of(*child)) readd(*record);
        refresh_children(*child);
    }
}

// Rebuilds the object's record from its present components, or removes it when the object is
// inactive or has nothing to simulate. The old serial is reused, which keeps the object's place in
// the order of joining. Overlaps end just for colliders that did not come back.
void BulletPhysics::refresh(GameObject& object) {
    ObjectRecord* old = record_of(object);
    const bool had_motion = old && (old->body || old->mover);
    std::unordered_map<std::uint64_t, Collider*> leaving;
    std::uint64_t serial = next_record_serial_;
    std::unique_ptr<ObjectRecord> old_holder;
    if (old) {
        serial = old->serial;
        for (auto& part : old->parts)
            for (auto& slot : part->colliders)
                leaving.emplace(slot.serial, slot.collider);
        detach(*old);
        old_holder = std::move(records_[serial]);
        records_.erase(serial);
        record_lists_stale_ = true;
        record_by_object_.erase(&object);
    } else {
        ++next_record_serial_;
    }
    bool has_motion = false;
    if (object.active_in_hierarchy()) {
        if (auto fresh = build(object, serial)) {
            has_motion = fresh->body || fresh->mover;
            record_by_object_[&object] = fresh.get();
            ObjectRecord& added = *fresh;
            records_[serial] = std::move(fresh);
            record_lists_stale_ = true;
            attach(added);
        }
    }
    old_holder.reset();
    if (had_motion != has_motion) refresh_children(object);
    std::vector<std::uint64_t> gone;
    // If ids 3 and 5 left and 3 is live again, gone holds 5 alone: pairs of 3 go on without an
    // exit, and trigger pairs of 5 get one.
    for (auto& [id, collider] : leaving)
        if (!live_.count(id)) gone.push_back(id);
    std::sort(gone.begin(), gone.end());
    end_overlaps(gone, leaving, true);
}

void BulletPhysics::drop(GameObject& object, bool deliver_exits) {
    ObjectRecord* old = record_of(object);
    if (!old) return;
    const bool had_motion = old->body || old->mover;
    std::unordered_map<std::uint64_t, Collider*> leaving;
    std::vector<std::uint64_t> gone;
    for (auto& part : old->parts) {
        for (auto& slot : part->colliders) {
            leaving.emplace(slot.serial, slot.collider);
            gone.push_back(slot.serial);
        }
    }
    detach(*old);
    auto holder = std::move(records_[old->serial]);
    records_.erase(holder->serial);
    record_lists_stale_ = true;
    // With this entry gone, find_owner passes the object over when the children are added again
    // below.
    record_by_object_.erase(&object);
    holder.reset();
    if (had_motion) refresh_children(object);
    std::sort(gone.begin(), gone.end());
    end_overlaps(gone, leaving, deliver_exits);
}

void BulletPhysics::end_overlaps(const std::vector<std::uint64_t>& serials,
                                 const std::unordered_map<std::uint64_t, Collider*>& leaving, bool deliver) {
    // Pairs are forgotten even when no exits are delivered, so that the tracker keeps no pair of a
    // collider that has left.
    const std::vector<bullet::PairKey> ended = contacts_.forget(serials);
    if (!deliver) return;
    auto collider = [&](std::uint64_t id) -> Collider* {
        // detach has already taken the leaving colliders out of live_, so they are looked up in
        // leaving first; a collider that stays is found through live_.
        auto it = leaving.find(id);
        if (it != leaving.end()) return it->second;
        const LiveCollider* found = live(id);
        return found ? found->collider : nullptr;
    };
    for (const bullet::PairKey& key : ended)
        deliver_trigger(Hook::kTriggerExit, key, collider(key.low), collider(key.high));
}

}  // namespace hw

// One physics step: placements into Bullet, the simulation, placements back, then the events.

#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_physics.h"
#include "platform/physics/all.h"

namespace hw {

using bullet::ObjectRecord;
using bullet::PartRole;

void BulletPhysics::on_fixed_step(World&, float fixed_delta) {
    push_placements(true);
    // With zero substeps allowed, Bullet advances once by exactly fixed_delta and carries no
    // remainder over to the next call.
    bullet_->world.stepSimulation(fixed_delta, 0, fixed_delta);
    read_back_bodies();
    // The bodies moved after Bullet computed their bounds, so prepare_queries has to update these
    // before a query relies on them.
    aabbs_stale_ = true;
    deliver(contacts_.update(bullet_->dispatcher));
}

// Compares version numbers to find objects moved since the last sync, and moves their parts.
// Changes that need parts added again or rebuilt are collected and done after the loop, as refresh
// frees records that record_list_ still points to.
void BulletPhysics::push_placements(bool with_pending) {
    std::vector<GameObject*> rescaled;
    std::vector<ObjectRecord*> repaired;
    refresh_record_lists();
    const std::uint64_t hierarchy = world_.hierarchy_version();
    const bool layers_may_differ = hierarchy != layers_seen_at_;
    layers_seen_at_ = hierarchy;
    for (const TrackedRecord& tracked : record_list_) {
        GameObject& object = *tracked.object;
        ObjectRecord& record = *tracked.record;
        bool pairs_changed = layers_may_differ && object.layer() != record.layer;
        if (object.placement_version() != record.synced_version) {
            if (!approximately_equal(object.lossy_scale(), record.scale)) {
                rescaled.push_back(&object);
                continue;
            }
            pairs_changed = pairs_changed || find_owner(object, record) != record.owner;
            place_parts(record, true);
            record.synced_version = object.placement_version();
        }
        if (pairs_changed) repaired.push_back(&record);
        if (with_pending && record.body) apply_pending(record);
    }
    // This comes before the rebuilds, while the pointers in repaired are still valid.
    for (ObjectRecord* record : repaired)
        readd(*record);
    for (GameObject* object : rescaled)
        refresh(*object);
}

void BulletPhysics::apply_pending(ObjectRecord& record) {
    const PendingMotion pending = take_pending(*record.body);
    if (!record.body_part || !record.body_part->dynamic()) return;
    auto& rigid = static_cast<btRigidBody&>(*record.body_part->object);
    // Bullet does not move a sleeping body, so real input has to wake it; without input it is left
    // asleep.
    const bool pushed = pending.velocity_set || pending.angular_set ||
                        pending.force.sqr_magnitude() != 0.0f || pending.impulse.sqr_magnitude() != 0.0f ||
                        pending.torque.sqr_magnitude() != 0.0f;
    // Set velocities go in before impulses so that these add to them: a velocity of 3 and an
    // impulse of 2 along it on a mass of 1 give 5.
    if (pending.velocity_set) rigid.setLinearVelocity(bullet::to_bt(record.body->velocity()));
    if (pending.angular_set) rigid.setAngularVelocity(bullet::to_bt(record.body->angular_velocity()));
    rigid.applyCentralForce(bullet::to_bt(pending.force));
    rigid.applyCentralImpulse(bullet::to_bt(pending.impulse));
    rigid.applyTorque(bullet::to_bt(pending.torque));
    if (pushed) rigid.activate(true);
    // The newer value moves down before it is replaced. The stored velocity contains this step's
    // impulses but not its forces, which act during the simulation.
    record.velocity_before_last_step = record.velocity_before_step;
    record.velocity_before_step = bullet::to_hw(rigid.getLinearVelocity());
}

void BulletPhysics::read_back_bodies() {
    refresh_record_lists();
    for (const TrackedBody& tracked : kinematic_list_)
        store_velocities(*tracked.record->body, bullet::to_hw(tracked.rigid->getLinearVelocity()),
                         bullet::to_hw(tracked.rigid->getAngularVelocity()));
    for (const TrackedBody& tracked : dynamic_list_) {
        const btRigidBody& rigid = *tracked.rigid;
        if (!rigid.isActive()) continue;
        ObjectRecord& record = *tracked.record;
        GameObject& object = *record.object;
        const btTransform& pose = rigid.getWorldTransform();
        object.set_position(bullet::to_hw(pose.getOrigin()));
        object.set_rotation(bullet::to_hw(pose.getRotation()));
        // Writing the pose changed the placement version. Without recording it, the next
        // push_placements would place the body again and activate it, keeping it awake for good.
        record.synced_version = object.placement_version();
        store_velocities(*record.body, bullet::to_hw(rigid.getLinearVelocity()),
                         bullet::to_hw(rigid.getAngularVelocity()));
        // Trigger parts follow the body here; the body part itself is left out, since its pose
        // came from the simulation.
        if (record.parts.size() > 1) place_parts(record, false);
    }
}

// The lists hold raw pointers to records, so code that adds or removes a record must set the stale
// flag.
void BulletPhysics::refresh_record_lists() {
    if (!record_lists_stale_) return;
    record_list_.clear();
    dynamic_list_.clear();
    kinematic_list_.clear();
    for (auto& [serial, record] : records_) {
        record_list_.push_back({record->object, record.get()});
        if (!record->body_part) continue;
        auto* rigid = static_cast<btRigidBody*>(record->body_part->object.get());
        (record->body_part->dynamic() ? dynamic_list_ : kinematic_list_).push_back({rigid, record.get()});
    }
    record_lists_stale_ = false;
}

void BulletPhysics::prepare_queries() {
    if (!aabbs_stale_) return;
    bullet_->world.updateAabbs();
    aabbs_stale_ = false;
}

}  // namespace hw

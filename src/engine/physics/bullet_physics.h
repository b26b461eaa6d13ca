#pragma once
// The physics world on Bullet: keeps a Bullet object for every collider, body and mover of the
// active scene objects, steps it once per fixed step and delivers the trigger and collision events.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/physics/bullet_world.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_record.h"
#include "platform/physics/physics.h"

namespace hw {

/// The Physics service on Bullet. Created by install_physics; owned by the World.
///
/// Colliders take part while they are enabled and their object is active in a scene; a change of
/// any physics component rebuilds that object's Bullet objects at once (keeping overlaps that go
/// on). Before each step, objects whose placement version changed are moved in Bullet (teleported
/// for dynamic bodies) and what scripts asked of bodies is applied; after it, dynamic bodies write
/// their placement back and the events follow, in this order: trigger exits, collision enters,
/// trigger enters, trigger stays, each sorted by the pair's collider ids (ids count up in the order
/// colliders join), the lower id's object first. Queries and moves see Bullet as of the last step
/// plus every change made through the components and movers since.
///
/// Overlaps also end when a collider is switched off, its object deactivated or removed: the exit
/// reaches the other side at once, while the leaving collider still exists. Removals made by a
/// scene unload or the world's teardown end overlaps silently (everything on both sides goes).
class BulletPhysics final : public Physics {
public:
    explicit BulletPhysics(World& world);
    ~BulletPhysics() override;
    BulletPhysics(const BulletPhysics&) = delete;
    BulletPhysics& operator=(const BulletPhysics&) = delete;

    void on_frame_begin(World&) override { frame_open_ = true; }
    void on_frame_end(World&) override { frame_open_ = false; }
    void on_fixed_step(World& world, float fixed_delta) override;

    void sync_placements() override { push_placements(false); }
    Vector3 gravity() const override;
    void set_gravity(Vector3 gravity) override;
    bool layers_collide(int a, int b) const override;
    void set_layers_collide(int a, int b, bool collide) override;
    void on_component_changed(Component& component) override;
    void on_component_removed(Component& component) override;
    CollisionFlags move_controller(CharacterController& controller, Vector3 displacement) override;

    /// Casts one ray from each of `origins` along `direction` (up to `max_distance`, layers of
    /// `mask`, triggers ignored), each finding what raycast would find: found[i] and hits[i] are
    /// set for origins[i]. The broadphase is asked once for all the rays, so a few short rays
    /// close together (the wheels of a car) cost little more than one. Bad rays are refused with
    /// raycast's warning and find nothing.
    void raycast_many(std::span<const Vector3> origins, Vector3 direction, float max_distance, LayerMask mask,
                      std::span<RaycastHit> hits, std::span<bool> found) override;
    /// Brings in the physics components of every scene object (for a world built before install).
    void adopt_scene();
    /// Number of Bullet collision objects in the simulation.
    int bullet_object_count() const;
    /// Number of collider pairs touching after the latest step.
    std::size_t touching_pair_count() const { return contacts_.touching().size(); }

protected:
    bool cast_ray(Vector3 origin, Vector3 direction, float max_distance, LayerMask mask,
                  QueryTriggers triggers, RaycastHit* out) override;
    std::vector<RaycastHit> cast_ray_all(Vector3 origin, Vector3 direction, float max_distance,
                                         LayerMask mask, QueryTriggers triggers) override;
    bool cast_line(Vector3 from, Vector3 to, LayerMask mask, QueryTriggers triggers,
                   RaycastHit* out) override;

private:
    /// Where a live collider sits.
    struct LiveCollider {
        Collider* collider = nullptr;
        bullet::ObjectRecord* record = nullptr;
        bullet::Part* part = nullptr;
    };

    // records (physics_records.cpp)
    void refresh(GameObject& object);
    void drop(GameObject& object, bool deliver_exits);
    std::unique_ptr<bullet::ObjectRecord> build(GameObject& object, std::uint64_t serial);
    /// The parts of build: the mover's capsule, the body with its solid colliders (one shape or a
    /// compound), and a static or trigger object for each other collider.
    void build_mover_part(bullet::ObjectRecord& record, CharacterController& mover);
    void build_body_part(bullet::ObjectRecord& record, Rigidbody& body,
                         const std::vector<Collider*>& colliders);
    void build_collider_parts(bullet::ObjectRecord& record, const std::vector<Collider*>& colliders);
    void attach(bullet::ObjectRecord& record);
    void detach(bullet::ObjectRecord& record);
    void readd(bullet::ObjectRecord& record);
    void refresh_children(GameObject& object);
    bullet::ObjectRecord* find_owner(GameObject& object, bullet::ObjectRecord& self) const;
    bullet::ObjectRecord* record_of(const GameObject& object) const;
    std::uint64_t serial_of(const Collider& collider);
    void end_overlaps(const std::vector<std::uint64_t>& serials,
                      const std::unordered_map<std::uint64_t, Collider*>& leaving, bool deliver);

    // stepping (physics_step.cpp)
    void push_placements(bool with_pending);
    void apply_pending(bullet::ObjectRecord& record);
    void read_back_bodies();
    void place_parts(bullet::ObjectRecord& record, bool with_body);
    void prepare_queries();
    /// Makes the flat lists of the records again after records_ changed.
    void refresh_record_lists();

    // events (physics_events.cpp)
    void deliver(const std::vector<bullet::PairChange>& changes);
    void deliver_trigger(Hook hook, const bullet::PairKey& key, Collider* low, Collider* high);
    void deliver_collision(const bullet::PairKey& key);
    const LiveCollider* live(std::uint64_t serial) const;

    World& world_;
    std::unique_ptr<bullet::BulletWorld> bullet_;
    std::map<std::uint64_t, std::unique_ptr<bullet::ObjectRecord>> records_;
    /// A record beside its object, so the placement compare of every step reads the object at once.
    struct TrackedRecord {
        GameObject* object = nullptr;
        bullet::ObjectRecord* record = nullptr;
    };
    /// A body record beside its Bullet body, for the read-back of every step.
    struct TrackedBody {
        btRigidBody* rigid = nullptr;
        bullet::ObjectRecord* record = nullptr;
    };
    /// The records in serial order (as records_ holds them), for the walks of every step.
    std::vector<TrackedRecord> record_list_;
    /// Of those, the dynamic bodies (the only ones whose placement Bullet writes), in the same order.
    std::vector<TrackedBody> dynamic_list_;
    /// And the kinematic bodies, whose velocities are read back, in the same order.
    std::vector<TrackedBody> kinematic_list_;
    /// The world's hierarchy stamp when the records' layers were last compared (a layer change
    /// gives a new stamp, so layers are compared only after one).
    std::uint64_t layers_seen_at_ = 0;
    /// True when records_ changed since the lists were made.
    bool record_lists_stale_ = true;
    std::unordered_map<const GameObject*, bullet::ObjectRecord*> record_by_object_;
    std::unordered_map<const Collider*, std::uint64_t> serials_;
    std::unordered_map<std::uint64_t, LiveCollider> live_;
    bullet::ContactTracker contacts_;
    std::uint64_t next_collider_serial_ = 1;
    std::uint64_t next_record_serial_ = 1;
    bool frame_open_ = false;
    bool aabbs_stale_ = false;
    int move_depth_ = 0;
};

}  // namespace hw

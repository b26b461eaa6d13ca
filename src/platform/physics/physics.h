#pragma once
// The physics world as the scripts see it: ray casts, line casts, gravity and which layers collide.
// An implementation is installed as a world service and found with world.service<Physics>().

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/math/layer_mask.h"
#include "platform/math/ray.h"
#include "platform/math/vector3.h"
#include "platform/physics/collision_flags.h"
#include "platform/physics/raycast_hit.h"
#include "platform/world.h"

namespace hw {

class CharacterController;
class Component;
class Rigidbody;

/// Whether a query reports trigger colliders. Queries ignore triggers unless asked: a trigger volume
/// should not hold up a ground probe or pull a camera in.
enum class QueryTriggers : std::uint8_t {
    kIgnore,
    kCollide,
};

/// What scripts asked of a Rigidbody since the last physics step; handed to the implementation once.
struct PendingMotion {
    Vector3 force;              ///< sum of forces, newtons, applied over the next step
    Vector3 impulse;            ///< sum of impulses, newton seconds, applied at the next step
    Vector3 torque;             ///< sum of torques, newton metres, applied over the next step
    bool velocity_set = false;  ///< the script set the linear velocity
    bool angular_set = false;   ///< the script set the angular velocity
};

/// The physics world of one World: owns the simulation behind the colliders, bodies and movers and
/// answers queries. Ray and line casts never report a collider whose inside holds the ray's origin,
/// and report each collider at most once. Bad input (zero or NaN directions, negative lengths) is
/// refused with one warning and finds nothing.
class Physics : public WorldService {
public:
    /// A length without limit for raycast and raycast_all.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider along the ray from `origin` in `direction` (any length, normalised here)
    /// within `max_distance` world units (kInfinity allowed) whose object's layer is in `mask`.
    /// Fills `out` (when given) and returns true on a hit.
    bool raycast(Vector3 origin, Vector3 direction, float max_distance = kInfinity,
                 LayerMask mask = LayerMask::everything(), RaycastHit* out = nullptr,
                 QueryTriggers triggers = QueryTriggers::kIgnore) {
        return cast_ray(origin, direction, max_distance, mask, triggers, out);
    }
    /// raycast along `ray`.
    bool raycast(const Ray& ray, float max_distance, LayerMask mask, RaycastHit* out = nullptr,
                 QueryTriggers triggers = QueryTriggers::kIgnore) {
        return cast_ray(ray.origin, ray.direction, max_distance, mask, triggers, out);
    }
    /// One raycast (triggers ignored) from each of `origins` along `direction`: found[i] and hits[i]
    /// tell what raycast finds from origins[i]; an entry past the shortest of the three spans finds
    /// nothing. An implementation may answer the rays together (the wheels of a car) for less.
    virtual void raycast_many(std::span<const Vector3> origins, Vector3 direction, float max_distance,
                              LayerMask mask, std::span<RaycastHit> hits, std::span<bool> found) {
        const std::size_t count = std::min({origins.size(), hits.size(), found.size()});
        for (std::size_t i = 0; i < found.size(); ++i)
            found[i] = i < count && raycast(origins[i], direction, max_distance, mask, &hits[i]);
    }
    /// Every collider along the ray (one hit each, at its nearest point), nearest first; ties keep
    /// the order in which the colliders joined the physics world.
    std::vector<RaycastHit> raycast_all(Vector3 origin, Vector3 direction, float max_distance = kInfinity,
                                        LayerMask mask = LayerMask::everything(),
                                        QueryTriggers triggers = QueryTriggers::kIgnore) {
        return cast_ray_all(origin, direction, max_distance, mask, triggers);
    }
    /// raycast_all along `ray`.
    std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance = kInfinity,
                                        LayerMask mask = LayerMask::everything(),
                                        QueryTriggers triggers = QueryTriggers::kIgnore) {
        return cast_ray_all(ray.origin, ray.direction, max_distance, mask, triggers);
    }
    /// The collider nearest to `from` on the segment from `from` to `to`; a segment of length zero
    /// finds nothing. Fills `out` (when given) and returns true on a hit.
    bool linecast(Vector3 from, Vector3 to, LayerMask mask = LayerMask::everything(),
                  RaycastHit* out = nullptr, QueryTriggers triggers = QueryTriggers::kIgnore) {
        return cast_line(from, to, mask, triggers, out);
    }

    /// Queries and moves see objects where the latest step (or a component change) left them;
    /// this brings in every placement set since then at once, as the next step would.
    virtual void sync_placements() = 0;

    /// Acceleration of every body that uses gravity, units per second squared ((0, -9.81, 0) at first).
    virtual Vector3 gravity() const = 0;
    /// Sets the gravity; a non-finite vector is refused with a warning.
    virtual void set_gravity(Vector3 gravity) = 0;
    /// True when colliders on layers `a` and `b` may touch (every pair may at first).
    virtual bool layers_collide(int a, int b) const = 0;
    /// Lets colliders on layers `a` and `b` touch or pass through each other (both ways); overlaps
    /// that end this way end with trigger exits at the next step. Layers outside 0..31 are refused.
    virtual void set_layers_collide(int a, int b, bool collide) = 0;

    // --- called by the physics components, not by scripts ------------------------------------
    /// A collider, body or mover was attached, changed a setting, or its object was switched on or
    /// off: the physics world brings that object up to date at once.
    virtual void on_component_changed(Component& component) = 0;
    /// A physics component's object is being removed: its overlaps end (exits are delivered to the
    /// other sides) and it leaves the physics world.
    virtual void on_component_removed(Component& component) = 0;
    /// Moves the mover's capsule by `displacement` (world units), sliding along what it meets and
    /// reporting each contact to the mover's object before returning. Called by CharacterController.
    virtual CollisionFlags move_controller(CharacterController& controller, Vector3 displacement) = 0;

protected:
    /// Implements raycast; `direction` is not yet checked or normalised.
    virtual bool cast_ray(Vector3 origin, Vector3 direction, float max_distance, LayerMask mask,
                          QueryTriggers triggers, RaycastHit* out) = 0;
    /// Implements raycast_all.
    virtual std::vector<RaycastHit> cast_ray_all(Vector3 origin, Vector3 direction, float max_distance,
                                                 LayerMask mask, QueryTriggers triggers) = 0;
    /// Implements linecast.
    virtual bool cast_line(Vector3 from, Vector3 to, LayerMask mask, QueryTriggers triggers,
                           RaycastHit* out) = 0;

    /// What scripts asked of `body` since the last call (forces, impulses, velocity changes).
    static PendingMotion take_pending(Rigidbody& body);
    /// Stores the simulated velocities of `body` after a step, units (radians) per second.
    static void store_velocities(Rigidbody& body, Vector3 linear, Vector3 angular);
    /// Stores the outcome of a move: the touched sides and the velocity achieved, units per second.
    static void store_move(CharacterController& controller, CollisionFlags flags, Vector3 velocity);
};

}  // namespace hw

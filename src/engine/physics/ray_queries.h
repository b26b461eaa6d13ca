#pragma once
// Ray casts through the Bullet world: one hit per collider, nearest first.

#include <btBulletCollisionCommon.h>

#include <optional>
#include <span>
#include <vector>

#include "platform/math/layer_mask.h"
#include "platform/physics/raycast_hit.h"

namespace hw::bullet {

/// What a ray cast reports.
struct RayFilter {
    LayerMask mask = LayerMask::everything();  ///< layers of the objects it may hit
    bool triggers = false;                     ///< whether trigger colliders count
};

/// The colliders met by the segment from `from` to `to` (`length` world units long), each once at
/// its nearest point, sorted nearest first (ties by the colliders' stable ids); only the nearest
/// when `nearest_only`. A convex collider whose inside holds `from` is not reported, except a box
/// when `from` lies on its surface and the segment goes in: that box is met at distance 0. Boxes
/// are measured exactly; the world is only read (Bullet's broadphase walk is not const).
std::vector<RaycastHit> cast_segment(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                     float length, const RayFilter& filter, bool nearest_only);

/// A segment to cast: from `from` to `to`, `length` world units long.
struct Segment {
    btVector3 from;
    btVector3 to;
    float length = 0.0f;
};

/// The nearest hit of each of `segments` (as cast_segment with `nearest_only` finds it) into
/// `nearest`, index by index: one broadphase query over the box holding every segment, then each
/// segment against the colliders found. For a few short rays close together (a car's wheels).
void cast_segments_nearest(btCollisionWorld& world, std::span<const Segment> segments,
                           const RayFilter& filter, std::span<std::optional<RaycastHit>> nearest);

/// How far along the unit `direction` from `origin` the ray can meet anything in `world`, at most
/// `max_distance`; 0 when the ray misses every object's bounds.
float reach_in_world(const btCollisionWorld& world, const btVector3& origin, const btVector3& direction,
                     float max_distance);

}  // namespace hw::bullet

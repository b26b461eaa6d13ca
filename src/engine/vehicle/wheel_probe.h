#pragma once
// The ray a wheel casts to find the ground under it.

#include <span>

#include "platform/math/layer_mask.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"

namespace hw::vehicle {

/// Casts a wheel's ray: the nearest solid collider within `reach` of `origin` along the unit
/// `direction` on a layer of `mask` (boxes are measured exactly by the physics service, so a wheel
/// over a large ground slab rests at a steady height). Returns true and fills `hit` when the
/// ground is within reach.
bool probe_ground(Physics& physics, Vector3 origin, Vector3 direction, float reach, LayerMask mask,
                  RaycastHit& hit);

/// probe_ground for each wheel of a car at once: found[i] and hits[i] for mounts[i], the same as
/// probe_ground gives them one by one. On the Bullet physics world the wheels share one
/// broadphase query.
void probe_ground_all(Physics& physics, std::span<const Vector3> mounts, Vector3 direction, float reach,
                      LayerMask mask, std::span<RaycastHit> hits, std::span<bool> found);

}  // namespace hw::vehicle

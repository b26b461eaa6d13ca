#pragma once
// The ray a wheel casts to find the ground under it.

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

}  // namespace hw::vehicle

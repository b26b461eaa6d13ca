#pragma once
// The ray a wheel casts to find the ground under it.

#include "platform/math/layer_mask.h"
#include "platform/math/vector3.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"

namespace hw::vehicle {

/// Where the ray from `origin` along the unit `direction` enters `box`, worked out exactly from the
/// box's placement, centre and size: fills `distance` (world units) and `normal` (unit, world) and
/// returns true, or false when the ray misses it or starts inside it.
bool ray_box_entry(const BoxCollider& box, Vector3 origin, Vector3 direction, float& distance,
                   Vector3& normal);

/// Casts a wheel's ray: the nearest solid collider within `reach` of `origin` along the unit
/// `direction` on a layer of `mask`. A box found is measured again exactly with ray_box_entry, so a
/// wheel over a large ground slab rests at a steady height (the broad ray cast's distance to a
/// large box can be centimetres short and differ from one point to the next). Returns true and
/// fills `hit` when the ground is within reach.
bool probe_ground(Physics& physics, Vector3 origin, Vector3 direction, float reach, LayerMask mask,
                  RaycastHit& hit);

}  // namespace hw::vehicle

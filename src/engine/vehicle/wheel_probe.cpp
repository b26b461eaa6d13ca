// The ray a wheel casts to find the ground under it.

#include "engine/vehicle/wheel_probe.h"

namespace hw::vehicle {

bool probe_ground(Physics& physics, Vector3 origin, Vector3 direction, float reach, LayerMask mask,
                  RaycastHit& hit) {
    return physics.raycast(origin, direction, reach, mask, &hit);
}

}  // namespace hw::vehicle

// The ray a wheel casts to find the ground under it.

#include "engine/vehicle/wheel_probe.h"

namespace hw::vehicle {

bool probe_ground(Physics& physics, Vector3 origin, Vector3 direction, float reach, LayerMask mask,
                  RaycastHit& hit) {
    return physics.raycast(origin, direction, reach, mask, &hit);
}

void probe_ground_all(Physics& physics, std::span<const Vector3> mounts, Vector3 direction, float reach,
                      LayerMask mask, std::span<RaycastHit> hits, std::span<bool> found) {
    physics.raycast_many(mounts, direction, reach, mask, hits, found);
}

}  // namespace hw::vehicle

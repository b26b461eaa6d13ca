// The ray a wheel casts to find the ground under it.

#include "engine/vehicle/wheel_probe.h"

#include <algorithm>

#include "engine/physics/bullet_physics.h"

namespace hw::vehicle {

bool probe_ground(Physics& physics, Vector3 origin, Vector3 direction, float reach, LayerMask mask,
                  RaycastHit& hit) {
    return physics.raycast(origin, direction, reach, mask, &hit);
}

void probe_ground_all(Physics& physics, std::span<const Vector3> mounts, Vector3 direction, float reach,
                      LayerMask mask, std::span<RaycastHit> hits, std::span<bool> found) {
    // The concrete type is tested at run time, so another Physics implementation still works
    // through the ray-by-ray loop below.
    if (auto* bullet = dynamic_cast<BulletPhysics*>(&physics)) {
        bullet->raycast_many(mounts, direction, reach, mask, hits, found);
        return;
    }
    // The shortest span bounds the rays, while the loop covers the whole of found: entries past
    // the count become false without touching mounts or hits.
    const std::size_t count = std::min({mounts.size(), hits.size(), found.size()});
    for (std::size_t i = 0; i < found.size(); ++i)
        found[i] = i < count && probe_ground(physics, mounts[i], direction, reach, mask, hits[i]);
}

}  // namespace hw::vehicle

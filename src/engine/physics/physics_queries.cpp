// Ray casts and line casts of the physics service, with their input checks.

#include <string>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/ray_queries.h"
#include "platform/physics/value_text.h"

namespace hw {

namespace {

/// Checks a ray; logs one warning and returns false when it is refused.
bool ray_is_valid(Log& log, const char* query, const Vector3& origin, const Vector3& direction,
                  float max_distance) {
    std::string why;
    if (!physics_text::finite(origin)) {
        why = physics_text::refused("origin", origin, "it must be finite");
    } else if (!physics_text::finite(direction) || !(direction.magnitude() > kNormalizeThreshold)) {
        why = physics_text::refused("direction", direction, "it must be a finite, non-zero vector");
    } else if (std::isnan(max_distance) || max_distance < 0.0f) {
        why = physics_text::refused("max distance", max_distance, "it must be a number >= 0");
    }
    if (why.empty()) return true;
    log.warning(std::string("Physics.") + query + ": " + why);
    return false;
}

}  // namespace

bool BulletPhysics::cast_ray(Vector3 origin, Vector3 direction, float max_distance, LayerMask mask,
                             QueryTriggers triggers, RaycastHit* out) {
    if (!ray_is_valid(world_.log(), "raycast", origin, direction, max_distance)) return false;
    prepare_queries();
    const btVector3 from = bullet::to_bt(origin);
    const btVector3 unit = bullet::to_bt(direction.normalized());
    const float reach = bullet::reach_in_world(bullet_->world, from, unit, max_distance);
    if (!(reach > 0.0f)) return false;
    const auto hits = bullet::cast_segment(bullet_->world, from, from + unit * reach, reach,
                                           {mask, triggers == QueryTriggers::kCollide}, true);
    if (hits.empty()) return false;
    if (out) *out = hits.front();
    return true;
}

std::vector<RaycastHit> BulletPhysics::cast_ray_all(Vector3 origin, Vector3 direction, float max_distance,
                                                    LayerMask mask, QueryTriggers triggers) {
    if (!ray_is_valid(world_.log(), "raycast_all", origin, direction, max_distance)) return {};
    prepare_queries();
    const btVector3 from = bullet::to_bt(origin);
    const btVector3 unit = bullet::to_bt(direction.normalized());
    const float reach = bullet::reach_in_world(bullet_->world, from, unit, max_distance);
    if (!(reach > 0.0f)) return {};
    return bullet::cast_segment(bullet_->world, from, from + unit * reach, reach,
                                {mask, triggers == QueryTriggers::kCollide}, false);
}

bool BulletPhysics::cast_line(Vector3 from, Vector3 to, LayerMask mask, QueryTriggers triggers,
                              RaycastHit* out) {
    if (!physics_text::finite(from) || !physics_text::finite(to)) {
        std::string line = "Physics.linecast: segment ";
        line += physics_text::of(from);
        line += physics_text::refused(" to", to, "both ends must be finite");
        world_.log().warning(line);
        return false;
    }
    const float length = distance(from, to);
    if (!(length > kNormalizeThreshold)) return false;
    prepare_queries();
    const auto hits = bullet::cast_segment(bullet_->world, bullet::to_bt(from), bullet::to_bt(to), length,
                                           {mask, triggers == QueryTriggers::kCollide}, true);
    if (hits.empty()) return false;
    if (out) *out = hits.front();
    return true;
}

}  // namespace hw

// Ray casts and line casts of the physics service, with their input checks.

#include <algorithm>
#include <array>
#include <optional>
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
    // The first failed check supplies the message, and an empty one means the ray passed. Infinity
    // is accepted as a max distance because reach_in_world cuts the ray to the world's bounds; NaN
    // and negative values are refused.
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

// Finds the nearest hit. A miss, a refused ray and a ray that cannot reach the world all return
// false and leave out untouched; out may be null when just the answer matters.
bool BulletPhysics::cast_ray(Vector3 origin, Vector3 direction, float max_distance, LayerMask mask,
                             QueryTriggers triggers, RaycastHit* out) {
    if (!ray_is_valid(world_.log(), "raycast", origin, direction, max_distance)) return false;
    prepare_queries();
    const btVector3 from = bullet::to_bt(origin);
    // With a unit direction, the segment's length equals reach, so a hit's fraction times reach is
    // its distance in world units.
    const btVector3 unit = bullet::to_bt(direction.normalized());
    // Shortens the ray to the part that can hit something. With a max distance of 1000 and bounds
    // that end 30 units along the ray, reach is 31, one unit being slack. It is 0 for an empty
    // world, a ray that misses the bounds, or a max distance of 0.
    const float reach = bullet::reach_in_world(bullet_->world, from, unit, max_distance);
    if (!(reach > 0.0f)) return false;
    const auto hits = bullet::cast_segment(bullet_->world, from, from + unit * reach, reach,
                                           {mask, triggers == QueryTriggers::kCollide}, true);
    if (hits.empty()) return false;
    if (out) *out = hits.front();
    return true;
}

// Casts rays that share a direction in batches, so that each batch searches the broadphase once
// for the box around all its segments. Triggers are left out whatever the mask. An entry of hits
// is written just where found becomes true; the others keep their old content.
void BulletPhysics::raycast_many(std::span<const Vector3> origins, Vector3 direction, float max_distance,
                                 LayerMask mask, std::span<RaycastHit> hits, std::span<bool> found) {
    constexpr std::size_t kMaxRays = 8;
    // The shortest span sets the number of rays: 10 origins with room for 6 results cast 6 rays.
    const std::size_t count = std::min({origins.size(), hits.size(), found.size()});
    // Clears the whole span, including entries past count, so no old answer survives for a ray
    // that is skipped or not cast.
    for (std::size_t i = 0; i < found.size(); ++i)
        found[i] = false;
    // 20 rays run as 0 to 7, 8 to 15 and 16 to 19.
    for (std::size_t first = 0; first < count; first += kMaxRays) {
        const std::size_t last = std::min(count, first + kMaxRays);
        std::array<bullet::Segment, kMaxRays> segments;
        // Skipped rays leave no gaps in segments, so index remembers where each one came from. If
        // ray 2 is skipped, ray 3 goes to segments[2] and index[2] is 3.
        std::array<std::size_t, kMaxRays> index{};
        std::size_t used = 0;
        for (std::size_t i = first; i < last; ++i) {
            // Checked for each origin, so a bad shared direction or distance logs one warning per
            // ray.
            if (!ray_is_valid(world_.log(), "raycast", origins[i], direction, max_distance)) continue;
            prepare_queries();
            const btVector3 from = bullet::to_bt(origins[i]);
            const btVector3 unit = bullet::to_bt(direction.normalized());
            const float reach = bullet::reach_in_world(bullet_->world, from, unit, max_distance);
            if (!(reach > 0.0f)) continue;
            segments[used] = {from, from + unit * reach, reach};
            index[used++] = i;
        }
        std::array<std::optional<RaycastHit>, kMaxRays> nearest;
        // Both spans end at used, which keeps the unfilled tail of the arrays out of the cast.
        // With no usable ray they are empty and the broadphase search is skipped.
        bullet::cast_segments_nearest(bullet_->world, std::span(segments.data(), used), {mask, false},
                                      std::span(nearest.data(), used));
        for (std::size_t k = 0; k < used; ++k) {
            if (!nearest[k]) continue;
            found[index[k]] = true;
            hits[index[k]] = *nearest[k];
        }
    }
}

// Same steps as cast_ray, but keeps the nearest hit of every collider met, sorted by distance and,
// at equal distance, by the collider's serial.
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

// Needs no cut to the world's bounds, since two finite ends already limit the segment. Its real
// length is passed along to turn hit fractions into distances.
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
    // Ends that coincide, or nearly so, are an ordinary miss without a warning, whereas a ray with
    // a zero direction is refused with one.
    if (!(length > kNormalizeThreshold)) return false;
    prepare_queries();
    const auto hits = bullet::cast_segment(bullet_->world, bullet::to_bt(from), bullet::to_bt(to), length,
                                           {mask, triggers == QueryTriggers::kCollide}, true);
    if (hits.empty()) return false;
    if (out) *out = hits.front();
    return true;
}

}  // namespace hw

// Ray casts through the Bullet world.

#include "engine/physics/ray_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_shapes.h"
#include "engine/physics/physics_record.h"
#include "platform/physics/collider.h"

namespace hw::bullet {

namespace {

/// One candidate hit.
struct Candidate {
    std::uint64_t serial = 0;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    const Part* part = nullptr;
    const ColliderSlot* slot = nullptr;
};

/// Where the segment from `from` to `to` (both in the box's own frame) enters the box of half
/// extents `half`: its fraction along the segment and the face normal (box frame). Bullet's convex
/// ray test drifts by centimetres on boxes hundreds of metres wide; this is exact. False when the
/// segment starts inside, misses or points away.
bool enter_box(const btVector3& from, const btVector3& to, const btVector3& half, float& fraction,
               btVector3& normal) {
    const btVector3 along = to - from;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enter_axis = -1;
    float enter_side = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = from[axis];
        const float d = along[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < -half[axis] || o > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - o) / d;
        float t1 = (half[axis] - o) / d;
        float side = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            side = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enter_axis = axis;
            enter_side = side;
        }
        leave = std::min(leave, t1);
    }
    if (enter_axis < 0 || enter < 0.0f || enter > leave || enter > 1.0f) return false;
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[enter_axis] = enter_side;
    return true;
}

/// Keeps the nearest hit of every collider the ray meets (or only the nearest of all).
class CollectingCallback final : public btCollisionWorld::RayResultCallback {
public:
    CollectingCallback(const btVector3& from, const btVector3& to, const RayFilter& filter, bool nearest_only)
        : from_(from), to_(to), filter_(filter), nearest_only_(nearest_only) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Part* part = part_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!part || part->colliders.empty()) return false;
        if (part->trigger() && !filter_.triggers) return false;
        return filter_.mask.contains(part->record->object->layer());
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        const Part* part = part_of(result.m_collisionObject);
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderSlot* slot = part ? part->slot(child) : nullptr;
        if (!slot) return m_closestHitFraction;
        const btTransform shape_pose = result.m_collisionObject->getWorldTransform() * slot->local;
        if (shape_contains(*slot->shape, shape_pose.invXform(from_))) return m_closestHitFraction;
        btVector3 normal = normal_in_world ? result.m_hitNormalLocal
                                           : result.m_collisionObject->getWorldTransform().getBasis() *
                                                 result.m_hitNormalLocal;
        float fraction = result.m_hitFraction;
        if (slot->shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto& box = static_cast<const btBoxShape&>(*slot->shape);
            btVector3 face;
            float exact = 0.0f;
            if (enter_box(shape_pose.invXform(from_), shape_pose.invXform(to_),
                          box.getHalfExtentsWithMargin(), exact, face)) {
                fraction = exact;
                normal = shape_pose.getBasis() * face;
            }
        }
        auto known = std::find_if(hits.begin(), hits.end(),
                                  [&](const Candidate& c) { return c.serial == slot->serial; });
        if (known == hits.end()) {
            hits.push_back({slot->serial, fraction, normal, part, slot});
        } else if (fraction < known->fraction) {
            *known = {slot->serial, fraction, normal, part, slot};
        }
        m_collisionObject = result.m_collisionObject;
        if (nearest_only_) {
            m_closestHitFraction = std::min(m_closestHitFraction, fraction);
            return m_closestHitFraction;
        }
        return m_closestHitFraction;
    }

    std::vector<Candidate> hits;

private:
    btVector3 from_;
    btVector3 to_;
    const RayFilter& filter_;
    bool nearest_only_;
};

}  // namespace

std::vector<RaycastHit> cast_segment(const btCollisionWorld& world, const btVector3& from,
                                     const btVector3& to, float length, const RayFilter& filter,
                                     bool nearest_only) {
    CollectingCallback callback(from, to, filter, nearest_only);
    world.rayTest(from, to, callback);
    auto& hits = callback.hits;
    std::sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.serial < b.serial;
    });
    if (nearest_only && hits.size() > 1) hits.resize(1);
    std::vector<RaycastHit> found;
    found.reserve(hits.size());
    for (const Candidate& hit : hits) {
        RaycastHit out;
        out.point = to_hw(from.lerp(to, hit.fraction));
        out.normal = to_hw(hit.normal.fuzzyZero() ? btVector3(0, 0, 0) : hit.normal.normalized());
        out.distance = hit.fraction * length;
        out.collider = Ref<Collider>(hit.slot->collider);
        out.object = ObjectRef(hit.part->record->object);
        found.push_back(out);
    }
    return found;
}

float reach_in_world(const btCollisionWorld& world, const btVector3& origin, const btVector3& direction,
                     float max_distance) {
    if (world.getNumCollisionObjects() == 0) return 0.0f;
    btVector3 low, high;
    world.getBroadphase()->getBroadphaseAabb(low, high);
    float enter = 0.0f;
    float leave = max_distance;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = direction[axis];
        const float o = origin[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < low[axis] || o > high[axis]) return 0.0f;
            continue;
        }
        float t0 = (low[axis] - o) / d;
        float t1 = (high[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return 0.0f;
    }
    return std::min(max_distance, leave + 1.0f);
}

}  // namespace hw::bullet

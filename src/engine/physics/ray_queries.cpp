// Ray casts through the Bullet world.

#include "engine/physics/ray_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

/// How far inside a box's face a ray may start and still count as starting on it (world units in
/// the box's frame); a ray starting just outside meets the face in the ordinary way.
constexpr float kOnSurface = 1e-4f;

/// Where the segment from `from` to `to` (both in the box's own frame) enters the box of half
/// extents `half`: its fraction along the segment and the face normal (box frame). A segment that
/// starts on a face (up to kOnSurface inside it) and goes in enters at fraction 0. False when the
/// segment starts deeper inside, misses or points away.
bool enter_box(const btVector3& from, const btVector3& to, const btVector3& half, float& fraction,
               btVector3& normal) {
    const btVector3 along = to - from;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enter_axis = -1;
    float enter_side = 0.0f;
    float enter_depth = 0.0f;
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
            enter_depth = half[axis] - side * o;
        }
        leave = std::min(leave, t1);
    }
    if (enter_axis < 0 || enter > 1.0f || leave < std::max(enter, 0.0f)) return false;
    if (enter < 0.0f) {
        if (enter_depth > kOnSurface || !(leave > 0.0f)) return false;
        enter = 0.0f;
    }
    fraction = enter;
    normal = btVector3(0, 0, 0);
    normal[enter_axis] = enter_side;
    return true;
}

/// Takes the one hit Bullet reports for a single shape (spheres, capsules, meshes).
class ShapeHitCallback final : public btCollisionWorld::RayResultCallback {
public:
    explicit ShapeHitCallback(float closest) { m_closestHitFraction = closest; }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        normal = result.m_hitNormalLocal;
        in_world = normal_in_world;
        hit = true;
        return m_closestHitFraction;
    }

    btVector3 normal{0, 0, 0};
    bool in_world = true;
    bool hit = false;
};

/// Walks the broadphase along the ray and keeps the nearest hit of every collider it meets (or
/// only the nearest of all). Boxes are measured exactly in their own frame; other shapes go
/// through Bullet's ray test of that one shape.
class CollectingCallback final : public btBroadphaseRayCallback {
public:
    CollectingCallback(const btVector3& from, const btVector3& to, const RayFilter& filter, bool nearest_only)
        : from_(from), to_(to), filter_(filter), nearest_only_(nearest_only) {
        from_pose_.setIdentity();
        from_pose_.setOrigin(from);
        to_pose_.setIdentity();
        to_pose_.setOrigin(to);
        btVector3 direction = to - from;
        direction.normalize();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Part* part = part_of(object);
        if (!part || part->colliders.empty()) return true;
        if (part->trigger() && !filter_.triggers) return true;
        if (!filter_.mask.contains(part->record->object->layer())) return true;
        const btTransform& object_pose = object->getWorldTransform();
        for (const ColliderSlot& slot : part->colliders) {
            if (!slot.shape) continue;
            const btTransform shape_pose = object_pose * slot.local;
            if (slot.shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
                test_box(*part, slot, shape_pose);
            else
                test_shape(*object, *part, slot, shape_pose);
        }
        return true;
    }

    std::vector<Candidate> hits;    ///< every collider's nearest hit (not when nearest only)
    std::optional<Candidate> best;  ///< the nearest hit of all (when nearest only)

private:
    void test_box(const Part& part, const ColliderSlot& slot, const btTransform& shape_pose) {
        const auto& box = static_cast<const btBoxShape&>(*slot.shape);
        btVector3 face;
        float fraction = 0.0f;
        if (!enter_box(shape_pose.invXform(from_), shape_pose.invXform(to_), box.getHalfExtentsWithMargin(),
                       fraction, face))
            return;
        keep(part, slot, fraction, shape_pose.getBasis() * face);
    }

    void test_shape(const btCollisionObject& object, const Part& part, const ColliderSlot& slot,
                    const btTransform& shape_pose) {
        if (shape_contains(*slot.shape, shape_pose.invXform(from_))) return;
        ShapeHitCallback found(nearest_only_ ? closest_ : 1.0f);
        btCollisionWorld::rayTestSingle(from_pose_, to_pose_, const_cast<btCollisionObject*>(&object),
                                        slot.shape, shape_pose, found);
        if (!found.hit) return;
        keep(part, slot, found.m_closestHitFraction,
             found.in_world ? found.normal : shape_pose.getBasis() * found.normal);
    }

    void keep(const Part& part, const ColliderSlot& slot, float fraction, const btVector3& normal) {
        if (nearest_only_) {
            if (best && (fraction > closest_ || (fraction == closest_ && slot.serial > best->serial))) return;
            closest_ = fraction;
            best = Candidate{slot.serial, fraction, normal, &part, &slot};
            return;
        }
        auto known = std::find_if(hits.begin(), hits.end(),
                                  [&](const Candidate& c) { return c.serial == slot.serial; });
        if (known == hits.end())
            hits.push_back({slot.serial, fraction, normal, &part, &slot});
        else if (fraction < known->fraction)
            *known = {slot.serial, fraction, normal, &part, &slot};
    }

    btVector3 from_;
    btVector3 to_;
    btTransform from_pose_;
    btTransform to_pose_;
    const RayFilter& filter_;
    bool nearest_only_;
    float closest_ = 1.0f;
};

/// A kept hit as a RaycastHit.
RaycastHit hit_of(const Candidate& hit, const btVector3& from, const btVector3& to, float length) {
    RaycastHit out;
    out.point = to_hw(from.lerp(to, hit.fraction));
    out.normal = to_hw(hit.normal.fuzzyZero() ? btVector3(0, 0, 0) : hit.normal.normalized());
    out.distance = hit.fraction * length;
    out.collider = Ref<Collider>(hit.slot->collider);
    out.object = ObjectRef(hit.part->record->object);
    return out;
}

/// The hits a callback kept, nearest first (ties by the colliders' stable ids), as RaycastHits.
std::vector<RaycastHit> sorted_hits(CollectingCallback& callback, const btVector3& from, const btVector3& to,
                                    float length) {
    std::vector<RaycastHit> found;
    if (callback.best) {
        found.push_back(hit_of(*callback.best, from, to, length));
        return found;
    }
    auto& hits = callback.hits;
    std::sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.serial < b.serial;
    });
    found.reserve(hits.size());
    for (const Candidate& hit : hits)
        found.push_back(hit_of(hit, from, to, length));
    return found;
}

/// Collects every broadphase proxy whose box overlaps the query box.
class ProxyGatherer final : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        proxies.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*> proxies;
};

}  // namespace

std::vector<RaycastHit> cast_segment(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                     float length, const RayFilter& filter, bool nearest_only) {
    CollectingCallback callback(from, to, filter, nearest_only);
    world.getBroadphase()->rayTest(from, to, callback);
    return sorted_hits(callback, from, to, length);
}

void cast_segments_nearest(btCollisionWorld& world, std::span<const Segment> segments,
                           const RayFilter& filter, std::span<std::optional<RaycastHit>> nearest) {
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (const Segment& segment : segments) {
        low.setMin(segment.from);
        low.setMin(segment.to);
        high.setMax(segment.from);
        high.setMax(segment.to);
    }
    ProxyGatherer gatherer;
    if (!segments.empty()) world.getBroadphase()->aabbTest(low, high, gatherer);
    for (std::size_t i = 0; i < segments.size() && i < nearest.size(); ++i) {
        const Segment& segment = segments[i];
        CollectingCallback callback(segment.from, segment.to, filter, true);
        for (const btBroadphaseProxy* proxy : gatherer.proxies)
            callback.process(proxy);
        nearest[i] =
            callback.best
                ? std::optional<RaycastHit>(hit_of(*callback.best, segment.from, segment.to, segment.length))
                : std::nullopt;
    }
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

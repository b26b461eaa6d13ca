// The sweep-and-slide move of a character mover's capsule.

#include "engine/physics/capsule_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace hw::bullet {

namespace {

constexpr float kBackoff = 1e-3f;        ///< stop this far short of a hit, along the motion
constexpr float kMinMove = 1e-5f;        ///< shorter motions are not swept
constexpr float kGrazing = 1e-3f;        ///< hits on surfaces the motion does not push into are ignored
constexpr float kSlopeTolerance = 0.1f;  ///< degrees of slack on the slope limit
constexpr float kCapTolerance = 1e-3f;   ///< how far past a cap's centre a contact counts as below or above
constexpr float kProbe = 0.02f;          ///< reach of the probe that looks for a ledge's top beyond an edge
constexpr int kMaxSlides = 4;
constexpr int kMaxRecoveries = 4;

/// True when `part` stops the mover of `request`.
bool blocks(const MoveRequest& request, const Part& part) {
    const ObjectRecord& record = *part.record;
    if (&record == request.self || record.owner == request.self) return false;
    if (part.trigger() || part.colliders.empty()) return false;
    return request.layers->collide(request.layer, record.object->layer());
}

/// The nearest blocking surface along one sweep of the widened capsule.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const MoveRequest& request, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), request_(request), direction_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Part* part = part_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return part && blocks(request_, *part);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
        const btVector3 normal =
            normal_in_world
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(direction_) >= -kGrazing) return m_closestHitFraction;
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
    }

    int child = -1;

private:
    const MoveRequest& request_;
    btVector3 direction_;
};

/// The deepest overlap of the real capsule with static or kinematic solids.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const MoveRequest& request, const btCollisionObject& probe)
        : request_(request), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Part* part = part_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return part && !part->dynamic() && blocks(request_, *part);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar depth = -point.getDistance();
        if (depth <= depth_) return 0;
        depth_ = depth;
        push_ = a->getCollisionObject() == &probe_ ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        return 0;
    }

    btScalar depth() const { return depth_; }
    btVector3 push() const { return push_; }

private:
    const MoveRequest& request_;
    const btCollisionObject& probe_;
    btScalar depth_ = 0;
    btVector3 push_{0, 0, 0};
};

/// The nearest blocking surface under a short probe ray.
class ProbeCallback final : public btCollisionWorld::ClosestRayResultCallback {
public:
    ProbeCallback(const MoveRequest& request, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), request_(request) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Part* part = part_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return part && blocks(request_, *part);
    }

private:
    const MoveRequest& request_;
};

enum class Pass { kUp, kSide, kDown };

/// One attempt at a move, with or without the step.
class Attempt {
public:
    Attempt(btCollisionWorld& world, const MoveRequest& request)
        : world_(world),
          request_(request),
          sweep_shape_(request.radius + request.skin, std::max(request.height - 2.0f * request.radius, 0.0f)),
          half_cylinder_(std::max(request.height - 2.0f * request.radius, 0.0f) * 0.5f),
          min_walkable_y_(std::cos((request.slope_limit + kSlopeTolerance) * kDegToRad)) {}

    /// Pushes the capsule out of static and kinematic solids it overlaps.
    btVector3 recover(btVector3 center) {
        btCapsuleShape capsule(request_.radius, half_cylinder_ * 2.0f);
        btCollisionObject probe;
        probe.setCollisionShape(&capsule);
        for (int i = 0; i < kMaxRecoveries; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
            OverlapCallback overlap(request_, probe);
            world_.contactTest(&probe, overlap);
            if (overlap.depth() <= 0) break;
            center += overlap.push() * (overlap.depth() + kBackoff);
        }
        return center;
    }

    /// Runs the three passes from `start`; `step` is the step height to try.
    MoveResult run(const btVector3& start, const btVector3& displacement, float step) {
        result_ = MoveResult{};
        travelled_ = 0.0f;
        steep_landing_ = false;
        btVector3 position = start;
        const float rise = std::max(displacement.y(), 0.0f);
        lifted_ = 0.0f;
        counted_up_ = rise;
        if (rise + step > 0.0f) position = slide(Pass::kUp, position, btVector3(0, rise + step, 0));
        lifted_ = std::min(std::max(position.y() - start.y() - rise, 0.0f), step);
        counted_up_ = -1.0f;
        position = slide(Pass::kSide, position, btVector3(displacement.x(), 0, displacement.z()));
        const float fall = std::min(displacement.y(), 0.0f) - lifted_;
        uncounted_ = lifted_;
        if (fall < 0.0f) position = slide(Pass::kDown, position, btVector3(0, fall, 0));
        result_.center = position;
        return result_;
    }

    /// True when the latest run stepped up and then came down on steep ground.
    bool step_failed() const { return lifted_ > 0.0f && steep_landing_; }

private:
    /// True for ground no steeper than the slope limit.
    bool walkable(const btVector3& normal) const { return normal.y() >= min_walkable_y_; }

    /// True when the surface just beyond a contact, away from the capsule's axis, is walkable:
    /// the capsule rests on the edge of a ledge whose top it can stand on.
    bool ledge_under(const btVector3& point, const btVector3& center) const {
        btVector3 away(point.x() - center.x(), 0, point.z() - center.z());
        if (away.length() < kMinMove) return false;
        away.normalize();
        const btVector3 from = point + away * kProbe + btVector3(0, kProbe, 0);
        const btVector3 to = from - btVector3(0, 2.0f * kProbe, 0);
        ProbeCallback probe(request_, from, to);
        world_.rayTest(from, to, probe);
        return probe.hasHit() && walkable(probe.m_hitNormalWorld.normalized());
    }

    /// Which part of the capsule centred at `center` a contact at `point` touched.
    CollisionFlags side_of(const btVector3& point, const btVector3& center) const {
        if (point.y() < center.y() - half_cylinder_ - kCapTolerance) return CollisionFlags::kBelow;
        if (point.y() > center.y() + half_cylinder_ + kCapTolerance) return CollisionFlags::kAbove;
        return CollisionFlags::kSides;
    }

    /// Sweeps from `position` along `motion`, sliding after each hit as the pass allows; records
    /// every contact and returns where the capsule ended.
    btVector3 slide(Pass pass, btVector3 position, btVector3 motion) {
        const btVector3 original = motion;
        bool landed = false;
        for (int i = 0; i < kMaxSlides; ++i) {
            const float length = motion.length();
            if (length < kMinMove) break;
            const btVector3 target = position + motion;
            SweepCallback sweep(request_, position, target);
            world_.convexSweepTest(&sweep_shape_, btTransform(btQuaternion::getIdentity(), position),
                                   btTransform(btQuaternion::getIdentity(), target), sweep);
            if (!sweep.hasHit()) {
                position = target;
                count(length);
                break;
            }
            const btVector3 direction = motion / length;
            const float advance = std::max(sweep.m_closestHitFraction * length - kBackoff, 0.0f);
            position += direction * advance;
            count(advance);
            btVector3 normal = sweep.m_hitNormalWorld.normalized();
            const Part* part = part_of(sweep.m_hitCollisionObject);
            result_.contacts.push_back(
                {part, part ? part->slot(sweep.child) : nullptr, sweep.m_hitPointWorld, normal, travelled_});
            result_.flags |= side_of(sweep.m_hitPointWorld, position);
            const btVector3 remaining = direction * (length - advance);
            if (pass == Pass::kUp) break;
            if (pass == Pass::kDown) {
                const bool ground = walkable(normal) || ledge_under(sweep.m_hitPointWorld, position);
                if (!landed && !ground) steep_landing_ = true;
                landed = true;
                if (ground) break;
            } else if (!walkable(normal)) {
                normal.setY(0);
                if (normal.length() < kNormalizeThreshold) break;
                normal.normalize();
            }
            motion = remaining - normal * remaining.dot(normal);
            if (pass == Pass::kSide && motion.dot(original) <= 0.0f) break;
            if (pass == Pass::kDown && motion.y() > -kMinMove) break;
        }
        return position;
    }

    /// Adds distance covered to the move's length, leaving out the step's lift and its way back.
    void count(float distance) {
        if (counted_up_ >= 0.0f) {
            const float seen = std::min(distance, counted_up_);
            counted_up_ -= seen;
            travelled_ += seen;
            return;
        }
        const float hidden = std::min(distance, uncounted_);
        uncounted_ -= hidden;
        travelled_ += distance - hidden;
    }

    btCollisionWorld& world_;
    const MoveRequest& request_;
    btCapsuleShape sweep_shape_;
    float half_cylinder_;
    float min_walkable_y_;
    MoveResult result_;
    float travelled_ = 0.0f;
    float lifted_ = 0.0f;
    float uncounted_ = 0.0f;    ///< down-pass distance still to leave out (the way back from the step)
    float counted_up_ = -1.0f;  ///< up-pass distance still to count (the rising part); -1 outside it
    bool steep_landing_ = false;
};

}  // namespace

MoveResult move_capsule(btCollisionWorld& world, const MoveRequest& request, const btVector3& start,
                        const btVector3& displacement) {
    Attempt attempt(world, request);
    const btVector3 from = attempt.recover(start);
    const bool walking = request.was_grounded && (displacement.x() != 0.0f || displacement.z() != 0.0f);
    const float step = walking ? request.step_offset : 0.0f;
    MoveResult result = attempt.run(from, displacement, step);
    if (step > 0.0f && attempt.step_failed()) result = attempt.run(from, displacement, 0.0f);
    return result;
}

}  // namespace hw::bullet

// Delivery of the trigger and collision events found after a step.

#include <algorithm>
#include <map>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_physics.h"
#include "platform/physics/all.h"

namespace hw {

using bullet::ObjectRecord;
using bullet::PairChange;
using bullet::PairKey;
using bullet::PartRole;

namespace {

/// One contact point of a new collision, seen from the pair's lower id.
struct LowSideContact {
    Vector3 point;
    Vector3 normal;  ///< toward the lower id's object
    // Negative while the surfaces overlap, so sorting upward puts the deepest point first.
    float separation = 0.0f;
};

/// The script hook of a trigger change.
Hook hook_of(PairChange::Kind kind) {
    switch (kind) {
        case PairChange::Kind::kTriggerExit:
            return Hook::kTriggerExit;
        case PairChange::Kind::kTriggerEnter:
            return Hook::kTriggerEnter;
        case PairChange::Kind::kTriggerStay:
        // Listed so that the switch names every kind; deliver handles collision enters before it
        // would call this.
        case PairChange::Kind::kCollisionEnter:
            break;
    }
    return Hook::kTriggerStay;
}

/// The velocity an object's collider moved with in the latest step (or the one before it).
Vector3 velocity_of(const ObjectRecord& record, const bullet::Part& part, bool step_before) {
    switch (part.role) {
        case PartRole::kDynamicBody:
            // By the time events go out the solver has already changed the body's velocity, so the
            // speed of approach comes from values recorded earlier.
            return step_before ? record.velocity_before_last_step : record.velocity_before_step;
        case PartRole::kKinematicBody:
            // The cast holds because build gives both body roles a btRigidBody.
            return bullet::to_hw(static_cast<const btRigidBody&>(*part.object).getLinearVelocity());
        case PartRole::kMover:
            return record.mover->velocity();
        case PartRole::kStatic:
        case PartRole::kTrigger:
            break;
    }
    return Vector3::kZero;
}

/// The contacts of every new collision pair, from one pass over the manifolds.
std::map<PairKey, std::vector<LowSideContact>> contacts_of(btDispatcher& dispatcher,
                                                           const std::vector<PairKey>& keys) {
    std::map<PairKey, std::vector<LowSideContact>> found;
    // Creates an empty list for each wanted pair, so the lookup below also filters out collisions
    // that are not new.
    for (const PairKey& key : keys)
        found[key];
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const bullet::Part* a = bullet::part_of(manifold->getBody0());
        const bullet::Part* b = bullet::part_of(manifold->getBody1());
        if (!a || !b || a->trigger() || b->trigger()) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const bullet::ColliderSlot* sa = a->slot(point.m_index0);
            const bullet::ColliderSlot* sb = b->slot(point.m_index1);
            if (!sa || !sb) continue;
            PairKey key{std::min(sa->serial, sb->serial), std::max(sa->serial, sb->serial), false};
            auto it = found.find(key);
            if (it == found.end()) continue;
            const btVector3 toward_a = point.m_normalWorldOnB;
            // Bullet's normal points from B toward A, so it is turned round when A has the higher
            // serial: with A 9 and B 4, the lower side is B.
            const btVector3 toward_low = sa->serial == key.low ? toward_a : -toward_a;
            const btVector3 middle = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            it->second.push_back({bullet::to_hw(middle), bullet::to_hw(toward_low), point.getDistance()});
        }
    }
    // The first point gives the collision its normal, so the closest or deepest comes first; the
    // stable sort keeps equal ones in manifold order.
    for (auto& [key, list] : found)
        std::stable_sort(list.begin(), list.end(), [](const LowSideContact& x, const LowSideContact& y) {
            return x.separation < y.separation;
        });
    return found;
}

}  // namespace

// Events carry serials rather than pointers, so a collider that has gone is simply not found.
const BulletPhysics::LiveCollider* BulletPhysics::live(std::uint64_t serial) const {
    auto it = live_.find(serial);
    return it == live_.end() ? nullptr : &it->second;
}

// Sends the changes in the order given. Script hooks run in between and may remove colliders, so
// both sides are looked up again for each change.
void BulletPhysics::deliver(const std::vector<PairChange>& changes) {
    if (changes.empty()) return;
    std::vector<PairKey> collisions;
    for (const PairChange& change : changes)
        if (change.kind == PairChange::Kind::kCollisionEnter) collisions.push_back(change.key);
    std::map<PairKey, std::vector<LowSideContact>> contacts;
    // Read before any hook runs, because a hook could change the Bullet world and with it the
    // manifolds.
    if (!collisions.empty()) contacts = contacts_of(bullet_->dispatcher, collisions);

    for (const PairChange& change : changes) {
        const LiveCollider* low = live(change.key.low);
        const LiveCollider* high = live(change.key.high);
        if (!low || !high) continue;
        if (change.kind != PairChange::Kind::kCollisionEnter) {
            deliver_trigger(hook_of(change.kind), change.key, low->collider, high->collider);
            continue;
        }
        const std::vector<LowSideContact>& points = contacts[change.key];
        Collision seen_by_low;
        seen_by_low.collider = Ref<Collider>(high->collider);
        seen_by_low.object = ObjectRef(high->record->object);
        seen_by_low.rigidbody = Ref<Rigidbody>(high->record->body);
        seen_by_low.own_collider = Ref<Collider>(low->collider);
        const bool before = contacts_.was_near(change.key);
        // The other side's velocity minus one's own: if the lower side moves at 3 toward a resting
        // higher side, it sees -3 and the higher side sees 3.
        seen_by_low.relative_velocity =
            velocity_of(*high->record, *high->part, before) - velocity_of(*low->record, *low->part, before);
        for (const LowSideContact& point : points)
            seen_by_low.contacts.push_back({point.point, point.normal, point.separation});
        // When no contact was found, the normal keeps its default value.
        if (!points.empty()) seen_by_low.normal = points.front().normal;

        // The copy shares the points and separations; the references are swapped and the
        // directions reversed. It is completed before the first send, while low and high are still
        // known to be valid.
        Collision seen_by_high = seen_by_low;
        seen_by_high.collider = Ref<Collider>(low->collider);
        seen_by_high.object = ObjectRef(low->record->object);
        seen_by_high.rigidbody = Ref<Rigidbody>(low->record->body);
        seen_by_high.own_collider = Ref<Collider>(high->collider);
        seen_by_high.relative_velocity = -seen_by_low.relative_velocity;
        seen_by_high.normal = -seen_by_low.normal;
        for (ContactPoint& point : seen_by_high.contacts)
            point.normal = -point.normal;

        // Fetched now because the first hook may remove the entries that low and high point to.
        GameObject* low_object = low->record->object;
        GameObject* high_object = high->record->object;
        world_.send_collision_enter(*low_object, seen_by_low);
        // The second side hears of the collision only if both colliders survived the first side's
        // hook.
        if (live(change.key.high) && live(change.key.low))
            world_.send_collision_enter(*high_object, seen_by_high);
    }
}

void BulletPhysics::deliver_trigger(Hook hook, const PairKey& key, Collider* low, Collider* high) {
    if (!low || !high) return;
    GameObject& low_object = low->game_object();
    GameObject& high_object = high->game_object();
    world_.send_trigger(low_object, hook, *high);
    // An exit goes to both sides even if the first hook removed a collider, while enters and stays
    // need both still live.
    if (hook != Hook::kTriggerExit && (!live(key.low) || !live(key.high))) return;
    world_.send_trigger(high_object, hook, *low);
}

}  // namespace hw

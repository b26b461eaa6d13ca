// Touching pairs from Bullet's contact manifolds, and their changes from step to step.

#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/physics/physics_record.h"

namespace hw::bullet {

namespace {

/// A new pair counts once its surfaces meet.
constexpr float kTouchSeparation = 0.0f;

}  // namespace

// Flattens the manifolds into touches_, sorted by pair and then by separation. update relies on
// both: the pair order lets it walk touches_ against touching_ in one pass, and the first entry of
// each pair is its closest point.
void ContactTracker::gather(btDispatcher& dispatcher) {
    touches_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        // Bullet can keep a manifold while only the bounding boxes overlap, so one without points
        // is no contact.
        if (points == 0) continue;
        const Part* a = part_of(manifold->getBody0());
        const Part* b = part_of(manifold->getBody1());
        if (!a || !b) continue;
        const bool trigger = a->trigger() || b->trigger();
        // With one collider on each side the points all belong to the same pair, so they fold into
        // one touch at the smallest distance.
        if (a->colliders.size() == 1 && b->colliders.size() == 1) {
            const std::uint64_t sa = a->colliders.front().serial;
            const std::uint64_t sb = b->colliders.front().serial;
            float nearest = manifold->getContactPoint(0).getDistance();
            for (int p = 1; p < points; ++p)
                nearest = std::min(nearest, manifold->getContactPoint(p).getDistance());
            // Ordering the serials gives the same key whichever body Bullet lists first: 7 and 4
            // become low 4, high 7.
            touches_.push_back({PairKey{std::min(sa, sb), std::max(sa, sb), trigger}, nearest});
            continue;
        }
        // Points of one manifold can belong to different collider pairs here, so each is recorded
        // separately; update skips the repeats.
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            const ColliderSlot* sa = a->slot(point.m_index0);
            const ColliderSlot* sb = b->slot(point.m_index1);
            if (!sa || !sb || sa->serial == sb->serial) continue;
            PairKey key{std::min(sa->serial, sb->serial), std::max(sa->serial, sb->serial), trigger};
            touches_.push_back({key, point.getDistance()});
        }
    }
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        if (x.key != y.key) return x.key < y.key;
        return x.separation < y.separation;
    });
}

std::vector<PairChange> ContactTracker::update(btDispatcher& dispatcher) {
    gather(dispatcher);
    exits_.clear();
    collisions_.clear();
    enters_.clear();
    stays_.clear();
    next_.clear();
    // Moves the previous update's near pairs to where was_near looks, before near_ is refilled.
    near_before_.swap(near_);
    near_.clear();
    std::size_t old = 0;
    for (std::size_t i = 0; i < touches_.size();) {
        const Touch& first = touches_[i];
        // Old pairs that sort before the current one have no contact points left. With old pairs
        // A, C and new pairs B, C, A has ended, B is new and C goes on. Ended collisions are
        // dropped without a change.
        while (old < touching_.size() && touching_[old] < first.key) {
            if (touching_[old].trigger) exits_.push_back({PairChange::Kind::kTriggerExit, touching_[old]});
            ++old;
        }
        const bool known = old < touching_.size() && touching_[old] == first.key;
        // A known pair stays whatever its separation; only a new pair has to pass the touch test.
        if (known) {
            ++old;
            next_.push_back(first.key);
            if (first.key.trigger) stays_.push_back({PairChange::Kind::kTriggerStay, first.key});
        } else if (first.separation <= kTouchSeparation) {
            next_.push_back(first.key);
            if (first.key.trigger)
                enters_.push_back({PairChange::Kind::kTriggerEnter, first.key});
            else
                collisions_.push_back({PairChange::Kind::kCollisionEnter, first.key});
        } else {
            // Left out of next_, so the pair is tested as new again next time. The keys arrive
            // sorted, as was_near's binary search needs.
            near_.push_back(first.key);
        }
        while (i < touches_.size() && touches_[i].key == first.key)
            ++i;
    }
    // Old pairs beyond the last touch have ended too.
    for (; old < touching_.size(); ++old)
        if (touching_[old].trigger) exits_.push_back({PairChange::Kind::kTriggerExit, touching_[old]});
    touching_.swap(next_);

    std::vector<PairChange> changes;
    changes.reserve(exits_.size() + collisions_.size() + enters_.size() + stays_.size());
    for (auto* group : {&exits_, &collisions_, &enters_, &stays_})
        changes.insert(changes.end(), group->begin(), group->end());
    return changes;
}

bool ContactTracker::was_near(const PairKey& key) const {
    return std::binary_search(near_before_.begin(), near_before_.end(), key);
}

std::vector<PairKey> ContactTracker::forget(const std::vector<std::uint64_t>& sorted_ids) {
    std::vector<PairKey> ended;
    if (sorted_ids.empty()) return ended;
    auto involved = [&](const PairKey& key) {
        return std::binary_search(sorted_ids.begin(), sorted_ids.end(), key.low) ||
               std::binary_search(sorted_ids.begin(), sorted_ids.end(), key.high);
    };
    std::vector<PairKey> kept;
    kept.reserve(touching_.size());
    for (const PairKey& key : touching_) {
        if (!involved(key)) {
            // Copying in order keeps touching_ sorted for the next update.
            kept.push_back(key);
        } else if (key.trigger) {
            ended.push_back(key);
        }
    }
    touching_.swap(kept);
    return ended;
}

}  // namespace hw::bullet

#pragma once
// Which pairs of colliders touch after each physics step, and how that changed since the step before.

#include <btBulletCollisionCommon.h>

#include <compare>
#include <cstdint>
#include <vector>

namespace hw::bullet {

/// Two colliders by stable id (the lower first) and whether a trigger is one of them.
struct PairKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool trigger = false;

    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

/// One change of the touching pairs.
struct PairChange {
    enum class Kind : std::uint8_t { kTriggerExit, kCollisionEnter, kTriggerEnter, kTriggerStay };
    Kind kind = Kind::kTriggerStay;
    PairKey key;
};

/// Reads Bullet's contact manifolds after each step. A pair starts touching when a contact point
/// reaches zero separation (so near misses do not count) and goes on touching while Bullet keeps
/// any contact point for it (so resting contacts do not flicker). Pairs of sleeping bodies keep
/// their last state.
class ContactTracker {
public:
    /// The changes since the previous update, in delivery order: trigger exits, collision enters,
    /// trigger enters, trigger stays; each group sorted by pair.
    std::vector<PairChange> update(btDispatcher& dispatcher);
    /// Forgets every pair of the given colliders (sorted ids) and returns the trigger pairs among
    /// them, sorted: these overlaps ended without a step.
    std::vector<PairKey> forget(const std::vector<std::uint64_t>& sorted_ids);
    /// The pairs touching now, sorted.
    const std::vector<PairKey>& touching() const { return touching_; }
    /// True when the pair had contact points without touching before the latest update: the
    /// solver already slowed it then, so its approach is read from the step before.
    bool was_near(const PairKey& key) const;

private:
    struct Touch {
        PairKey key;
        float separation = 0.0f;
    };

    void gather(btDispatcher& dispatcher);

    std::vector<PairKey> touching_;
    std::vector<PairKey> next_;
    std::vector<PairKey> near_;
    std::vector<PairKey> near_before_;
    std::vector<Touch> touches_;
    std::vector<PairChange> exits_;
    std::vector<PairChange> collisions_;
    std::vector<PairChange> enters_;
    std::vector<PairChange> stays_;
};

}  // namespace hw::bullet

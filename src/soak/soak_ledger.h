#pragma once
// The books of one soak store: every coin change with what paid or charged it, checked against
// the game's rules for rewards, purchases and unlocks.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/memory_preference_store.h"

namespace hw {

/// True for the keys a finish unlocks: missions, stages and parking levels.
bool is_unlock_key(std::string_view key);

/// One change of the coin balance and its cause.
struct LedgerEntry {
    std::string cause;        ///< "coin pick-up", "finish pay", "rewarded video", "rating reward",
                              ///< "social reward", "car purchase", "every parking level"
    std::int32_t change = 0;  ///< coins, negative for a purchase
    std::string detail;       ///< the car's index, the finish's key ("" when none)
    std::uint64_t frame = 0;  ///< the world's frame count when it was settled
};

/// The ledger of one store from its fresh start. Writes and the events that cause coin changes
/// (a coin taken, a finish reached, a rewarded video's payout) are noted as they happen; `settle`
/// (at the end of every frame) matches each change of "AllScore" since the last settle with exactly
/// one cause of the same amount, and checks the game's rules:
/// - a car becomes owned only together with the payment of its price, and only once;
/// - "lockAll" is set only together with the 100000-coin payment, once;
/// - the rating and social rewards ("starbazar", "instagram") each pay 5000 at most once per store,
///   together with their flag going to 1;
/// - 5000 coins come in only with a one-time reward or a rewarded video's payout;
/// - +100 only with a coin taken, a finish's running score only with that finish (a finish whose
///   running score is 0 pays nothing);
/// - a mission, stage or parking key becomes "On" only when a finish naming it is reached;
/// - the balance in the store is always the sum of the ledger.
/// Not thread-safe; one per soak store.
class SoakLedger {
public:
    /// The price of car `index` in the scene now, or nothing when the scene sells no such car.
    using PriceOf = std::function<std::optional<std::int32_t>(int index)>;

    /// Notes a write of `key` from `before` to `after` (the store's values, with their types).
    void note_write(std::string_view key, const PreferenceValue& before, const PreferenceValue& after);
    /// Notes a rewarded video's payout (the placement's reward call).
    void note_video_payout() { ++videos_; }
    /// Notes a coin pick-up taken (its object is being removed).
    void note_coin_taken() { ++coins_taken_; }
    /// Notes a finish reached: the running score it pays and the key it unlocks ("" none).
    void note_finish(std::int32_t running_score, std::string unlocks) {
        finishes_.push_back({running_score, std::move(unlocks)});
    }
    /// Matches everything noted since the last settle; returns the first broken rule, or "" when all
    /// is in order. `balance` is the store's "AllScore" now; `frame` stamps the entries.
    std::string settle(std::int32_t balance, std::uint64_t frame, const PriceOf& price_of);

    /// Every entry so far, in order.
    const std::vector<LedgerEntry>& entries() const { return entries_; }
    /// The sum of every entry.
    std::int64_t sum() const { return sum_; }
    /// Entries by cause.
    std::map<std::string, int> counts() const;

private:
    struct Finish {
        std::int32_t score;
        std::string unlocks;
    };
    struct Change {
        std::int32_t before;
        std::int32_t after;
    };
    std::string fail_unpaid_claims();

    std::vector<LedgerEntry> entries_;
    std::int64_t sum_ = 0;
    std::vector<Change> changes_;
    std::vector<int> cars_owned_;              ///< cars that became owned since the last settle
    std::vector<std::string> flags_set_;       ///< one-time reward flags set to 1 since the last settle
    std::vector<std::string> flags_repeated_;  ///< those flags written again while already 1
    bool all_parking_set_ = false;
    std::vector<std::string> unlocked_;  ///< mission, stage and parking keys that became "On"
    std::vector<Finish> finishes_;
    int videos_ = 0;
    int coins_taken_ = 0;
    std::set<int> cars_paid_;             ///< cars whose price is in the ledger
    std::set<std::string> rewards_paid_;  ///< one-time rewards in the ledger
    bool all_parking_paid_ = false;
};

}  // namespace hw

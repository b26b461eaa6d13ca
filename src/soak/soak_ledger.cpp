// The books of one soak store: every coin change with its cause, checked against the game's rules.

#include "soak/soak_ledger.h"

#include <algorithm>
#include <charconv>

#include "progress/progress_keys.h"

namespace hw {

namespace {

// Sorts store writes into pending lists, then pairs each balance change with one noted cause of
// the same amount and uses that cause up. The pairing runs first; what is left over (a car owned,
// a flag set, a key unlocked) is checked next, and the sum against the balance last. The pending
// lists live until the next settle, while the entries, the sum and the records of what was paid
// last as long as the ledger. A write and the event that explains it must therefore be noted
// before the same settle.
constexpr std::int32_t kRewardCoins = 5000;
constexpr std::int32_t kCoinPickUp = 100;
constexpr std::string_view kOwnershipPrefix = "Car";

/// The car index of an ownership key ("Car12" gives 12), or -1 for any other key.
int ownership_index(std::string_view key) {
    // A bare "Car" names no car, and a leading zero is refused below, so "Car0" gives 0 but
    // "Car01" gives -1 and each index has one spelling.
    if (!key.starts_with(kOwnershipPrefix) || key.size() == kOwnershipPrefix.size()) return -1;
    const std::string_view digits = key.substr(kOwnershipPrefix.size());
    if (digits.size() > 1 && digits.front() == '0') return -1;
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The end check refuses trailing text such as "Car12x", and a number too large for an int
    // comes back as an error. A minus sign does parse, so callers test for an index of at least 0.
    return error == std::errc() && end == digits.data() + digits.size() ? index : -1;
}

std::int32_t as_int(const PreferenceValue& value) {
    // A value of another type counts as 0 instead of throwing.
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : 0;
}

std::string as_text(const PreferenceValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

/// Takes one element equal to `wanted` out of `from`; false when there is none.
template <class T, class U>
bool take(std::vector<T>& from, const U& wanted) {
    const auto found = std::find(from.begin(), from.end(), wanted);
    if (found == from.end()) return false;
    from.erase(found);
    return true;
}

}  // namespace

bool is_unlock_key(std::string_view key) {
    for (int n = progress::kFirstLevel; n <= progress::kLastLevel; ++n)
        if (key == progress::level_key(n)) return true;
    // Of a mission's stages, the third and the complete one count as unlocks; a write to another
    // stage key is not held against a finish.
    for (int n = progress::kFirstLevel; n <= progress::kLastMissionLevel; ++n)
        if (key == progress::stage_key(n, progress::MissionStage::kThird) ||
            key == progress::stage_key(n, progress::MissionStage::kComplete))
            return true;
    // Starts one past the first parking level, so a write of that level's own key needs no finish.
    for (int n = progress::kFirstParkingLevel + 1; n <= progress::kLastParkingLevel; ++n)
        if (key == progress::parking_key(n)) return true;
    return false;
}

// Keeps changes of state, not plain rewrites: a car already owned or a key already "On" adds no
// claim. Coin writes are kept even when the amount stays the same, because settle pairs them with
// finishes that score 0.
void SoakLedger::note_write(std::string_view key, const PreferenceValue& before,
                            const PreferenceValue& after) {
    if (key == progress::kCoinsKey) {
        changes_.push_back({as_int(before), as_int(after)});
    } else if (const int car = ownership_index(key); car >= 0) {
        if (as_int(before) != progress::kOwnedValue && as_int(after) == progress::kOwnedValue)
            cars_owned_.push_back(car);
    } else if (key == progress::kRatingRewardKey || key == progress::kSocialRewardKey) {
        // A flag going to 1 is a claim that needs a payment. One that was already 1 earns nothing
        // and serves settle for the wording of a failure.
        if (as_int(after) == 1) (as_int(before) == 1 ? flags_repeated_ : flags_set_).emplace_back(key);
    } else if (key == progress::kAllParkingBoughtKey) {
        if (as_text(before) != progress::kTextFlagSet && as_text(after) == progress::kTextFlagSet)
            all_parking_set_ = true;
    } else if (is_unlock_key(key)) {
        if (as_text(before) != progress::kUnlockValue && as_text(after) == progress::kUnlockValue)
            unlocked_.emplace_back(key);
    }
}

std::map<std::string, int> SoakLedger::counts() const {
    std::map<std::string, int> counts;
    for (const LedgerEntry& entry : entries_)
        ++counts[entry.cause];
    return counts;
}

std::string SoakLedger::settle(std::int32_t balance, std::uint64_t frame, const PriceOf& price_of) {
    std::string broken;
    // The single place that moves the sum, always together with its entry, so the two cannot drift
    // apart.
    const auto book = [&](std::string cause, std::int32_t change, std::string detail) {
        sum_ += change;
        entries_.push_back({std::move(cause), change, std::move(detail), frame});
    };
    for (const Change& change : changes_) {
        // Stops at the first broken rule; later changes of this settle stay unbooked.
        if (!broken.empty()) break;
        const std::int32_t amount = change.after - change.before;
        const std::string what =
            "the balance went from " + std::to_string(change.before) + " to " + std::to_string(change.after);
        if (amount == 0) {
            // A finish worth 0 is used up without an entry. The score -1 marks it as spent:
            // amounts compared with scores further down are positive. The finish stays in the list
            // because its unlock is still to be checked.
            const auto free = std::find_if(finishes_.begin(), finishes_.end(),
                                           [](const Finish& finish) { return finish.score == 0; });
            if (free != finishes_.end()) free->score = -1;
            continue;
        }
        if (amount < 0) {
            // The price is compared with the charge turned positive: 12000 to 7000 is -5000 and
            // fits a newly owned car priced 5000. A car the scene does not sell has no price and
            // never fits.
            const auto car = std::find_if(cars_owned_.begin(), cars_owned_.end(),
                                          [&](int index) { return price_of && price_of(index) == -amount; });
            if (car != cars_owned_.end()) {
                if (!cars_paid_.insert(*car).second) {
                    broken = what + ": car " + std::to_string(*car) + " was paid for a second time";
                    break;
                }
                // With 3000 coins and a price of 5000 the balance would fall to -2000.
                if (change.before < -amount) {
                    broken = what + ": car " + std::to_string(*car) + " was bought without the coins for it";
                    break;
                }
                // Booked before the erase, which invalidates the iterator the index is read from.
                book("car purchase", amount, "car " + std::to_string(*car));
                cars_owned_.erase(car);
                continue;
            }
            // The paid mark outlives the settle, so a second charge of this price ends in the
            // failure below even if the flag was set anew.
            if (amount == -progress::kAllParkingPrice && all_parking_set_ && !all_parking_paid_) {
                all_parking_set_ = false;
                all_parking_paid_ = true;
                book("every parking level", amount, "");
                continue;
            }
            broken = what +
                     ", a charge that pays for nothing bought (no car became owned at that price, "
                     "no parking levels bought)";
            break;
        }
        // One-time rewards go before videos, both being 5000: if a flag and a video arrive
        // together, the first payment settles the flag and the second the video.
        if (amount == kRewardCoins && !flags_set_.empty()) {
            const std::string flag = flags_set_.front();
            flags_set_.erase(flags_set_.begin());
            // The set lasts across settles, which catches a flag that was cleared and then set to
            // 1 again.
            if (!rewards_paid_.insert(flag).second) {
                broken = what + ": the one-time reward \"" + flag + "\" was paid a second time";
                break;
            }
            book(flag == progress::kRatingRewardKey ? "rating reward" : "social reward", amount, flag);
            continue;
        }
        // Tried before coins and videos, so a finish scoring 100 takes the first +100 and a coin
        // taken in the same frame explains the next.
        const auto finish = std::find_if(finishes_.begin(), finishes_.end(),
                                         [&](const Finish& f) { return f.score == amount; });
        if (finish != finishes_.end()) {
            book("finish pay", amount, finish->unlocks);
            finish->score = -1;
            continue;
        }
        if (amount == kCoinPickUp && coins_taken_ > 0) {
            --coins_taken_;
            book("coin pick-up", amount, "");
            continue;
        }
        if (amount == kRewardCoins && videos_ > 0) {
            --videos_;
            book("rewarded video", amount, "");
            continue;
        }
        if (amount == kRewardCoins && !flags_repeated_.empty())
            broken = what + ": the one-time reward \"" + flags_repeated_.front() +
                     "\" was paid again after it had been paid";
        else
            broken = what +
                     ", a payment nothing earned (no coin taken, finish reached, reward or video "
                     "of that amount)";
    }
    // A car with price 0 needs no charge to match, so it is booked here with 0 coins; otherwise it
    // would be reported below as unpaid. A car without a price stays in the list and is reported.
    std::erase_if(cars_owned_, [&](int car) {
        if (!broken.empty() || !price_of || price_of(car) != 0) return false;
        cars_paid_.insert(car);
        book("car purchase", 0, "car " + std::to_string(car));
        return true;
    });
    if (broken.empty()) broken = fail_unpaid_claims();
    if (broken.empty()) {
        for (const std::string& key : unlocked_) {
            // Spent finishes still count here, since pay and unlock are separate claims. Clearing
            // the name lets one finish explain one key.
            const auto finish = std::find_if(finishes_.begin(), finishes_.end(),
                                             [&](const Finish& f) { return f.unlocks == key; });
            if (finish == finishes_.end()) {
                broken = "\"" + key + "\" became \"On\" without a finish that unlocks it";
                break;
            }
            finish->unlocks.clear();
        }
    }
    // Catches a balance that moved without its write being noted.
    if (broken.empty() && sum_ != balance)
        broken = "the balance " + std::to_string(balance) + " is not the sum of the ledger " +
                 std::to_string(sum_);
    // Cleared after a failure too, so no cause can pay for a change in a later frame. Coins,
    // videos and finishes left unpaid are dropped without a failure.
    changes_.clear();
    cars_owned_.clear();
    flags_set_.clear();
    flags_repeated_.clear();
    all_parking_set_ = false;
    unlocked_.clear();
    finishes_.clear();
    videos_ = 0;
    coins_taken_ = 0;
    return broken;
}

std::string SoakLedger::fail_unpaid_claims() {
    // Must run after the changes are matched, because a matched claim has been removed by then and
    // whatever remains was not paid for.
    if (!cars_owned_.empty())
        return "car " + std::to_string(cars_owned_.front()) + " became owned without its price being paid";
    if (all_parking_set_) return "every parking level was unlocked (\"lockAll\") without the 100000 coins";
    if (!flags_set_.empty())
        return "the one-time reward \"" + flags_set_.front() + "\" was marked paid without paying";
    return "";
}

}  // namespace hw

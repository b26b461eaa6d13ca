/*
 * Keeps game progress as text and integer entries in a PreferenceStore passed in by the caller.
 * The key builders turn a number into a key, or into an empty string when it is out of range; the
 * unlock and ownership accessors take that empty string as "not set" on reading and skip the
 * write. Purchases go through try_spend first and record what was bought only once the coins are
 * gone.
 */
#include "progress/progress_keys.h"

#include <algorithm>
#include <limits>

namespace hw::progress {
namespace {

bool in_range(int n, int first, int last) {
    return n >= first && n <= last;
}

}  // namespace

std::string ownership_key(int index) {
    if (index < 0) return {};
    return "Car" + std::to_string(index);
}

std::string level_key(int n) {
    if (!in_range(n, kFirstLevel, kLastLevel)) return {};
    return "Level" + std::to_string(n);
}

std::string stage_key(int n, MissionStage stage) {
    if (!in_range(n, kFirstLevel, kLastMissionLevel)) return {};
    return "Level" + std::to_string(n) + (stage == MissionStage::kThird ? "l2" : "l3");
}

std::string parking_key(int n) {
    // The range starts at 2, so parking_key(1) is empty and level 1 has to be handled by the
    // caller.
    if (!in_range(n, kFirstParkingLevel + 1, kLastParkingLevel)) return {};
    return "levelparking" + std::to_string(n);
}

bool is_unlocked(const PreferenceStore& store, std::string_view key) {
    return !key.empty() && store.get_string(key) == kUnlockValue;
}

void unlock(PreferenceStore& store, std::string_view key) {
    if (!key.empty()) store.set_string(key, kUnlockValue);
}

bool is_parking_open(const PreferenceStore& store, int n) {
    // Answered before the lookup, because level 1 has an empty key and is_unlocked would report it
    // as locked.
    if (n == kFirstParkingLevel) return true;
    return is_unlocked(store, parking_key(n));
}

std::int32_t coins(const PreferenceStore& store) {
    return store.get_int(kCoinsKey);
}

std::int32_t add_coins(PreferenceStore& store, std::int32_t delta) {
    // Summed in 64 bits and clamped: a balance pushed past the 32-bit range would be signed
    // overflow, which is undefined behaviour, so it stops at the limit instead.
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t sum = static_cast<std::int64_t>(coins(store)) + delta;
    // Clamped before narrowing: a balance of 2147483647 plus 1 gives 2147483648 in 64 bits and is
    // stored as 2147483647.
    const auto balance = static_cast<std::int32_t>(std::clamp(sum, kMin, kMax));
    store.set_int(kCoinsKey, balance);
    return balance;
}

bool try_spend(PreferenceStore& store, std::int32_t price) {
    // A negative price would pass the balance test below, and subtracting it would add coins.
    if (price < 0) return false;
    const std::int32_t balance = coins(store);
    if (balance < price) return false;
    // Here 0 <= price <= balance, so the result lies between 0 and balance and cannot overflow.
    store.set_int(kCoinsKey, balance - price);
    return true;
}

bool is_owned(const PreferenceStore& store, int index) {
    const std::string key = ownership_key(index);
    return !key.empty() && store.get_int(key) == kOwnedValue;
}

void mark_owned(PreferenceStore& store, int index) {
    const std::string key = ownership_key(index);
    if (!key.empty()) store.set_int(key, kOwnedValue);
}

bool try_buy_car(PreferenceStore& store, int index, std::int32_t price) {
    // The index is tested before spending, since mark_owned ignores a negative one and the coins
    // would be taken for nothing.
    if (index < 0 || !try_spend(store, price)) return false;
    mark_owned(store, index);
    return true;
}

std::int32_t selected_car(const PreferenceStore& store) {
    return store.get_int(kSelectedCarKey);
}

void select_car(PreferenceStore& store, std::int32_t index) {
    store.set_int(kSelectedCarKey, index);
}

int parking_choice(const PreferenceStore& store) {
    const std::string text = store.get_string(kParkingChoiceKey);
    for (int n = kFirstParkingLevel; n <= kLastParkingLevel; ++n) {
        // Compares whole texts instead of parsing, so "7" gives 7 while "07", "11" and an empty
        // text give 0.
        if (text == std::to_string(n)) return n;
    }
    return 0;
}

void choose_parking(PreferenceStore& store, int n) {
    if (in_range(n, kFirstParkingLevel, kLastParkingLevel))
        store.set_string(kParkingChoiceKey, std::to_string(n));
}

bool try_buy_all_parking(PreferenceStore& store) {
    if (!try_spend(store, kAllParkingPrice)) return false;
    set_text_flag(store, kAllParkingBoughtKey);
    return true;
}

bool int_flag(const PreferenceStore& store, std::string_view key) {
    return store.get_int(key) == 1;
}

void set_int_flag(PreferenceStore& store, std::string_view key, bool on) {
    store.set_int(key, on ? 1 : 0);
}

bool text_flag(const PreferenceStore& store, std::string_view key) {
    return store.get_string(key) == kTextFlagSet;
}

void set_text_flag(PreferenceStore& store, std::string_view key) {
    store.set_string(key, kTextFlagSet);
}

}  // namespace hw::progress

#pragma once
// The catalogue of the keys the game keeps its progress under, with small accessors so that no script
// spells a key or a key family by hand.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/preference_store.h"

namespace hw::progress {

/// Integer: the coin balance.
inline constexpr std::string_view kCoinsKey = "AllScore";
/// Integer: index of the selected car in the garage's car list.
inline constexpr std::string_view kSelectedCarKey = "CarID";
/// Integer flag: the store-rating reward has been paid.
inline constexpr std::string_view kRatingRewardKey = "starbazar";
/// Integer flag: the social page reward has been paid.
inline constexpr std::string_view kSocialRewardKey = "instagram";
/// Integer: set to 0 when the garage items scene starts; nothing reads it.
inline constexpr std::string_view kNosKey = "nos";
/// Text flag: every parking level has been bought with coins.
inline constexpr std::string_view kAllParkingBoughtKey = "lockAll";
/// Text "1" to "10": the parking level chosen to play next.
inline constexpr std::string_view kParkingChoiceKey = "parking";
/// Text flag: the one-time notice has been dismissed.
inline constexpr std::string_view kNoticeDismissedKey = "not1";
/// Integer flag: the player is wanted (the pursuit display is on).
inline constexpr std::string_view kWantedKey = "mojremcar";
/// Integer flag: the camera timer skips its intro the next time its scene starts.
inline constexpr std::string_view kSkipCameraIntroKey = "scenchang";
/// Integer flag: hides one scene object; no script writes it.
inline constexpr std::string_view kHiddenObjectKey = "car1";

/// Text stored under a level, stage or parking key once it is unlocked (compared exactly).
inline constexpr std::string_view kUnlockValue = "On";
/// Integer stored under a car's ownership key once the car is owned.
inline constexpr std::int32_t kOwnedValue = 3;
/// Text stored under a text flag once it is set.
inline constexpr std::string_view kTextFlagSet = "1";
/// Coins charged for buying every parking level at once.
inline constexpr std::int32_t kAllParkingPrice = 100000;

/// Number of the first level (missions and unlockable levels both start here).
inline constexpr int kFirstLevel = 1;
/// Number of the last mission, the last level with stage keys.
inline constexpr int kLastMissionLevel = 10;
/// Number of the last unlockable level.
inline constexpr int kLastLevel = 20;
/// Number of the first parking level, which is always open and has no key.
inline constexpr int kFirstParkingLevel = 1;
/// Number of the last parking level.
inline constexpr int kLastParkingLevel = 10;

/// The mission stages that have their own key beyond the level key.
enum class MissionStage {
    kThird,     ///< the mission has reached its stage 3 ("Level<n>l2")
    kComplete,  ///< the mission is complete ("Level<n>l3")
};

// Key builders. Each returns "" for an argument outside its family: "" is never a catalogue key,
// `is_unlocked` reads it as not set and `unlock` ignores it, so a bad number from scene data is harmless.

/// Ownership key of the car at `index` ("Car0", "Car12"); "" for a negative index.
std::string ownership_key(int index);
/// Unlock key of level `n` ("Level1" .. "Level20"); "" outside 1..20.
std::string level_key(int n);
/// Stage key of mission `n` ("Level<n>l2" or "Level<n>l3"); "" outside 1..10.
std::string stage_key(int n, MissionStage stage);
/// Unlock key of parking level `n` ("levelparking2" .. "levelparking10"); "" outside 2..10 (level 1 has
/// none).
std::string parking_key(int n);

/// True when `key` holds exactly the text "On"; false for an empty key.
bool is_unlocked(const PreferenceStore& store, std::string_view key);
/// Stores "On" under `key`; does nothing for an empty key.
void unlock(PreferenceStore& store, std::string_view key);
/// True when parking level `n` may be played: level 1 always, 2..10 once unlocked, any other number never.
bool is_parking_open(const PreferenceStore& store, int n);

/// The coin balance (0 on a fresh installation).
std::int32_t coins(const PreferenceStore& store);
/// Adds `delta` (negative to take away) to the balance in one read-modify-write and returns the new
/// balance. The sum saturates at the 32-bit limits instead of overflowing, which would be undefined.
std::int32_t add_coins(PreferenceStore& store, std::int32_t delta);
/// Charges `price` and returns true when the balance is at least `price`; otherwise (or for a negative
/// price) changes nothing and returns false.
bool try_spend(PreferenceStore& store, std::int32_t price);

/// True when the car at `index` is owned (its key holds 3); false for a negative index.
bool is_owned(const PreferenceStore& store, int index);
/// Marks the car at `index` as owned; does nothing for a negative index.
void mark_owned(PreferenceStore& store, int index);
/// Charges `price` and marks the car at `index` owned when the balance allows it; otherwise, or for a
/// negative index, changes nothing and returns false.
bool try_buy_car(PreferenceStore& store, int index, std::int32_t price);

/// The stored index of the selected car, as stored (0 on a fresh installation); callers check it
/// against their own list.
std::int32_t selected_car(const PreferenceStore& store);
/// Stores `index` as the selected car, owned or not.
void select_car(PreferenceStore& store, std::int32_t index);

/// The parking level chosen to play next (1..10), or 0 when none is chosen or the stored text is not one.
int parking_choice(const PreferenceStore& store);
/// Stores parking level `n` (1..10) as the one to play next; does nothing for another number.
void choose_parking(PreferenceStore& store, int n);
/// Charges the all-parking price and sets the all-parking flag when the balance allows it; otherwise
/// changes nothing and returns false.
bool try_buy_all_parking(PreferenceStore& store);

/// True when the integer flag under `key` holds 1.
bool int_flag(const PreferenceStore& store, std::string_view key);
/// Stores 1 (on) or 0 (off) under the integer flag `key`.
void set_int_flag(PreferenceStore& store, std::string_view key, bool on);
/// True when the text flag under `key` holds exactly "1".
bool text_flag(const PreferenceStore& store, std::string_view key);
/// Sets the text flag `key` to "1" (text flags are never cleared).
void set_text_flag(PreferenceStore& store, std::string_view key);

}  // namespace hw::progress

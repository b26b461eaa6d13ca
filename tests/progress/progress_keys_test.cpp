// The progress key catalogue: key spelling, unlock comparison, coin arithmetic and purchases.

#include "progress/progress_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"

namespace hw::progress {
namespace {

// Drives the catalogue's functions against in-memory stores and checks both what they return and
// what they leave behind. Key builders turn a number into a key, or into an empty string when it
// is outside the family, and the readers and writers must treat that empty key as nothing to do.
// Many checks use literal key names instead of the constants, so a changed spelling fails here
// rather than leaving stored values unread. Nearly all tests build a fresh store for each case, so
// no balance or flag carries over.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Each family has its own range: cars start at 0 with no upper limit short of the integer maximum,
// levels run 1 to 20, stages 1 to 10 and parking 2 to 10. The rows sit on both sides of these
// limits. A stage key is the level key with a suffix, so Level10 and the third stage give
// Level10l2.
TEST(ProgressKeys, FamiliesAreSpelledExactlyAndRejectNumbersOutsideThem) {
    struct Case {
        std::string built;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {ownership_key(0), "Car0"},
        {ownership_key(12), "Car12"},
        {ownership_key(100), "Car100"},
        {ownership_key(kMax), "Car2147483647"},
        {ownership_key(-1), ""},
        {level_key(1), "Level1"},
        {level_key(10), "Level10"},
        {level_key(20), "Level20"},
        {level_key(0), ""},
        {level_key(21), ""},
        {level_key(-1), ""},
        {stage_key(1, MissionStage::kThird), "Level1l2"},
        {stage_key(10, MissionStage::kThird), "Level10l2"},
        {stage_key(1, MissionStage::kComplete), "Level1l3"},
        {stage_key(10, MissionStage::kComplete), "Level10l3"},
        {stage_key(11, MissionStage::kComplete), ""},
        {stage_key(0, MissionStage::kThird), ""},
        {parking_key(2), "levelparking2"},
        {parking_key(10), "levelparking10"},
        {parking_key(1), ""},
        {parking_key(11), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// The stored text is compared whole, without trimming or ignoring case. A value of another type
// under the key counts as locked, and unlock must replace it rather than leave it in place.
TEST(ProgressKeys, UnlockNeedsExactlyOn) {
    struct Case {
        std::string stored;
        bool unlocked;
    };
    const std::vector<Case> cases = {
        {"On", true}, {"on", false}, {"ON", false}, {"On ", false}, {" On", false}, {"1", false}, {"", false},
    };
    for (const auto& c : cases) {
        MemoryPreferenceStore store;
        store.set_string("Level4", c.stored);
        EXPECT_EQ(is_unlocked(store, level_key(4)), c.unlocked) << '"' << c.stored << '"';
    }
    MemoryPreferenceStore store;
    store.set_int("Level4", 1);
    EXPECT_FALSE(is_unlocked(store, "Level4")) << "an integer under an unlock key is not the unlock text";
    unlock(store, "Level4");
    EXPECT_TRUE(is_unlocked(store, "Level4"));
}

TEST(ProgressKeys, OutOfRangeLevelNeitherReadsUnlockedNorWritesAKey) {
    MemoryPreferenceStore store;
    // Text stored under the empty key would pass for an unlock if the reader simply looked it up,
    // so is_unlocked has to reject that key itself.
    store.set_string("", "On");
    EXPECT_FALSE(is_unlocked(store, level_key(0)));
    // A second, empty store is needed here because the first already holds an entry. The check is
    // on all entries, so a write under any key at all would show.
    MemoryPreferenceStore untouched;
    unlock(untouched, level_key(21));
    mark_owned(untouched, -1);
    choose_parking(untouched, 11);
    EXPECT_TRUE(untouched.entries().empty());
}

// The store is const, so the readers must work without writing defaults into it. Everything starts
// locked, unset or zero except the first parking level.
TEST(ProgressKeys, FreshInstallationDefaults) {
    const MemoryPreferenceStore store;
    EXPECT_EQ(coins(store), 0);
    EXPECT_EQ(selected_car(store), 0);
    EXPECT_FALSE(is_owned(store, 0));
    for (int n = kFirstLevel; n <= kLastLevel; ++n)
        EXPECT_FALSE(is_unlocked(store, level_key(n))) << n;
    for (int n = kFirstLevel; n <= kLastMissionLevel; ++n) {
        EXPECT_FALSE(is_unlocked(store, stage_key(n, MissionStage::kThird))) << n;
        EXPECT_FALSE(is_unlocked(store, stage_key(n, MissionStage::kComplete))) << n;
    }
    // Parking level 1 is open by rule, as parking_key(1) has no key that could hold an unlock.
    EXPECT_TRUE(is_parking_open(store, 1));
    for (int n = 2; n <= kLastParkingLevel; ++n)
        EXPECT_FALSE(is_parking_open(store, n)) << n;
    EXPECT_EQ(parking_choice(store), 0);
    EXPECT_FALSE(text_flag(store, kAllParkingBoughtKey));
    EXPECT_FALSE(text_flag(store, kNoticeDismissedKey));
    EXPECT_FALSE(int_flag(store, kRatingRewardKey));
    EXPECT_FALSE(int_flag(store, kSocialRewardKey));
    EXPECT_FALSE(int_flag(store, kWantedKey));
    EXPECT_FALSE(int_flag(store, kSkipCameraIntroKey));
}

// Each level looks only at its own key: opening 3 does not open 2. Numbers outside 1 to 10 are
// closed, even though they have no key to read.
TEST(ProgressKeys, ParkingLevelsOpenOneByOne) {
    MemoryPreferenceStore store;
    unlock(store, parking_key(3));
    EXPECT_TRUE(is_parking_open(store, 1));
    EXPECT_FALSE(is_parking_open(store, 2));
    EXPECT_TRUE(is_parking_open(store, 3));
    EXPECT_EQ(store.get_string("levelparking3"), "On");
    EXPECT_FALSE(is_parking_open(store, 0));
    EXPECT_FALSE(is_parking_open(store, 11));
}

// A refusal must leave the balance and the ownership untouched, so both are checked in each row. A
// negative price would otherwise add coins, 100 − (−50) = 150, and a negative car has no key, so
// charging first would take coins with nothing to show for them.
TEST(ProgressKeys, CarPurchaseChargesOnlyWhenTheBalanceCoversThePrice) {
    struct Case {
        const char* name;
        std::int32_t balance;
        int car;
        std::int32_t price;
        bool bought;
        std::int32_t balance_after;
    };
    const std::vector<Case> cases = {
        {"exact balance", 2500, 4, 2500, true, 0},
        {"one coin short", 2499, 4, 2500, false, 2499},
        {"plenty", 10000, 0, 2500, true, 7500},
        {"free car on an empty balance", 0, 1, 0, true, 0},
        {"negative balance never buys", -10, 1, 0, false, -10},
        {"negative price is refused", 100, 1, -50, false, 100},
        {"negative car index is refused", 10000, -1, 10, false, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferenceStore store;
        store.set_int(kCoinsKey, c.balance);
        EXPECT_EQ(try_buy_car(store, c.car, c.price), c.bought);
        EXPECT_EQ(coins(store), c.balance_after);
        EXPECT_EQ(is_owned(store, c.car), c.bought);
        // Reads the raw value too, so a purchase must store exactly kOwnedValue and a refusal must
        // store nothing.
        EXPECT_EQ(store.get_int(ownership_key(c.car)), c.bought ? kOwnedValue : 0);
    }
}

// The price is 100000, and the rows sit one coin below it, exactly on it and well above, where
// 150000 remains. The purchase is recorded as the text "1", not as a number.
TEST(ProgressKeys, AllParkingPurchaseNeedsTheFullPrice) {
    struct Case {
        std::int32_t balance;
        bool bought;
        std::int32_t balance_after;
    };
    for (const auto& c :
         std::vector<Case>{{99999, false, 99999}, {100000, true, 0}, {250000, true, 150000}}) {
        SCOPED_TRACE(c.balance);
        MemoryPreferenceStore store;
        store.set_int("AllScore", c.balance);
        EXPECT_EQ(try_buy_all_parking(store), c.bought);
        EXPECT_EQ(store.get_int("AllScore"), c.balance_after);
        EXPECT_EQ(store.get_string("lockAll"), c.bought ? "1" : "");
    }
}

// Signed overflow is undefined in C++, so the sum must be formed in a wider type or checked
// beforehand. kMax − 5 + 10 stops at kMax, while kMax + kMin fits and gives −1. Negative balances
// are allowed: 100 − 250 is −150.
TEST(ProgressKeys, AddCoinsSaturatesAtTheIntegerLimits) {
    struct Case {
        std::int32_t start;
        std::int32_t delta;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {0, 100, 100},         {100, -250, -150},  {kMax - 5, 10, kMax}, {kMax, kMax, kMax},
        {kMin + 5, -10, kMin}, {kMin, kMin, kMin}, {kMax, kMin, -1},
    };
    for (const auto& c : cases) {
        MemoryPreferenceStore store;
        store.set_int("AllScore", c.start);
        // The returned value must be the balance after saturation, the same one that is stored.
        EXPECT_EQ(add_coins(store, c.delta), c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(store.get_int("AllScore"), c.expected) << c.start << " + " << c.delta;
    }
}

// The text must match a level number exactly. A lenient parser such as atoi would read "01", " 3"
// and "3a" as 1, 3 and 3, but here they all mean no choice, which is 0.
TEST(ProgressKeys, ParkingChoiceReadsOnlyTheTenLevelNumbers) {
    struct Case {
        std::string stored;
        int choice;
    };
    const std::vector<Case> cases = {
        {"1", 1}, {"10", 10}, {"7", 7}, {"0", 0}, {"11", 0}, {"01", 0}, {" 3", 0}, {"3a", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        MemoryPreferenceStore store;
        store.set_string("parking", c.stored);
        EXPECT_EQ(parking_choice(store), c.choice) << '"' << c.stored << '"';
    }
    MemoryPreferenceStore store;
    choose_parking(store, 10);
    EXPECT_EQ(store.get_string("parking"), "10");
    // An invalid choice is ignored, so 0 cannot be used to clear an earlier one.
    choose_parking(store, 0);
    EXPECT_EQ(parking_choice(store), 10);
}

// Numeric and text flags are not interchangeable: the first count only the integer 1 as set, the
// second only the text "1". Ownership has a value of its own, 3, so neither 2 nor the mere
// presence of a car key is enough.
TEST(ProgressKeys, SelectionAndFlagsUseTheirCatalogueTypes) {
    MemoryPreferenceStore store;
    select_car(store, 5);
    EXPECT_EQ(store.get_int("CarID"), 5);
    EXPECT_FALSE(is_owned(store, 5)) << "selecting a car does not own it";

    set_int_flag(store, kWantedKey, true);
    EXPECT_EQ(store.get_int("mojremcar"), 1);
    set_int_flag(store, kWantedKey, false);
    EXPECT_EQ(store.get_int("mojremcar"), 0);
    store.set_int("starbazar", 2);
    EXPECT_FALSE(int_flag(store, kRatingRewardKey)) << "only 1 means paid";

    set_text_flag(store, kNoticeDismissedKey);
    EXPECT_EQ(store.get_string("not1"), "1");
    store.set_string("lockAll", "true");
    EXPECT_FALSE(text_flag(store, kAllParkingBoughtKey));

    store.set_int("Car2", 2);
    EXPECT_FALSE(is_owned(store, 2)) << "only 3 means owned";
    mark_owned(store, 2);
    EXPECT_TRUE(is_owned(store, 2));
}

}  // namespace
}  // namespace hw::progress

// Listing the engine's stores for tooling: every key with its type and value, in key order, and
// the text form of keys and values used by listings and traces.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_listing.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "preference_store_test_support.h"

namespace hw {
namespace {

/// Writes the same mixed set of keys into any store, out of key order and with one key
/// rewritten with the other type.
void fill(PreferenceStore& store) {
    // Level2 is written before Level10 and Car3 changes from integer to string, so a listing in
    // insertion order, or one that keeps both types of a key, would not match kFilled.
    store.set_string("Level2", "On");
    store.set_int("AllScore", 1500);
    store.set_int("Car3", 3);
    store.set_string("Level10", "On");
    store.set_string("lockAll", "1");
    store.set_string("Car3", "three");
    store.set_int("CarID", 0);
}

// Byte order puts Car3 before CarID because '3' sorts below 'I', Level10 before Level2 because '1'
// sorts below '2', and lockAll last because capitals come before small letters.
const std::vector<PreferenceEntry> kFilled = {
    {"AllScore", 1500},
    {"Car3", std::string("three")},
    {"CarID", 0},
    {"Level10", std::string("On")},
    {"Level2", std::string("On")},
    {"lockAll", std::string("1")},
};

/// A store that is not one of the engine's: listing must refuse it rather than guess.
class ForeignStore final : public PreferenceStore {
public:
    // These four overrides are enough to create the class, so a further pure virtual function in
    // PreferenceStore would stop this test from compiling.
    std::int32_t get_int(std::string_view) const override { return 0; }
    void set_int(std::string_view, std::int32_t) override {}
    std::string get_string(std::string_view) const override { return {}; }
    void set_string(std::string_view, std::string_view) override {}
};

TEST(PreferenceStoreList, MemoryStoreListsTypedEntriesInByteOrder) {
    MemoryPreferenceStore store;
    fill(store);
    auto listed = list_preferences(store);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(*listed, kFilled);
}

TEST(PreferenceStoreList, SqliteStoreListsTheSameBeforeAndAfterReopening) {
    test::ScratchDir dir;
    test::CapturedLog log;
    const auto path = dir / "progress.db";
    {
        auto opened = SqlitePreferenceStore::open(path, log.log);
        ASSERT_TRUE(opened.store) << opened.error;
        fill(*opened.store);
        // Compared once from the open store and again below after a reopen, so both the live view
        // and the saved rows must give the same types and order.
        EXPECT_EQ(list_preferences(*opened.store), kFilled);
    }
    auto reopened = SqlitePreferenceStore::open(path, log.log);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(list_preferences(*reopened.store), kFilled);
    EXPECT_TRUE(log.lines().empty());
}

TEST(PreferenceStoreList, OrderIsByUnsignedBytes) {
    MemoryPreferenceStore store;
    // The accented key begins with byte 0xc3, which is 195 unsigned but -61 as a signed char; a
    // signed comparison would move it to the front. The empty key sorts before everything.
    for (const char* key : {"b", "\xc3\xa9t\xc3\xa9", "B", "a", "", "a b"})
        store.set_int(key, 1);
    const auto listed = list_preferences(store);
    ASSERT_TRUE(listed.has_value());
    std::vector<std::string> keys;
    for (const PreferenceEntry& entry : *listed)
        keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "a b", "b", "\xc3\xa9t\xc3\xa9"}));
}

TEST(PreferenceStoreList, ForeignStoresAreNotListed) {
    ForeignStore store;
    // No value at all is expected, which a caller can tell apart from the empty list of an empty
    // store.
    EXPECT_FALSE(list_preferences(store).has_value());
}

TEST(PreferenceStoreList, TextFormOfEntries) {
    struct Case {
        PreferenceEntry entry;
        std::string line;
    };
    // Strings are always quoted, while keys are quoted only when empty or holding a space, '=', a
    // quote or a control character. The smallest integer is written as a subtraction because
    // 2147483648 does not fit an int. The literal is split after \x01 because the hex escape would
    // otherwise take in the following 'e'.
    const std::vector<Case> cases = {
        {{"AllScore", 1500}, "AllScore = 1500"},
        {{"AllScore", -2147483647 - 1}, "AllScore = -2147483648"},
        {{"Level1", std::string("On")}, "Level1 = \"On\""},
        {{"parking", std::string("")}, "parking = \"\""},
        {{"quote", std::string("say \"hi\" \\ bye")}, "quote = \"say \\\"hi\\\" \\\\ bye\""},
        {{"lines", std::string("a\nb\tc\rd\x01"
                               "e\x7f")},
         "lines = \"a\\nb\\tc\\rd\\u0001e\\u007f\""},
        {{"utf8", std::string("\xc3\xa9")}, "utf8 = \"\xc3\xa9\""},
        {{"Parking 1", 1}, "\"Parking 1\" = 1"},
        {{"", 1}, "\"\" = 1"},
        {{"a=b", 1}, "\"a=b\" = 1"},
        {{"say\"", 1}, "\"say\\\"\" = 1"},
        {{"tab\there", 1}, "\"tab\\there\" = 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_preference_entry(c.entry), c.line);
}

}  // namespace
}  // namespace hw

// The tracing store wrapper: it forwards everything and reports each write only after the store
// it wraps has taken it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/preference_listing.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/tracing_preference_store.h"
#include "preference_store_test_support.h"

namespace hw {
namespace {

/// A wrapped memory store whose observer writes down each report as `key = value`.
struct Traced {
    // The observer captures `this`, so a Traced must stay where it was built. `reports` is
    // declared before `store` and so exists for as long as the observer can be called.
    Traced()
        : store(std::make_unique<MemoryPreferenceStore>(),
                [this](std::string_view key, const PreferenceValue& value) {
                    reports.push_back(format_preference_entry({std::string(key), value}));
                }) {}
    std::vector<std::string> reports;
    TracingPreferenceStore store;
};

// Writing 1500 twice must give two reports: repeats are not merged.
TEST(TraceStore, ForwardsReadsAndWritesAndReportsEveryWriteInOrder) {
    Traced t;
    t.store.set_int("AllScore", 1500);
    t.store.set_int("AllScore", 1500);
    t.store.set_string("Level1", "On");
    t.store.set_string("parking", "");
    t.store.set_int("Level1", -7);

    EXPECT_EQ(t.reports, (std::vector<std::string>{"AllScore = 1500", "AllScore = 1500", "Level1 = \"On\"",
                                                   "parking = \"\"", "Level1 = -7"}));
    EXPECT_EQ(t.store.get_int("AllScore"), 1500);
    EXPECT_EQ(t.store.get_int("Level1"), -7);
    EXPECT_EQ(t.store.get_string("Level1"), "") << "a key written as an integer reads as absent text";
    EXPECT_EQ(t.store.inner().get_int("Level1"), -7) << "the wrapped store holds the writes itself";
    auto listed = list_preferences(t.store);
    ASSERT_TRUE(listed.has_value()) << "a wrapper lists what it wraps";
    // Five writes touched three different keys, and the listing holds one entry per key.
    EXPECT_EQ(listed->size(), 3u);
}

TEST(TraceStore, ReadsAreNotReported) {
    Traced t;
    (void)t.store.get_int("AllScore");
    (void)t.store.get_string("Level1");
    EXPECT_TRUE(t.reports.empty());
}

// The observer opens the file a second time from inside the write call. That connection can only
// see committed rows, so finding the new value proves the commit came before the report.
TEST(TraceStore, ObserverSeesTheWriteAlreadyCommittedToTheFile) {
    test::ScratchDir dir;
    test::CapturedLog log;
    const auto path = dir / "progress.db";
    auto opened = SqlitePreferenceStore::open(path, log.log);
    ASSERT_TRUE(opened.store) << opened.error;

    std::vector<std::string> seen_by_another_connection;
    TracingPreferenceStore store(std::move(opened.store), [&](std::string_view key, const PreferenceValue&) {
        // A separate log keeps the second store's lines out of `log`, which must be empty at the
        // end.
        test::CapturedLog other_log;
        auto other = SqlitePreferenceStore::open(path, other_log.log);
        if (!other.store) {
            // Recorded as an entry so that a failed open shows up in the final comparison.
            seen_by_another_connection.push_back("cannot open: " + other.error);
            return;
        }
        for (const PreferenceEntry& entry : other.store->entries())
            if (entry.key == key) seen_by_another_connection.push_back(format_preference_entry(entry));
    });
    store.set_int("AllScore", 100);
    store.set_string("Level1", "On");
    store.set_int("AllScore", 5100);

    EXPECT_EQ(seen_by_another_connection,
              (std::vector<std::string>{"AllScore = 100", "Level1 = \"On\"", "AllScore = 5100"}));
    EXPECT_TRUE(log.lines().empty());
}

// The exception passes through set_string to the caller, yet the value can be read back, because
// the wrapped store took it before the observer ran.
TEST(TraceStore, ThrowingObserverLeavesTheWriteDone) {
    TracingPreferenceStore store(
        std::make_unique<MemoryPreferenceStore>(),
        [](std::string_view, const PreferenceValue&) { throw std::runtime_error("sink"); });
    EXPECT_THROW(store.set_string("not1", "1"), std::runtime_error);
    EXPECT_EQ(store.get_string("not1"), "1");
}

// Calling an empty std::function throws std::bad_function_call, so this write succeeds only if the
// wrapper skips a missing observer. Reading 2 back shows that values are kept even when no inner
// store is given.
TEST(TraceStore, NullInnerAndEmptyObserverStillMakeAWorkingStore) {
    TracingPreferenceStore store(nullptr, {});
    store.set_int("CarID", 2);
    EXPECT_EQ(store.get_int("CarID"), 2);
}

}  // namespace
}  // namespace hw

// Typed reads, defaults and persistence, run alike against the memory and the SQLite stores.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "preference_store_test_support.h"

namespace hw {
namespace {

using test::CapturedLog;
using test::ScratchDir;

// Runs one set of expectations about typed reads, overwrites and persistence against a memory
// store, an SQLite store and an SQLite store that is closed and reopened partway. Each
// parameterised test builds a StoreUnderTest from its Backend and a path in the fixture's scratch
// folder, writes through the PreferenceStore interface, calls restart and reads back. Tests call
// restart without looking at the backend, because it decides itself whether to act. The last two
// tests take no parameter: they write through an SQLite store and then inspect its file over a
// separate sqlite3 connection.
enum class Backend { kMemory, kSqlite, kSqliteReopened };

// Supplies the last part of each generated test name, so every result must be unique and hold only
// characters GoogleTest accepts there, such as letters and digits.
std::string backend_name(const testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
        case Backend::kMemory:
            return "Memory";
        case Backend::kSqlite:
            return "Sqlite";
        case Backend::kSqliteReopened:
            return "SqliteReopened";
    }
    return "Unknown";
}

/// Shows the backend by its name in test listings.
void PrintTo(Backend backend, std::ostream* out) {
    *out << backend_name(testing::TestParamInfo<Backend>(backend, 0));
}

/// A store of the backend under test; `reopen` simulates a restart for the reopened SQLite case.
class StoreUnderTest {
public:
    // The memory backend ignores `file`. The SQLite path can use file_ and log_ in open_sqlite
    // because members are constructed before this body runs.
    StoreUnderTest(Backend backend, std::filesystem::path file) : backend_(backend), file_(std::move(file)) {
        if (backend_ == Backend::kMemory) {
            store_ = std::make_unique<MemoryPreferenceStore>();
        } else {
            open_sqlite();
        }
    }
    PreferenceStore& store() { return *store_; }
    /// Closes and reopens the file for the reopened backend; does nothing for the others.
    void restart() {
        if (backend_ != Backend::kSqliteReopened) return;
        // The old store is destroyed before the file is opened again, so the new one can only know
        // what reached the file, and two stores never hold it at once.
        store_.reset();
        open_sqlite();
    }
    const CapturedLog& log() const { return log_; }

private:
    void open_sqlite() {
        auto opened = SqlitePreferenceStore::open(file_, log_.log);
        // ADD_FAILURE marks the test failed but does not leave the function, so the lines below
        // still run with a null store.
        if (!opened.store) ADD_FAILURE() << "cannot open " << file_ << ": " << opened.error;
        store_ = std::move(opened.store);
        if (!store_) store_ = std::make_unique<MemoryPreferenceStore>();
    }

    Backend backend_;
    std::filesystem::path file_;
    // Declared before store_ so that it is destroyed after it: the log handed to open outlives the
    // store.
    CapturedLog log_;
    std::unique_ptr<PreferenceStore> store_;
};

class PreferenceStoreTyped : public testing::TestWithParam<Backend> {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty folder. Stores
    // are locals of the test body and are gone before the folder is removed.
    ScratchDir dir_;
};

// One write of a case. The alternative held by `value` decides between set_int and set_string.
struct Write {
    std::string key;
    PreferenceValue value;
};

// Writes are applied in order, then `key` is read both ways. A stored 250 therefore expects 250
// and "", while a stored "7" expects 0 and "7".
struct TypedCase {
    const char* name;
    std::vector<Write> writes;
    std::string key;
    std::int32_t expect_int;
    std::string expect_text;
};

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// The quote would end an SQL literal if the key were pasted into a statement. The case using it
// also writes AllScore afterwards and still expects 4 here.
const std::string kQuoteKey = "x'); DROP TABLE preferences; --";
// The explicit length 3 is needed: built from the pointer alone, the string would stop at the nul
// and hold just "a".
const std::string kNulText("a\0b", 3);

const std::vector<TypedCase>& typed_cases() {
    static const std::vector<TypedCase> cases = {
        {"absent key reads 0 and empty", {}, "AllScore", 0, ""},
        {"int reads back, and as text is absent", {{"AllScore", 250}}, "AllScore", 250, ""},
        {"text reads back, and as int is absent", {{"Level1", std::string("On")}}, "Level1", 0, "On"},
        {"digits stored as text do not read as int", {{"parking", std::string("7")}}, "parking", 0, "7"},
        {"text replaced by int", {{"k", std::string("On")}, {"k", 3}}, "k", 3, ""},
        {"int replaced by text", {{"k", 3}, {"k", std::string("On")}}, "k", 0, "On"},
        {"later int wins", {{"k", 1}, {"k", -5}}, "k", -5, ""},
        {"keys are case-sensitive", {{"level1", std::string("On")}}, "Level1", 0, ""},
        {"other key untouched", {{"Car1", 3}}, "Car10", 0, ""},
        {"lowest int", {{"k", kMin}}, "k", kMin, ""},
        {"highest int", {{"k", kMax}}, "k", kMax, ""},
        {"zero stored", {{"k", 0}}, "k", 0, ""},
        {"empty text stored", {{"k", std::string()}}, "k", 0, ""},
        {"empty key", {{"", 9}}, "", 9, ""},
        {"quote in key stays data", {{kQuoteKey, 4}, {"AllScore", 1}}, kQuoteKey, 4, ""},
        {"text keeps embedded nul", {{"k", kNulText}}, "k", 0, kNulText},
        {"text keeps non-ascii bytes",
         {{"k", std::string("\xc3\xb1"
                            "and\xff")}},
         "k",
         0,
         "\xc3\xb1"
         "and\xff"},
        {"long text", {{"k", std::string(100000, 'z')}}, "k", 0, std::string(100000, 'z')},
    };
    return cases;
}

TEST_P(PreferenceStoreTyped, ReadsWithTypeAndDefaults) {
    int index = 0;
    for (const auto& c : typed_cases()) {
        SCOPED_TRACE(c.name);
        // Many cases reuse the key "k", so each gets its own file (case0.db, case1.db and so on)
        // and cannot see rows left by an earlier one.
        StoreUnderTest subject(GetParam(), dir_ / ("case" + std::to_string(index++) + ".db"));
        for (const auto& write : c.writes) {
            if (const auto* number = std::get_if<std::int32_t>(&write.value)) {
                subject.store().set_int(write.key, *number);
            } else {
                subject.store().set_string(write.key, std::get<std::string>(write.value));
            }
        }
        subject.restart();
        EXPECT_EQ(subject.store().get_int(c.key), c.expect_int);
        EXPECT_EQ(subject.store().get_string(c.key), c.expect_text);
        // Absent keys and reads of the other type must give the default without logging anything,
        // and so must reopening.
        EXPECT_TRUE(subject.log().lines().empty());
    }
}

// Applies random writes to the store and to a plain map, then compares all keys. The map keeps one
// value per key, so a write of either type must replace what the key held before.
TEST_P(PreferenceStoreTyped, EveryWriteIsSeenByEveryLaterRead) {
    StoreUnderTest subject(GetParam(), dir_ / "model.db");
    const std::vector<std::string> keys = {"AllScore", "CarID", "Car0", "Level1", "parking", "lockAll", ""};
    std::map<std::string, PreferenceValue> model;
    // The fixed seed makes the sequence the same on each run, so a reported step number can be
    // reproduced.
    std::mt19937 random(1234);
    // ASSERT_EQ returns from this lambda only, so the step loop goes on after a mismatch. The
    // lambda must return void for ASSERT_EQ to compile.
    const auto check_all = [&](int step) {
        for (const auto& key : keys) {
            const auto found = model.find(key);
            const auto* number = found != model.end() ? std::get_if<std::int32_t>(&found->second) : nullptr;
            const auto* text = found != model.end() ? std::get_if<std::string>(&found->second) : nullptr;
            ASSERT_EQ(subject.store().get_int(key), number ? *number : 0)
                << "step " << step << " key " << key;
            ASSERT_EQ(subject.store().get_string(key), text ? *text : "")
                << "step " << step << " key " << key;
        }
    };
    for (int step = 0; step < 300; ++step) {
        const std::string& key = keys[random() % keys.size()];
        if (random() % 2 == 0) {
            // Raw output covers 0 to 4294967295, so the cast also yields negative values:
            // 4294967295 becomes -1.
            const auto value = static_cast<std::int32_t>(random());
            subject.store().set_int(key, value);
            model[key] = value;
        } else {
            // Texts "0" to "19" look like numbers, which would expose a store that converts
            // between types: after "7" the integer read must still be 0.
            const std::string value = std::to_string(random() % 20);
            subject.store().set_string(key, value);
            model[key] = value;
        }
        check_all(step);
        // True at steps 49, 99 and so on up to 299, giving six restarts. Checking again afterwards
        // shows that reopening lost nothing.
        if (step % 50 == 49) {
            subject.restart();
            check_all(step);
        }
    }
    EXPECT_TRUE(subject.log().lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PreferenceStoreTyped,
                         testing::Values(Backend::kMemory, Backend::kSqlite, Backend::kSqliteReopened),
                         backend_name);

/// The file as another program sees it: every row with its SQLite type.
std::vector<PreferenceEntry> rows_in_file(const std::filesystem::path& file) {
    std::vector<PreferenceEntry> rows;
    sqlite3* db = nullptr;
    // Read-only without the create flag makes a missing file an error instead of a new empty
    // database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value, typeof(value) FROM preferences ORDER BY key", -1, &statement,
                       nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The byte count keeps any embedded nul, and the copy is needed because SQLite's pointer
        // is good only until the next step or finalize.
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        if (type == "integer") {
            rows.push_back({key, static_cast<std::int32_t>(sqlite3_column_int64(statement, 1))});
        } else {
            rows.push_back({key, std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                                             static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)))});
        }
    }
    // The statement must be finalized first, since sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

TEST(SqlitePreferenceStore, EntriesAreSortedTypedAndMatchTheFile) {
    ScratchDir dir;
    CapturedLog log;
    auto opened = SqlitePreferenceStore::open(dir / "p.db", log.log);
    ASSERT_TRUE(opened.store) << opened.error;
    auto& store = *opened.store;
    store.set_string("parking", "3");
    store.set_int("CarID", 2);
    store.set_int("AllScore", 100);
    store.set_string("Level1", "On");
    store.set_int("Car2", 3);
    store.set_string("CarID", "2");
    store.set_int("AllScore", 50);

    // Seven writes leave five rows. CarID ends as text because its later write was a string, and
    // AllScore ends at 50. The order is by bytes: '2' sorts before 'I', so Car2 precedes CarID,
    // and lower-case parking comes last.
    const std::vector<PreferenceEntry> expected = {
        {"AllScore", 50},
        {"Car2", 3},
        {"CarID", std::string("2")},
        {"Level1", std::string("On")},
        {"parking", std::string("3")},
    };
    EXPECT_EQ(store.entries(), expected);
    // The store is still open here, so the second connection must already see its writes.
    EXPECT_EQ(rows_in_file(dir / "p.db"), expected);
}

TEST(SqlitePreferenceStore, FileIsInWriteAheadMode) {
    ScratchDir dir;
    CapturedLog log;
    auto opened = SqlitePreferenceStore::open(dir / "p.db", log.log);
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->set_int("AllScore", 1);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "p.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

}  // namespace
}  // namespace hw

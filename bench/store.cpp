// Costs of the preference store, each against its baseline in the same run: a cached integer read
// against a plain hash-map lookup, and a durable write against a bare SQLite prepared upsert on
// the same settings.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "bench_ratio.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace {

/// A scratch folder for one benchmark, removed afterwards.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hw-bench-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::filesystem::path file(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// About as many keys as a well-played game holds.
std::vector<hw::PreferenceEntry> played_game_entries() {
    std::vector<hw::PreferenceEntry> entries = {{"AllScore", 12345}, {"CarID", 3}};
    for (int i = 0; i < 30; ++i)
        entries.push_back({"Car" + std::to_string(i), 3});
    for (int n = 1; n <= 20; ++n)
        entries.push_back({"Level" + std::to_string(n), std::string("On")});
    for (int n = 1; n <= 10; ++n) {
        entries.push_back({"Level" + std::to_string(n) + "l2", std::string("On")});
        entries.push_back({"Level" + std::to_string(n) + "l3", std::string("On")});
    }
    for (int n = 2; n <= 10; ++n)
        entries.push_back({"levelparking" + std::to_string(n), std::string("On")});
    for (const char* key : {"starbazar", "instagram", "mojremcar", "scenchang"})
        entries.push_back({key, 1});
    return entries;
}

void fill_like_a_played_game(hw::PreferenceStore& store) {
    for (const auto& entry : played_game_entries()) {
        if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
            store.set_int(entry.key, *number);
        } else {
            store.set_string(entry.key, std::get<std::string>(entry.value));
        }
    }
}

/// The same keys through a bare upsert statement; false when a write fails.
bool fill_like_a_played_game(sqlite3_stmt* upsert) {
    for (const auto& entry : played_game_entries()) {
        sqlite3_bind_text(upsert, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
        if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
            sqlite3_bind_int(upsert, 2, *number);
        } else {
            const auto& text = std::get<std::string>(entry.value);
            sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        const bool done = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        if (!done) return false;
    }
    return true;
}

constexpr int kReads = 1000;  ///< reads timed together, so the clock's own cost stays small
constexpr int kWrites = 20;

/// A bare SQLite database with the store's table, journal and sync settings, and its upsert.
struct RawDatabase {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    bool ready = false;

    explicit RawDatabase(const std::filesystem::path& path) {
        ready = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(db,
                             "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
                             "WITHOUT ROWID",
                             nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_prepare_v3(db,
                                   "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                   -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK &&
                fill_like_a_played_game(upsert);
    }
    ~RawDatabase() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
    }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    /// Writes `value` under "AllScore"; false when the write fails.
    bool write(std::int32_t value) {
        sqlite3_bind_text(upsert, 1, "AllScore", 8, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, value);
        const bool done = sqlite3_step(upsert) == SQLITE_DONE;
        sqlite3_reset(upsert);
        return done;
    }
};

// A cached read of the coin balance, against a lookup in a plain hash map of the same keys.
void BM_CachedIntRead(benchmark::State& state) {
    BenchDir dir;
    hw::Log log;
    auto opened = hw::SqlitePreferenceStore::open(dir.file("read.db"), log);
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    hw::PreferenceStore& store = *opened.store;
    fill_like_a_played_game(store);
    std::unordered_map<std::string, std::int32_t> plain;
    for (const auto& entry : played_game_entries())
        if (const auto* number = std::get_if<std::int32_t>(&entry.value)) plain[entry.key] = *number;
    const std::string key = "AllScore";
    hw::bench::run_against_baseline(
        state,
        [&] {
            for (int i = 0; i < kReads; ++i)
                benchmark::DoNotOptimize(store.get_int(key));
        },
        [&] {
            for (int i = 0; i < kReads; ++i) {
                auto it = plain.find(key);
                benchmark::DoNotOptimize(it == plain.end() ? 0 : it->second);
            }
        });
    state.SetItemsProcessed(state.iterations() * kReads);
}
BENCHMARK(BM_CachedIntRead)->UseManualTime();

// A durable write of the coin balance (one committed transaction), against the same upsert
// through the bare SQLite API with the same journal and sync settings.
void BM_StoreDurableWrite(benchmark::State& state) {
    BenchDir dir;
    hw::Log log;
    auto opened = hw::SqlitePreferenceStore::open(dir.file("store.db"), log);
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    RawDatabase raw(dir.file("raw.db"));
    if (!raw.ready) {
        state.SkipWithError(sqlite3_errmsg(raw.db));
        return;
    }
    hw::PreferenceStore& store = *opened.store;
    fill_like_a_played_game(store);
    std::int32_t balance = 0;
    std::int32_t raw_balance = 0;
    bool raw_ok = true;
    hw::bench::run_against_baseline(
        state,
        [&] {
            for (int i = 0; i < kWrites; ++i)
                store.set_int("AllScore", ++balance);
        },
        [&] {
            for (int i = 0; i < kWrites; ++i)
                raw_ok = raw.write(++raw_balance) && raw_ok;
        });
    if (!raw_ok) state.SkipWithError(sqlite3_errmsg(raw.db));
    if (store.get_int("AllScore") != balance) state.SkipWithError("the store lost a write");
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_StoreDurableWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

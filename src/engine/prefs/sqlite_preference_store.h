#pragma once
// The preference store kept in an SQLite file: durable writes, reads served from memory.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "platform/log.h"
#include "platform/preference_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hw {

/// Preference store backed by one SQLite file (WAL journal, synchronous=NORMAL, one table of key and
/// typed value). Every key is read into memory on open and reads never touch the file; each write
/// updates memory and is one committed transaction before the call returns, so it survives the
/// process being killed afterwards. A write that fails (disk full) logs one error line (once per key
/// until nothing is left unsaved) and the value
/// stays readable for the session; the key is then unsaved until a later attempt saves it: every
/// write that succeeds, and every `retry_unsaved`, tries the unsaved keys again in one transaction.
/// `log` must outlive the store. Main thread only.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    /// What `open` found: a usable store, or why the file cannot be used and what could be read from it.
    struct OpenResult {
        /// The store, or null when the file cannot be used.
        std::unique_ptr<SqlitePreferenceStore> store;
        /// Why the file cannot be used (empty when `store` is set).
        std::string error;
        /// Every key read from a file that is readable but cannot be written (read-only); else empty.
        std::vector<PreferenceEntry> readable;
        /// True when what the file holds could be read: `store` is set, or `readable` has it all.
        bool read = false;
        /// The file is not a sound database: damaged, or not a database at all (not one that is
        /// only read-only or another program's database).
        bool damaged = false;
    };

    /// Opens the store at `path`, creating the file if it does not exist (its folder must). A file
    /// that cannot be read, is not a preference store, or cannot be written is left exactly as it was:
    /// the result then has no store and says why. Odd rows (a value of another type, left by other
    /// tools) are skipped with a warning on `log`.
    static OpenResult open(const std::filesystem::path& path, Log& log);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::int32_t get_int(std::string_view key) const override;
    void set_int(std::string_view key, std::int32_t value) override;
    std::string get_string(std::string_view key) const override;
    void set_string(std::string_view key, std::string_view value) override;
    /// All writes in one committed transaction: after a kill the file holds all of them or none.
    /// When it fails they are kept unsaved (one error line) and retried together with the others.
    bool set_many(const std::vector<PreferenceWrite>& writes) override;
    std::vector<std::string> unsaved_keys() const override;
    bool retry_unsaved() override;

    /// Every key with its type and value, sorted by key; for tooling (the game never lists keys).
    std::vector<PreferenceEntry> entries() const { return cache_.entries(); }
    /// The file this store writes to.
    const std::filesystem::path& path() const { return path_; }

private:
    SqlitePreferenceStore(std::filesystem::path path, sqlite3* db, sqlite3_stmt* upsert,
                          MemoryPreferenceStore cache, Log& log);
    /// Stores `value` under `key` in the file; on failure `reason` says why.
    bool write(std::string_view key, const PreferenceValue& value, std::string& reason);
    /// Writes `value` under `key`, remembering it as unsaved (with one error line) when it fails.
    void save(std::string_view key, const PreferenceValue& value);
    /// Writes every unsaved key in one transaction; true when they are all saved.
    bool save_unsaved();
    bool bind_key(std::string_view key);

    std::filesystem::path path_;
    sqlite3* db_;
    sqlite3_stmt* upsert_;
    MemoryPreferenceStore cache_;
    /// Keys whose latest value is not in the file yet, with that value.
    std::map<std::string, PreferenceValue, std::less<>> unsaved_;
    /// Keys whose failed write was logged since the store last had nothing unsaved (logged once).
    std::set<std::string, std::less<>> reported_;
    Log& log_;
};

/// Runs SQLite's full integrity check on the store file `file` (without opening it as a store):
/// "" when it answers "ok", else "integrity check of FILE: " and its answer, or why the file could
/// not be opened.
std::string store_integrity_problem(const std::filesystem::path& file);

}  // namespace hw

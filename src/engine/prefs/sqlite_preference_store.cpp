/*
 * Loads a whole SQLite preferences file into memory when it is opened and then writes each change
 * through to it. Opening goes from checks to changes: header, connection, integrity, schema and
 * entries first, then journal mode, table and the prepared upsert. A step that fails gives a
 * result without a store, holding the entries that could be read. Gets are answered from the
 * cache. Sets change the cache, then the file; a value that cannot be written waits in unsaved_
 * and is tried again, in one transaction with the others, after a later write succeeds or on
 * request.
 */
#include "engine/prefs/sqlite_preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

namespace hw {
namespace {

// A call that meets a lock may wait this long before it fails, and a set waits with it.
constexpr int kBusyTimeoutMs = 500;
constexpr std::string_view kTable = "preferences";
// The value column has no declared type, so SQLite stores what it is given unconverted and the
// type read back tells integers from texts. A TEXT column would turn 5 into '5'.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// With sqlite3_close_v2 a statement that is still open delays the close and does not make it fail.
struct DbCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// What a read of the whole file found.
struct Contents {
    // Still false after a successful read when the database is empty; open then creates the table.
    bool has_table = false;
    std::vector<PreferenceEntry> entries;
    /// Keys whose value is neither a 32-bit integer nor a text.
    std::vector<std::string> skipped;
    /// The read failed because the file is not a sound database (damaged, or not a database at all).
    bool damaged = false;
};

// SQLite can hand back a handle even when opening fails, so the handle is wrapped before the
// result is tested and the early return closes it. Extended result codes are switched on here, so
// a caller that wants the primary code has to mask it.
Db open_connection(const std::string& name, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

Statement prepare(sqlite3* db, const char* sql, unsigned flags, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// The view points into SQLite's memory and ends with the next step or the finalize, so callers
// copy what they keep. The text is fetched before its length because fetching may convert the
// value and change the byte count. NULL gives an empty view.
std::string_view column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

/// The first problem named in an integrity report (one line, without the report's headings).
std::string first_problem(std::string_view report) {
    std::size_t start = 0;
    while (start < report.size()) {
        // Without another newline find gives npos, which min turns into the report's size; start
        // then passes the end and the loop stops. For "*** in database main ***" followed by "Page
        // 3 is never used", the second line is returned.
        const std::size_t end = std::min(report.find('\n', start), report.size());
        const std::string_view line = report.substr(start, end - start);
        if (!line.empty() && !line.starts_with("***")) return std::string(line);
        start = end + 1;
    }
    return "integrity check failed";
}

/// Runs `sql` row by row, handing each row to `on_row` (which returns false to stop with an error).
template <typename OnRow>
bool for_each_row(sqlite3* db, const char* sql, std::string& error, OnRow on_row) {
    Statement statement = prepare(db, sql, 0, error);
    if (!statement) return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        // SQLite has reported no error at this point, so a callback that stops has to set error
        // itself.
        if (!on_row(statement.get())) return false;
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

/// Checks and reads the whole file without writing to it; false with `error` when it is unusable.
bool read_contents(sqlite3* db, Contents& out, std::string& error) {
    // A sound file gives the single row "ok". The first other row is taken as the problem and ends
    // the read.
    const bool sound = for_each_row(db, "PRAGMA quick_check", error, [&](sqlite3_stmt* row) {
        const std::string_view report = column_text(row, 0);
        if (report == "ok") return true;
        error = "the database is damaged (" + first_problem(report) + ")";
        out.damaged = true;
        return false;
    });
    if (!sound) return false;

    bool foreign = false;
    const bool listed =
        for_each_row(db, "SELECT type, tbl_name FROM sqlite_schema", error, [&](sqlite3_stmt* row) {
            // An index or trigger carries the name of its table in tbl_name, so those belonging to
            // preferences do not count as foreign.
            const bool ours = column_text(row, 1) == kTable;
            if (ours && column_text(row, 0) == "table") out.has_table = true;
            if (!ours) foreign = true;
            return true;
        });
    if (!listed) return false;
    if (!out.has_table) {
        // Nothing in the schema means a new, empty database, which is fine. Other objects without
        // a preferences table mean the file belongs to another program, and failing here keeps
        // open from adding a table to it.
        if (!foreign) return true;
        error = "it is a database of something else (it has no preferences table)";
        return false;
    }

    bool has_key = false;
    bool has_value = false;
    const bool described =
        for_each_row(db, "SELECT name FROM pragma_table_info('preferences')", error, [&](sqlite3_stmt* row) {
            has_key = has_key || column_text(row, 0) == "key";
            has_value = has_value || column_text(row, 0) == "value";
            return true;
        });
    if (!described) return false;
    if (!has_key || !has_value) {
        error = "its preferences table has other columns than key and value";
        return false;
    }

    return for_each_row(db, "SELECT key, value FROM preferences ORDER BY key", error, [&](sqlite3_stmt* row) {
        std::string key(column_text(row, 0));
        // The type stored in the row decides, not the column. The integer 2147483648 is one above
        // INT32_MAX, so its key goes to skipped, as do the keys of reals and blobs.
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 value = sqlite3_column_int64(row, 1);
                if (value >= INT32_MIN && value <= INT32_MAX) {
                    out.entries.push_back({std::move(key), static_cast<std::int32_t>(value)});
                    return true;
                }
                break;
            }
            case SQLITE_TEXT:
                out.entries.push_back({std::move(key), std::string(column_text(row, 1))});
                return true;
            default:
                break;
        }
        // The branches that move key away return at once, so it is still whole here.
        out.skipped.push_back(std::move(key));
        return true;
    });
}

bool writable(const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has one user and aborts on any flag: the real and effective ids agree.
    constexpr int kAccessFlags = 0;
#else
    // Asks about the effective ids, the ones an open is judged by.
    constexpr int kAccessFlags = AT_EACCESS;
#endif
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, kAccessFlags) == 0;
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

/// Why an existing file cannot be written by this process, or "" when nothing stops it.
std::string unwritable_reason(const std::filesystem::path& path) {
    if (!writable(path)) return "the file is read-only";
    // SQLite makes its journal files beside the database, so a writable file in a read-only folder
    // cannot take writes either.
    if (!writable(folder_of(path))) return "its folder is read-only";
    return {};
}

/// An SQLite URI naming `path` opened as a file nobody changes, so reading needs no side files.
std::string immutable_uri(const std::filesystem::path& path) {
    std::error_code ignored;
    const std::string absolute = std::filesystem::absolute(path, ignored).string();
    std::string uri = "file:";
    // Characters such as '?' and '#' would end the path part of the URI, so all but the plain ones
    // are escaped. The bytes are unsigned, so one above 7F stays two digits: a space gives %20,
    // the byte C3 gives %C3.
    for (const unsigned char c : absolute) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            // Room for '%', two hex digits and the terminating zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

/// Reads a file this process cannot write, without creating the journal's side files.
bool read_unwritable(const std::filesystem::path& path, Contents& out) {
    std::string error;
    Db db = open_connection(immutable_uri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, error);
    return db && read_contents(db.get(), out, error);
}

/// Reads a file that cannot be opened for writing, never writing to it: through a read-only
/// connection first (which sees writes still in the write-ahead journal), else as an immutable
/// file (when not even the journal's index can be had, on a full disk for example).
bool read_read_only(const std::filesystem::path& path, Contents& out) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(path, missing)) return false;
    std::string error;
    {
        // The inner block closes this connection before the file is opened a second way.
        Db db = open_connection(path.string(), SQLITE_OPEN_READONLY, error);
        // Filled apart from out, so a read that fails halfway leaves no entries behind for the
        // second try to add to.
        Contents read;
        if (db && read_contents(db.get(), read, error)) {
            out = std::move(read);
            return true;
        }
    }
    // An immutable read ignores the write-ahead journal and may give older values, so it comes
    // second.
    return read_unwritable(path, out);
}

/// True when `path` is a file with bytes in it that do not start as every SQLite database does.
bool no_database_header(const std::filesystem::path& path) {
    static constexpr char kHeader[] = "SQLite format 3";  // and its terminating zero: 16 bytes
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char start[sizeof kHeader] = {};
    const std::size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    // An empty file gives false, since SQLite takes it as a new database. A file of 10 bytes is
    // shorter than the 16 of the header and gives true.
    return got > 0 && (got < sizeof start || std::memcmp(start, kHeader, sizeof kHeader) != 0);
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message is copied before it is freed; when SQLite gave none, freeing null does nothing.
    error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

bool switch_to_wal(sqlite3* db, std::string& error) {
    std::string mode;
    const bool ran = for_each_row(db, "PRAGMA journal_mode=WAL", error, [&](sqlite3_stmt* row) {
        mode = column_text(row, 0);
        return true;
    });
    if (!ran) return false;
    if (mode == "wal") return true;
    error = "the journal stayed in mode '" + mode + "'";
    return false;
}

void warn_skipped(Log& log, const std::filesystem::path& path, const Contents& contents) {
    for (const auto& key : contents.skipped) {
        log.warning("preference store \"" + path.string() + "\": key \"" + key +
                    "\" holds neither a 32-bit integer nor a text; it reads as absent");
    }
}

}  // namespace

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::open(const std::filesystem::path& path, Log& log) {
    OpenResult result;
    std::string error;
    // Ends open after a failure: the first text is used when the file can still be read read-only,
    // the second when it cannot. It moves result out, so its value has to be returned at once;
    // damaged stays as set before the call.
    const auto fall_back_to_reading = [&](const std::string& why_not_writable,
                                          const std::string& why_unread) {
        Contents readable;
        if (read_read_only(path, readable)) {
            warn_skipped(log, path, readable);
            result.error = why_not_writable + "; what it holds was read read-only and is never written";
            result.readable = std::move(readable.entries);
            result.read = true;
        } else {
            result.error = why_unread;
        }
        return std::move(result);
    };
    // SQLite drops the journal of a file that is no database at all: such a file is told before
    // SQLite sees it, so that it can be kept with its journal.
    if (no_database_header(path)) {
        result.damaged = true;
        result.error = "cannot read it (file is not a database)";
        return result;
    }
    // A missing file starts as an empty database, in which the checks below find no table.
    Db db = open_connection(path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db)
        return fall_back_to_reading("it cannot be opened for writing (" + error + ")",
                                    "cannot open the file (" + error + ")");

    Contents contents;
    if (!read_contents(db.get(), contents, error)) {
        // Taken before another call on the connection can replace it. The mask drops the extended
        // part: 267 (SQLITE_CORRUPT_VTAB) becomes 11, which is SQLITE_CORRUPT.
        const int code = sqlite3_errcode(db.get()) & 0xff;
        result.damaged = contents.damaged || code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
        // Closing would fold the journal into the file it could not read: it is left as it is.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.reset();
        // A read-only file or folder explains more than SQLite's own message, so it is preferred
        // as the reason.
        const std::string unwritable = unwritable_reason(path);
        return fall_back_to_reading(
            unwritable.empty() ? "it cannot be opened for writing (" + error + ")" : unwritable,
            "cannot read it (" + error + ")");
    }
    warn_skipped(log, path, contents);

    // The entries are known from here on, so each later failure hands them over for a memory store
    // to play on. The connection closes when open returns.
    const auto give_up = [&](std::string reason) {
        result.error = std::move(reason);
        result.readable = std::move(contents.entries);
        result.read = true;
        return std::move(result);
    };
    // SQLite can open a write-protected file read-only although writing was asked for, and still
    // report success.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        const std::string unwritable = unwritable_reason(path);
        return give_up(unwritable.empty() ? "the file was opened read-only" : unwritable);
    }
    // The journal mode is stored in the file, so it is switched only after the checks: another
    // program's database has been turned away by now.
    if (!switch_to_wal(db.get(), error))
        return give_up("cannot switch it to write-ahead journaling (" + error + ")");
    // With write-ahead journaling this mode syncs at checkpoints and not at each commit: a power
    // cut can lose the latest commits but does not damage the database.
    if (!exec(db.get(), "PRAGMA synchronous=NORMAL", error))
        return give_up("cannot set its sync mode (" + error + ")");
    if (!contents.has_table && !exec(db.get(), kCreateTable, error)) {
        return give_up("cannot create its table (" + error + ")");
    }
    // Preparing looks the table up, so the table has to exist by now.
    Statement upsert = prepare(db.get(), kUpsert, SQLITE_PREPARE_PERSISTENT, error);
    if (!upsert) return give_up("cannot prepare its writes (" + error + ")");

    // Both handles are released to the store, whose destructor frees them. The cache starts with
    // the entries just read.
    result.store.reset(new SqlitePreferenceStore(path, db.release(), upsert.release(),
                                                 MemoryPreferenceStore(contents.entries), log));
    result.read = true;
    return result;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path, sqlite3* db, sqlite3_stmt* upsert,
                                             MemoryPreferenceStore cache, Log& log)
    : path_(std::move(path)), db_(db), upsert_(upsert), cache_(std::move(cache)), log_(log) {}

// The statement goes before its connection. Values still in unsaved_ are not tried again here, so
// a last try with retry_unsaved has to come earlier.
SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

// Answered without the file, so a change another process makes after the open is not seen.
std::int32_t SqlitePreferenceStore::get_int(std::string_view key) const {
    return cache_.get_int(key);
}

std::string SqlitePreferenceStore::get_string(std::string_view key) const {
    return cache_.get_string(key);
}

void SqlitePreferenceStore::set_int(std::string_view key, std::int32_t value) {
    // The cache comes first, so this session reads the new value even when saving fails.
    cache_.set_int(key, value);
    save(key, PreferenceValue(value));
}

void SqlitePreferenceStore::set_string(std::string_view key, std::string_view value) {
    cache_.set_string(key, value);
    save(key, PreferenceValue(std::string(value)));
}

std::vector<std::string> SqlitePreferenceStore::unsaved_keys() const {
    std::vector<std::string> keys;
    keys.reserve(unsaved_.size());
    for (const auto& entry : unsaved_)
        keys.push_back(entry.first);
    return keys;
}

bool SqlitePreferenceStore::retry_unsaved() {
    return unsaved_.empty() || save_unsaved();
}

bool SqlitePreferenceStore::bind_key(std::string_view key) {
    if (key.size() > INT_MAX) return false;
    // A default-made view has a null pointer, which SQLite would bind as NULL and the key column
    // would refuse; an empty text is bound in its place.
    const char* text = key.data() != nullptr ? key.data() : "";
    // SQLITE_STATIC makes no copy, so the key's bytes have to stay put until write clears the
    // bindings.
    return sqlite3_bind_text(upsert_, 1, text, static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool SqlitePreferenceStore::write(std::string_view key, const PreferenceValue& value, std::string& reason) {
    bool bound = bind_key(key);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        bound = bound && sqlite3_bind_int(upsert_, 2, *number) == SQLITE_OK;
    } else {
        const std::string& text = std::get<std::string>(value);
        bound = bound && text.size() <= INT_MAX &&
                sqlite3_bind_text(upsert_, 2, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC) ==
                    SQLITE_OK;
    }
    // After a failed bind the statement is not run; the code only marks the write as not done.
    const int rc = bound ? sqlite3_step(upsert_) : SQLITE_TOOBIG;
    if (rc != SQLITE_DONE) reason = bound ? sqlite3_errmsg(db_) : "the key or value is too long";
    // Done after a failure too: the reset readies the shared statement for the next write, and
    // clearing drops the pointers into the caller's key and text.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

void SqlitePreferenceStore::save(std::string_view key, const PreferenceValue& value) {
    std::string reason;
    const auto held = unsaved_.find(key);
    if (write(key, value, reason)) {
        // The older waiting value goes before the batch runs. If 5 was waiting and 8 has just been
        // saved, the batch would otherwise put 5 back.
        if (held != unsaved_.end()) unsaved_.erase(held);
        // One write got through, so the others may too.
        if (!unsaved_.empty()) save_unsaved();
        // Covers the case where this key was the last one waiting and no batch ran. A later
        // failure is then logged anew.
        if (unsaved_.empty()) reported_.clear();
        return;
    }
    if (held != unsaved_.end()) {
        held->second = value;
        return;
    }
    unsaved_.emplace(std::string(key), value);
    // A key can be reported and yet not waiting, when it was saved since but others still wait; it
    // is not logged twice.
    if (!reported_.emplace(key).second) return;
    log_.error("preference store \"" + path_.string() + "\": could not save \"" + std::string(key) + "\" (" +
               reason + "); the value is kept for this session only");
}

bool SqlitePreferenceStore::set_many(const std::vector<PreferenceWrite>& writes) {
    if (writes.empty()) return true;
    for (const PreferenceWrite& write : writes) {
        cache_.set(write.key, write.value);
        // Joining unsaved_ puts these writes into one transaction with those already waiting. For
        // a key given twice, the later value is the one written.
        unsaved_.insert_or_assign(write.key, write.value);
    }
    if (save_unsaved()) return true;
    if (reported_.emplace(writes.front().key).second)
        log_.error("preference store \"" + path_.string() + "\": could not save \"" + writes.front().key +
                   "\" and " + std::to_string(writes.size() - 1) + " more keys together (" +
                   sqlite3_errmsg(db_) + "); the values are kept for this session only");
    return false;
}

bool SqlitePreferenceStore::save_unsaved() {
    // Takes the write lock at once, so a database locked by another writer fails here, before a
    // row is written.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    std::string reason;
    for (const auto& [key, value] : unsaved_) {
        if (!write(key, value, reason)) {
            // The rollback also undoes the rows written before this one, so unsaved_ keeps them
            // all for the next try.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Some errors end the transaction by themselves, which turns autocommit on again. One
        // still open has to be rolled back, or the next BEGIN would fail.
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // Emptied after the commit, because until then the file does not hold the values.
    unsaved_.clear();
    reported_.clear();
    return true;
}

std::string store_integrity_problem(const std::filesystem::path& file) {
    std::string error;
    // Without the CREATE flag a missing file is an error and not a new, empty database.
    Db db = open_connection(file.string(), SQLITE_OPEN_READWRITE, error);
    if (!db) return "cannot open " + file.string() + " (" + error + ")";
    std::string answer;
    const bool read = for_each_row(db.get(), "PRAGMA integrity_check", error, [&](sqlite3_stmt* row) {
        // Two problem rows "a" and "b" become "a; b"; a sound file leaves just "ok", which gives
        // an empty result.
        answer += (answer.empty() ? "" : "; ") + std::string(column_text(row, 0));
        return true;
    });
    if (!read) answer = error;
    return answer == "ok" ? "" : "integrity check of " + file.string() + ": " + answer;
}

}  // namespace hw

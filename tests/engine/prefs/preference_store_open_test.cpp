// Opening the player's store: a damaged file is kept aside and a new store started; other files that
// cannot be used are left untouched and the game plays on memory.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/damaged_store.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/open_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"
#include "engine/prefs/unsaved_progress_retry.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "preference_store_test_support.h"

namespace hw {
namespace {

using test::CapturedLog;
using test::read_bytes;
using test::run_in_child;
using test::ScratchDir;
using test::write_bytes;

// Prepares a file or folder at the store's path, opens it through open_preference_store, and
// checks which kind of store comes back, what was logged and what happened to the bytes on disk. A
// SQLite store means writes are saved; a memory store means they last only for the session. Tests
// that drop privileges or limit file sizes do so in a child process and hand back a failure text,
// empty on success. Later tests follow refused writes until they are saved, also through the
// on-screen notice, and the last one checks the default path.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// Writes a store holding a few keys at `file` and closes it.
void write_store(const std::filesystem::path& file, int keys) {
    Log quiet;
    auto opened = SqlitePreferenceStore::open(file, quiet);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->set_int("AllScore", 4200);
    opened.store->set_string("Level1", "On");
    // The filler sets the file size: 200 keys of 200 characters give at least 40,000 bytes, enough
    // for the case that overwrites everything past the first 4096.
    for (int i = 0; i < keys; ++i)
        opened.store->set_string("filler" + std::to_string(i), std::string(200, 'f'));
}

// Goes to SQLite directly to create tables and rows that the store's own calls would not write.
// The file is created if it does not exist.
void run_sql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // The message was allocated by SQLite and must be released by it; null, as after a success, is
    // accepted.
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string random_bytes(std::size_t size) {
    // The fixed seed gives the same bytes on every run, and a shorter result is a prefix of a
    // longer one.
    std::mt19937 random(99);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

TEST(OpenPreferenceStore, CreatesFoldersAndAFileThatKeepsWrites) {
    ScratchDir dir;
    const auto file = dir / "data/harvelwind/progress.db";
    {
        CapturedLog log;
        auto store = open_preference_store(file, log.log);
        // The function returns the base type whatever happened, so the cast is how these tests
        // tell a saving store from a memory one.
        ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
        store->set_int("AllScore", 300);
        store->set_string("lockAll", "1");
        EXPECT_TRUE(log.lines().empty());
    }
    CapturedLog log;
    auto store = open_preference_store(file, log.log);
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    EXPECT_EQ(store->get_int("AllScore"), 300);
    EXPECT_EQ(store->get_string("lockAll"), "1");
    EXPECT_TRUE(log.lines().empty());
}

/// A file at the store's path that the game must not use and must not touch.
struct UnusableCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    // A part of the error line that must appear, so the case fails if the file is refused on other
    // grounds.
    const char* reason;
};

TEST(OpenPreferenceStore, ForeignDatabaseIsLeftAloneAndTheGameRunsOnMemory) {
    const std::vector<UnusableCase> cases = {
        {"another program's database",
         [](const auto& file) { run_sql(file, "CREATE TABLE scores (name TEXT, points INTEGER)"); },
         "no preferences table"},
        {"preferences table of another shape",
         [](const auto& file) { run_sql(file, "CREATE TABLE preferences (name TEXT, points INTEGER)"); },
         "other columns"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto file = dir / "progress.db";
        c.make(file);
        const std::string before = read_bytes(file);
        {
            CapturedLog log;
            auto store = open_preference_store(file, log.log);
            ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
            const auto errors = log.at(LogLevel::kError);
            ASSERT_EQ(errors.size(), 1u);
            // Together with the count above, this rules out any further line at another level.
            EXPECT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(contains(errors[0], file.string())) << errors[0];
            EXPECT_TRUE(contains(errors[0], c.reason)) << errors[0];

            EXPECT_EQ(store->get_int("AllScore"), 0);
            store->set_int("AllScore", 77);
            store->set_string("Level2", "On");
            EXPECT_EQ(store->get_int("AllScore"), 77);
            EXPECT_EQ(store->get_string("Level2"), "On");
            // Compared here with the store still open and again after it is closed, because
            // closing could write as well.
            EXPECT_EQ(read_bytes(file), before);
            EXPECT_EQ(log.lines().size(), 1u);
        }
        EXPECT_EQ(read_bytes(file), before);
    }
}

/// A damaged file at the store's path, perhaps with a journal beside it.
struct DamagedCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
};

std::vector<std::filesystem::path> kept_copies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Journals kept beside a copy share its prefix, so without this test a copy and its "-wal"
        // file would count as two.
        const bool journal = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("progress.db.damaged-") && !journal) kept.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(kept.begin(), kept.end());
    return kept;
}

TEST(OpenPreferenceStore, DamagedFileIsKeptAsideUnderADatedNameAndANewStoreSaves) {
    const std::vector<DamagedCase> cases = {
        {"random bytes", [](const auto& file) { write_bytes(file, random_bytes(8192)); }, "not a database"},
        {"short text file", [](const auto& file) { write_bytes(file, "coins=5\n"); }, "not a database"},
        {"damaged store",
         [](const auto& file) {
             write_store(file, 200);
             std::string bytes = read_bytes(file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // The first 4096 bytes, which include SQLite's file header, stay intact. The file
             // therefore still passes as a database and the fault shows only in its content,
             // giving "damaged" where the other cases give "not a database".
             const std::string noise = random_bytes(bytes.size() - 4096);
             bytes.replace(4096, noise.size(), noise);
             write_bytes(file, bytes);
         },
         "damaged"},
        {"junk store and journal",
         [](const auto& file) {
             write_bytes(file, random_bytes(4096));
             write_bytes(file.string() + "-wal", random_bytes(4096 + 32));
         },
         "not a database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto file = dir / "progress.db";
        const std::filesystem::path journal = file.string() + "-wal";
        c.make(file);
        const std::string before = read_bytes(file);
        // Only one case makes a journal, so its bytes are read and compared only when it was there
        // before opening.
        const bool had_journal = std::filesystem::exists(journal);
        const std::string journal_before = had_journal ? read_bytes(journal) : "";
        {
            CapturedLog log;
            auto store = open_preference_store(file, log.log);
            ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr) << "a new store saves";
            const auto errors = log.at(LogLevel::kError);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(log.lines().size(), 1u) << "the player is told once";
            const std::vector<std::filesystem::path> kept = kept_copies(dir.path());
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_TRUE(contains(errors[0], file.string() + "\" was damaged")) << errors[0];
            EXPECT_TRUE(contains(errors[0], c.reason)) << errors[0];
            // The path comes from the folder listing, so the name told to the player must be the
            // one really on disk.
            EXPECT_TRUE(contains(errors[0], "kept as \"" + kept[0].string() + "\"")) << errors[0];
            EXPECT_TRUE(contains(errors[0], "a new store was started")) << errors[0];
            EXPECT_EQ(read_bytes(kept[0]), before) << "the damaged copy is kept byte for byte";
            if (had_journal) {
                // The journal has to move along under the copy's name plus "-wal", which is where
                // SQLite looks for it.
                EXPECT_EQ(read_bytes(kept[0].string() + "-wal"), journal_before);
            }
            EXPECT_EQ(store->get_int("AllScore"), 0);
            store->set_int("AllScore", 77);
        }
        // The block above has closed the new store, so this open reads from disk. An empty log
        // shows that the damage was dealt with once and is not found again.
        CapturedLog reopened_log;
        auto reopened = open_preference_store(file, reopened_log.log);
        ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(reopened.get()), nullptr);
        EXPECT_EQ(reopened->get_int("AllScore"), 77) << "the new store kept its write";
        EXPECT_TRUE(reopened_log.lines().empty());
    }
}

TEST(OpenPreferenceStore, ASecondDamagedStoreNeverOverwritesTheFirstKeptCopy) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    std::vector<std::string> damaged;
    for (int round = 0; round < 3; ++round) {
        // Each round has its own text, so an overwritten copy would show up as a missing one.
        damaged.push_back("not a store, round " + std::to_string(round) + std::string(600, 'x'));
        write_bytes(file, damaged.back());
        CapturedLog log;
        auto store = open_preference_store(file, log.log);
        ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    }
    const std::vector<std::filesystem::path> kept = kept_copies(dir.path());
    ASSERT_EQ(kept.size(), 3u) << "three copies within the same seconds, none overwritten";
    std::vector<std::string> contents;
    for (const auto& copy : kept)
        contents.push_back(read_bytes(copy));
    // Both lists are sorted because the order of the copies' names need not be the order of the
    // rounds.
    std::sort(contents.begin(), contents.end());
    std::sort(damaged.begin(), damaged.end());
    EXPECT_EQ(contents, damaged);

    const std::time_t when = 1'800'000'000;
    const std::filesystem::path first = damaged_store_name(file, when);
    EXPECT_TRUE(first.filename().string().starts_with("progress.db.damaged-20")) << first;
    // Only the length of the pattern is compared, so the check does not depend on the time zone
    // used for the date.
    EXPECT_EQ(first.filename().string().size(), std::string("progress.db.damaged-YYYYMMDD-HHMMSS").size());
    // Only the journal name exists here, not the copy itself. The name must still count as taken,
    // or the next damaged file would be stored beside a journal that belongs to another one.
    write_bytes(first.string() + "-wal", "a journal alone takes the name too");
    EXPECT_EQ(damaged_store_name(file, when), first.string() + "-2");
}

// Root ignores file modes, so the child drops to the unprivileged "nobody" user before opening.
TEST(OpenPreferenceStore, DamagedFileTheGameMayNotReplaceIsLeftAlone) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    write_bytes(file, random_bytes(4096));
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // With the folder writable by everyone, a rename would be allowed by the system. The file's
    // own read-only mode is thus the one thing that tells the game to leave it alone.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    const std::string before = read_bytes(file);
    // Failures travel back as text because an EXPECT in the child would be recorded only in the
    // child's copy of the test.
    const std::string failure = run_in_child([&]() -> std::string {
        // Giving up root cannot be undone within a process, so it has to happen in the child and
        // before the store is opened.
        if (::geteuid() == 0 && ::setuid(65534) != 0) return "cannot drop to user nobody";
        CapturedLog log;
        auto store = open_preference_store(file, log.log);
        if (dynamic_cast<MemoryPreferenceStore*>(store.get()) == nullptr) return "not a memory store";
        if (log.at(LogLevel::kError).size() != 1) return "expected one error line";
        if (!contains(log.at(LogLevel::kError)[0], "will not be saved")) return log.at(LogLevel::kError)[0];
        return {};
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(read_bytes(file), before);
    // No copy may appear either, since the file was not to be moved or duplicated.
    EXPECT_TRUE(kept_copies(dir.path()).empty());
}

TEST(OpenPreferenceStore, FolderThatCannotBeCreatedLogsAndRunsOnMemory) {
    ScratchDir dir;
    // A regular file in the middle of the path stops folder creation even for root, so this test
    // needs no change of user.
    write_bytes(dir / "blocker", "a file where a folder should be");
    const auto file = dir / "blocker/harvelwind/progress.db";
    CapturedLog log;
    auto store = open_preference_store(file, log.log);
    ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    const auto errors = log.at(LogLevel::kError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(contains(errors[0], file.string())) << errors[0];
    EXPECT_TRUE(contains(errors[0], "folder")) << errors[0];
    store->set_int("CarID", 4);
    EXPECT_EQ(store->get_int("CarID"), 4);
    EXPECT_EQ(read_bytes(dir / "blocker"), "a file where a folder should be");
}

TEST(OpenPreferenceStore, PathThatIsAFolderLogsAndRunsOnMemory) {
    ScratchDir dir;
    // A folder is neither a damaged store to set aside nor a file to open, so it must still be
    // there afterwards.
    std::filesystem::create_directory(dir / "progress.db");
    CapturedLog log;
    auto store = open_preference_store(dir / "progress.db", log.log);
    ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    ASSERT_EQ(log.at(LogLevel::kError).size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "progress.db"));
}

// Root ignores file modes, so the child drops to the unprivileged "nobody" user before opening.
TEST(OpenPreferenceStore, ReadOnlyFileIsReadButNeverWritten) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    write_store(file, 3);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const std::string before = read_bytes(file);

    const std::string failure = run_in_child([&]() -> std::string {
        if (::geteuid() == 0 && ::setuid(65534) != 0) return "cannot drop to user nobody";
        CapturedLog log;
        auto store = open_preference_store(file, log.log);
        if (dynamic_cast<MemoryPreferenceStore*>(store.get()) == nullptr) return "not a memory store";
        const auto errors = log.at(LogLevel::kError);
        if (errors.size() != 1 || log.lines().size() != 1) return "expected one error line";
        if (!contains(errors[0], file.string()) || !contains(errors[0], "read-only"))
            return "error: " + errors[0];
        // The memory store begins with what the file held, so play goes on from the saved progress
        // though nothing can be saved.
        if (store->get_int("AllScore") != 4200) return "balance not read";
        if (store->get_string("Level1") != "On") return "unlock not read";
        if (store->get_string("filler2") != std::string(200, 'f')) return "text not read";
        // Changes the session's value only; the byte comparison after the child ends shows that
        // the file kept 4200.
        store->set_int("AllScore", 1);
        if (store->get_int("AllScore") != 1) return "write not kept in memory";
        if (log.lines().size() != 1) return "write logged";
        return {};
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(read_bytes(file), before);
}

// A store that cannot be opened for writing for any reason (a full disk, the write-ahead journal's
// index that cannot be made) is read read-only: the progress is there, and nothing is written.
TEST(OpenPreferenceStore, StoreWhoseJournalIndexCannotBeMadeIsReadReadOnly) {
    struct Case {
        const char* name;
        bool full_disk;  // else the journal's path is taken by a folder
    };
    for (const Case& c : {Case{"full disk", true}, Case{"journal path taken", false}}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto file = dir / "progress.db";
        write_store(file, 3);
        // The earlier clean close removed the index, so opening for writing has to create it
        // again. Were it still present, the cases below would not test that step.
        ASSERT_FALSE(std::filesystem::exists(file.string() + "-shm"));
        // A folder under the journal's name keeps SQLite from opening a journal there, with no
        // need for a size limit.
        if (!c.full_disk) std::filesystem::create_directory(file.string() + "-wal");
        const std::string before = read_bytes(file);

        const std::string failure = run_in_child([&]() -> std::string {
            if (c.full_disk) {
                ::signal(SIGXFSZ, SIG_IGN);
                // The signal is ignored first because its default action would end the child
                // instead of letting the write fail. The hard limit drops to zero too, which an
                // ordinary process cannot raise again, so the limit must stay inside the child.
                const rlimit none{0, 0};
                if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return "cannot limit file sizes";
            }
            CapturedLog log;
            auto store = open_preference_store(file, log.log);
            if (dynamic_cast<MemoryPreferenceStore*>(store.get()) == nullptr) return "not a memory store";
            const auto errors = log.at(LogLevel::kError);
            if (errors.size() != 1 || log.lines().size() != 1) return "expected one error line";
            if (!contains(errors[0], file.string()) || !contains(errors[0], "read read-only"))
                return "error: " + errors[0];
            if (store->get_int("AllScore") != 4200) return "balance not read";
            if (store->get_string("Level1") != "On") return "unlock not read";
            store->set_int("AllScore", 1);
            if (store->get_int("AllScore") != 1) return "write not kept in memory";
            return {};
        });
        EXPECT_EQ(failure, "");
        EXPECT_EQ(read_bytes(file), before);
        const std::filesystem::path journal = file.string() + "-wal";
        // A size limit of zero still allows an empty file to be created, so the journal may exist
        // but must hold no bytes.
        if (c.full_disk && std::filesystem::exists(journal)) {
            EXPECT_EQ(std::filesystem::file_size(journal), 0u) << "nothing was written to the journal";
        }
    }
}

// A write the disk refuses (here: a file size limit) is logged once, kept for the session and named
// as unsaved; once space comes back, the next write saves every unsaved key with it.
TEST(OpenPreferenceStore, FailedWriteIsLoggedOnceKeptAndSavedByTheNextWriteThatWorks) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    const std::string failure = run_in_child([&]() -> std::string {
        CapturedLog log;
        auto store = open_preference_store(file, log.log);
        if (dynamic_cast<SqlitePreferenceStore*>(store.get()) == nullptr) return "not an SQLite store";
        // Written while there is still room, so that the journal exists and its size can be
        // measured below.
        store->set_int("AllScore", 7);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered later, so this saved copy can be put back without special
        // rights.
        const rlimit roomy = limit;
        std::error_code missing;
        const auto journal_size = std::filesystem::file_size(file.string() + "-wal", missing);
        if (missing) return "no write-ahead journal next to the store";
        // Leaves room for one more byte, so the next addition to the journal cannot be completed,
        // while everything written so far stays readable.
        limit.rlim_cur = journal_size + 1;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit file sizes";

        // Four refused writes touch three keys. The second AllScore write must replace the
        // remembered 8 with 9 without another error line.
        store->set_int("AllScore", 8);
        store->set_string("Level3", "On");
        store->set_int("Car5", 3);
        store->set_int("AllScore", 9);
        if (store->retry_unsaved()) return "a retry on the full disk said all was saved";
        const auto errors = log.at(LogLevel::kError);
        // One line per key: AllScore, Level3 and Car5. Neither the repeated AllScore nor the
        // failed retry adds one.
        if (errors.size() != 3) return "expected 3 error lines, got " + std::to_string(errors.size());
        // Keys come in sorted order and AllScore appears once, although Level3 was refused before
        // Car5.
        if (store->unsaved_keys() != std::vector<std::string>{"AllScore", "Car5", "Level3"})
            return "unsaved keys not named";
        if (!contains(errors[0], "\"AllScore\"") || !contains(errors[0], file.string()))
            return "error: " + errors[0];
        if (store->get_int("AllScore") != 9 || store->get_string("Level3") != "On" ||
            store->get_int("Car5") != 3) {
            return "failed writes not kept in memory";
        }

        ::setrlimit(RLIMIT_FSIZE, &roomy);
        // A new key is written, not one of the unsaved ones, to show that any write that works
        // takes the others with it.
        store->set_int("CarID", 2);
        if (log.at(LogLevel::kError).size() != 3) return "write after space came back failed";
        if (!store->unsaved_keys().empty()) return "unsaved keys left after a write that worked";
        return {};
    });
    ASSERT_EQ(failure, "");

    CapturedLog log;
    // Opened in the parent after the child has ended, so these values can only come from the file.
    auto store = open_preference_store(file, log.log);
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store->get_int("AllScore"), 9);
    EXPECT_EQ(store->get_string("Level3"), "On");
    EXPECT_EQ(store->get_int("Car5"), 3);
    EXPECT_EQ(store->get_int("CarID"), 2);
}

/// The words of the saving notice on the screen, or "" when none is up.
std::string saving_notice(World& world) {
    GameObject* notice = world.find(std::string(UnsavedProgressRetry::kNoticeName));
    // A notice that is missing, hidden or about to be removed counts as none.
    if (!notice || !notice->active_in_hierarchy() || notice->removal_pending()) return "";
    const std::vector<Text*> texts = notice->get_components_in_children<Text>();
    // With any other number of texts the result is something like "(2 texts)", which matches no
    // expected wording and so shows up in the failure.
    return texts.size() == 1 ? texts.front()->text() : "(" + std::to_string(texts.size()) + " texts)";
}

// Unsaved keys are tried again by the game once a second of play even when nothing is written;
// meanwhile a notice says that progress is not saved, then (once saving has held for a while)
// that it is again, and goes.
TEST(OpenPreferenceStore, UnsavedKeysAreSavedWithinASecondOfPlayOnceSpaceComesBack) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    const std::string failure = run_in_child([&]() -> std::string {
        CapturedLog log;
        World world(TimeSettings{}, open_preference_store(file, log.log));
        install_unsaved_progress_retry(world);
        // This first write succeeds and brings the journal into being, whose size sets the limit
        // below.
        world.prefs().set_int("AllScore", 1);
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit roomy = limit;
        std::error_code missing;
        limit.rlim_cur = std::filesystem::file_size(file.string() + "-wal", missing) + 1;
        // The error is tested first: on failure file_size returns the largest value, and adding 1
        // would wrap to a limit of zero.
        if (missing || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot limit file sizes";
        world.step(0.1f);
        if (!saving_notice(world).empty()) return "a notice while all is saved";
        world.prefs().set_int("AllScore", 2);
        // Two seconds in steps of 0.1 leave time for retries that must fail, so the key stays
        // unsaved and the notice appears.
        world.run_for(2.0f, 0.1f);
        if (world.prefs().unsaved_keys() != std::vector<std::string>{"AllScore"})
            return "the write was saved on a full disk";
        if (saving_notice(world) != UnsavedProgressRetry::kNotSavedWords)
            return "notice: " + saving_notice(world);
        ::setrlimit(RLIMIT_FSIZE, &roomy);
        // Slightly more than one second covers a full retry period, wherever in it the space came
        // back.
        world.run_for(1.05f, 0.1f);
        if (!world.prefs().unsaved_keys().empty()) return "not saved within a second of play";
        // The key is already saved, but the notice keeps its first wording until saving has held
        // for kSettledSeconds. This avoids announcing success that may not last.
        if (saving_notice(world) != UnsavedProgressRetry::kNotSavedWords) return "told too soon";
        world.run_for(UnsavedProgressRetry::kSettledSeconds, 0.1f);
        if (saving_notice(world) != UnsavedProgressRetry::kSavedAgainWords)
            return "notice: " + saving_notice(world);
        // The extra half second allows for step rounding and for the removal to take effect.
        world.run_for(UnsavedProgressRetry::kSavedAgainSeconds + 0.5f, 0.1f);
        if (!saving_notice(world).empty()) return "the notice stayed: " + saving_notice(world);
        return {};
    });
    ASSERT_EQ(failure, "");
    CapturedLog log;
    auto store = open_preference_store(file, log.log);
    EXPECT_EQ(store->get_int("AllScore"), 2);
}

TEST(OpenPreferenceStore, RowsOfOtherTypesReadAsAbsentWithAWarning) {
    ScratchDir dir;
    const auto file = dir / "progress.db";
    write_store(file, 0);
    // 4294967296 is 2 to the power 32, one past what 32 bits can hold. Cut down to an int32 it
    // would also read as 0, so it is the warning count below that shows the row was rejected and
    // not truncated.
    run_sql(file, "INSERT INTO preferences VALUES ('big', 4294967296), ('real', 1.5), ('blob', x'00ff')");
    CapturedLog log;
    auto store = open_preference_store(file, log.log);
    ASSERT_NE(dynamic_cast<SqlitePreferenceStore*>(store.get()), nullptr);
    EXPECT_EQ(log.at(LogLevel::kWarning).size(), 3u);
    EXPECT_TRUE(log.at(LogLevel::kError).empty());
    EXPECT_EQ(store->get_int("big"), 0);
    EXPECT_EQ(store->get_int("real"), 0);
    EXPECT_EQ(store->get_string("blob"), "");
    EXPECT_EQ(store->get_int("AllScore"), 4200);
    // A row of an unusable type does not block its key: writing replaces it with a proper integer.
    store->set_int("big", 5);
    EXPECT_EQ(store->get_int("big"), 5);
}

/// Sets or clears an environment variable for the life of the object, then puts it back.
class EnvOverride {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
    // literals. The old value is copied before the change, because setenv may invalidate what
    // getenv returned.
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        apply(value);
    }
    ~EnvOverride() { apply(old_); }
    // A copy would put the old value back a second time, possibly over a newer setting.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        // An empty optional removes the variable, while an empty string sets it to nothing. The
        // path cases below rely on that difference.
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    // Empty when the variable was not set before, in which case the destructor removes it again.
    std::optional<std::string> old_;
};

TEST(DefaultStorePath, FollowsTheDataFolderConvention) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // XDG_DATA_HOME counts only as an absolute path; unset, empty or relative, it gives way to
    // .local/share under HOME. With neither variable the path is relative, so it depends on the
    // working directory.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/p", "/data/xdg/harvelwind/progress.db"},
        {std::nullopt, "/home/p", "/home/p/.local/share/harvelwind/progress.db"},
        {"", "/home/p", "/home/p/.local/share/harvelwind/progress.db"},
        {"relative/dir", "/home/p", "/home/p/.local/share/harvelwind/progress.db"},
        {std::nullopt, std::nullopt, "harvelwind/progress.db"},
    };
    for (const auto& c : cases) {
        // Both overrides last for one iteration, so no case sees the values of the one before it.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(default_store_path(), std::filesystem::path(c.expected))
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace hw

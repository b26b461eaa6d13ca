/*
 * Gives the game a store to play with, which is never null: the SQLite file, a new SQLite file
 * after a damaged one was renamed, or a memory store. The folder is made first, then the file is
 * opened. A rename and a second open follow only when the first open found damage, read no entries
 * and the file may be replaced. Each way that ends on memory logs its reason once.
 */
#include "engine/prefs/open_preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "engine/prefs/damaged_store.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace hw {
namespace {

// The reason is put in the middle of a sentence, so callers pass a clause without a capital or a
// full stop.
void report_unusable(Log& log, const std::filesystem::path& path, const std::string& reason) {
    log.error("preference store \"" + path.string() + "\" cannot be used: " + reason +
              "; the game runs on memory and this session's progress will not be saved");
}

/// True when the file at `path` and its folder may be changed by this process, so a damaged file
/// can be moved aside and a new one made; a read-only file is left as its owner made it.
bool can_replace(const std::filesystem::path& path) {
#ifdef __EMSCRIPTEN__
    // The browser's file system has one user and aborts on any flag.
    constexpr int kAccessFlags = 0;
#else
    // Asks with the effective user and group ids, which opening and renaming go by; without the
    // flag the real ids would be used.
    constexpr int kAccessFlags = AT_EACCESS;
#endif
    // A rename changes the folder, so write access to the file alone is not enough. A bare file
    // name has no parent and stands in the working directory.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, kAccessFlags) == 0 &&
           ::faccessat(AT_FDCWD, folder.c_str(), W_OK, kAccessFlags) == 0;
}

/// The absolute path in environment variable `name`, or an empty path when unset, empty or relative.
std::filesystem::path absolute_from_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

}  // namespace

std::unique_ptr<PreferenceStore> open_preference_store(const std::filesystem::path& path, Log& log,
                                                       DamagedStore damaged, bool* read) {
    // Set before the first early return, so a folder that cannot be made reports false.
    if (read) *read = false;
    if (path.has_parent_path()) {
        std::error_code error;
        // The call also returns false when the folder is already there, so the error code is
        // tested and not the result.
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            report_unusable(log, path, "cannot create its folder (" + error.message() + ")");
            return std::make_unique<MemoryPreferenceStore>();
        }
    }
    auto opened = SqlitePreferenceStore::open(path, log);
    if (read) *read = opened.read;
    if (opened.store) return std::move(opened.store);
    // Entries that could still be read count for more than a fresh start: then the file stays
    // where it is and the game plays from memory with those values.
    if (damaged == DamagedStore::kKeepAsideAndStartNew && opened.damaged && opened.readable.empty() &&
        can_replace(path)) {
        std::string kept_error;
        const std::optional<std::filesystem::path> kept = keep_damaged_store_aside(path, kept_error);
        if (!kept) {
            report_unusable(log, path, opened.error + "; " + kept_error);
            return std::make_unique<MemoryPreferenceStore>();
        }
        auto started = SqlitePreferenceStore::open(path, log);
        if (!started.store) {
            report_unusable(log, path,
                            opened.error + "; it is kept as \"" + kept->string() +
                                "\" but a new store could not be started: " + started.error);
            return std::make_unique<MemoryPreferenceStore>(started.readable);
        }
        log.error("preference store \"" + path.string() + "\" was damaged (" + opened.error +
                  "): it is kept as \"" + kept->string() +
                  "\" and a new store was started; the game starts afresh and saves again");
        // The path now names the new file, which was read, so the first open's answer is replaced.
        if (read) *read = true;
        return std::move(started.store);
    }
    report_unusable(log, path, opened.error);
    return std::make_unique<MemoryPreferenceStore>(opened.readable);
}

std::filesystem::path default_store_path() {
    const std::filesystem::path file = std::filesystem::path("harvelwind") / "progress.db";
    // A relative value counts as unset: with XDG_DATA_HOME=data the next line tries HOME.
    if (auto data = absolute_from_env("XDG_DATA_HOME"); !data.empty()) return data / file;
    if (auto home = absolute_from_env("HOME"); !home.empty()) return home / ".local" / "share" / file;
    return file;
}

}  // namespace hw

#include "engine/prefs/open_preference_store.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/sqlite_preference_store.h"

namespace hw {
namespace {

void report_unusable(Log& log, const std::filesystem::path& path, const std::string& reason) {
    log.error("preference store \"" + path.string() + "\" cannot be used: " + reason +
              "; the game runs on memory and this session's progress will not be saved");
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
                                                       bool* read) {
    if (read) *read = false;
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            report_unusable(log, path, "cannot create its folder (" + error.message() + ")");
            return std::make_unique<MemoryPreferenceStore>();
        }
    }
    auto opened = SqlitePreferenceStore::open(path, log);
    if (read) *read = opened.read;
    if (opened.store) return std::move(opened.store);
    report_unusable(log, path, opened.error);
    return std::make_unique<MemoryPreferenceStore>(opened.readable);
}

std::filesystem::path default_store_path() {
    const std::filesystem::path file = std::filesystem::path("harvelwind") / "progress.db";
    if (auto data = absolute_from_env("XDG_DATA_HOME"); !data.empty()) return data / file;
    if (auto home = absolute_from_env("HOME"); !home.empty()) return home / ".local" / "share" / file;
    return file;
}

}  // namespace hw

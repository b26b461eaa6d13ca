/*
 * Renames a store and its SQLite journal files to a free, time-stamped name beside it. The name is
 * chosen first and counts as free only when none of the journal names built on it exists either,
 * so the journals find free names too. The store moves before its journals: if that rename fails,
 * all files are still in place.
 */
#include "engine/prefs/damaged_store.h"

#include <array>
#include <system_error>

namespace hw {
namespace {

/// The journal files SQLite keeps beside a store, by the suffix added to its name.
constexpr std::array<const char*, 3> kJournalSuffixes = {"-wal", "-shm", "-journal"};

// Links are not followed, so a link whose target is gone still counts as taken.
bool taken(const std::filesystem::path& name) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ignored))) return true;
    for (const char* suffix : kJournalSuffixes)
        if (std::filesystem::exists(std::filesystem::symlink_status(name.string() + suffix, ignored)))
            return true;
    return false;
}

}  // namespace

std::filesystem::path damaged_store_name(const std::filesystem::path& store, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = store.string() + ".damaged-" + stamp;
    std::filesystem::path name = base;
    // The number goes on the bare base each time: with the plain name and "-2" taken, the third
    // candidate ends in "-3".
    for (int copy = 2; taken(name); ++copy)
        name = base + "-" + std::to_string(copy);
    return name;
}

std::optional<std::filesystem::path> keep_damaged_store_aside(const std::filesystem::path& store,
                                                              std::string& error) {
    const std::filesystem::path kept = damaged_store_name(store, std::time(nullptr));
    std::error_code failed;
    std::filesystem::rename(store, kept, failed);
    if (failed) {
        error = "it could not be moved to \"" + kept.string() + "\" (" + failed.message() + ")";
        return std::nullopt;
    }
    for (const char* suffix : kJournalSuffixes) {
        const std::filesystem::path journal = store.string() + suffix;
        std::error_code missing;
        if (!std::filesystem::exists(std::filesystem::symlink_status(journal, missing))) continue;
        std::error_code ignored;
        // SQLite finds a journal by the database's name plus the suffix, so the journal has to
        // follow the new name.
        std::filesystem::rename(journal, kept.string() + suffix, ignored);
        // A journal left behind would be read against the new store: it goes even if it cannot be kept.
        if (ignored) std::filesystem::remove(journal, ignored);
    }
    return kept;
}

}  // namespace hw

#pragma once
// Choosing the preference store the game plays with: the player's SQLite file, or memory when it cannot be
// used.

#include <filesystem>
#include <memory>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace hw {

/// Opens the store at `path` for the game, creating its folder and file when missing. Unless
/// `damaged` says to leave it alone, a damaged file (or one that is no database at all) that the
/// game may replace is kept aside under a dated
/// name with its journal (see keep_damaged_store_aside), a new store is started in its place and one
/// error line on `log` names both files. Any other file that cannot be opened, read or written
/// (another program's database, read-only, folder cannot be created), or a damaged one that cannot
/// be moved, is never overwritten, truncated or deleted: one error line naming the path and the
/// reason goes to `log`, and a memory store is returned, holding what could be read from a readable
/// file, so the game plays on without saving. `log` must outlive the returned store. `read`, when
/// given, is set to whether what the file holds could be read (a usable store, or one read
/// read-only).
/// What open_preference_store does with a damaged file.
enum class DamagedStore {
    kKeepAsideAndStartNew,  ///< the game's way: keep it aside, start a new store
    kLeaveAlone,            ///< the tools' way: touch nothing and run on memory, as for any unusable file
};

std::unique_ptr<PreferenceStore> open_preference_store(
    const std::filesystem::path& path, Log& log, DamagedStore damaged = DamagedStore::kKeepAsideAndStartNew,
    bool* read = nullptr);

/// Where the player's progress lives: $XDG_DATA_HOME/harvelwind/progress.db when that variable holds an
/// absolute path, else $HOME/.local/share/harvelwind/progress.db, else harvelwind/progress.db under the
/// working directory.
std::filesystem::path default_store_path();

}  // namespace hw

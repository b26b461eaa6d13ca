#pragma once
// Choosing the preference store the game plays with: the player's SQLite file, or memory when it cannot be
// used.

#include <filesystem>
#include <memory>

#include "platform/log.h"
#include "platform/preference_store.h"

namespace hw {

/// Opens the store at `path` for the game, creating its folder and file when missing. When the file
/// cannot be opened, read or written (not a database, damaged, read-only, folder cannot be created)
/// it is never overwritten, truncated or deleted: one error line naming the path and the reason goes
/// to `log`, and a memory store is returned, holding what could be read from a readable file, so the
/// game plays on without saving. `log` must outlive the returned store. `read`, when given, is set
/// to whether what the file holds could be read (a usable store, or one read read-only).
std::unique_ptr<PreferenceStore> open_preference_store(const std::filesystem::path& path, Log& log,
                                                       bool* read = nullptr);

/// Where the player's progress lives: $XDG_DATA_HOME/harvelwind/progress.db when that variable holds an
/// absolute path, else $HOME/.local/share/harvelwind/progress.db, else harvelwind/progress.db under the
/// working directory.
std::filesystem::path default_store_path();

}  // namespace hw

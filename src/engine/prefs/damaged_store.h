#pragma once
// Keeping a damaged progress store aside, so that a new one can start in its place.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace hw {

/// The name a damaged store at `store` is kept under: "<store>.damaged-YYYYMMDD-HHMMSS" for the
/// local time `when`, with "-2", "-3", ... added when that name (or its journal's) is taken, so an
/// earlier copy is never overwritten.
std::filesystem::path damaged_store_name(const std::filesystem::path& store, std::time_t when);

/// Moves the store file at `store` and its journal files ("-wal", "-shm", "-journal") to
/// damaged_store_name(store, now), the journals beside it under the same suffixes, so the copy
/// still opens as it was. Gives the new path of the store, or nothing with `error` set when the
/// store could not be moved (then nothing was moved).
std::optional<std::filesystem::path> keep_damaged_store_aside(const std::filesystem::path& store,
                                                              std::string& error);

}  // namespace hw

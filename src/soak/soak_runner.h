#pragma once
// `harvelwind soak`: many worlds of random play in parallel processes, failures shrunk to the
// console script that replays them, and a summary.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "soak/soak_world.h"

namespace hw {

/// Options of `harvelwind soak`.
struct SoakOptions {
    std::string content_dir;    ///< the bundled content folder
    std::string settings_path;  ///< settings file ("": settings.toml in the content folder)
    std::uint64_t seed = 1;     ///< the soak's seed; world i plays from (seed, i)
    int worlds = 8;             ///< number of worlds (without `wall_seconds`)
    double seconds = 120.0;     ///< real seconds of play per world
    int jobs = 0;               ///< worlds playing at once, each in its own process (0: one per core)
    std::optional<double> wall_seconds;  ///< keep starting worlds until this much wall time has passed
    std::string prefs_dir;               ///< where the worlds' stores live ("": a temporary folder, removed)
    std::string failures_dir = "soak-failures";  ///< where failing scripts are written
    bool shrink = true;                          ///< shrink each failing script
    bool progress = true;                        ///< a line per finished world on `err`
    std::string replay_file;                     ///< replay this failing script instead of soaking
    SoakFault plant = SoakFault::kNone;          ///< a fault planted in every store (to test the soak)
};

/// What a soak found, for the caller (and tests).
struct SoakOutcome {
    SoakStats stats;
    int worlds = 0;
    int failures = 0;
    double wall_seconds = 0.0;
    std::vector<std::string> failure_files;  ///< the scripts written, one per failure
};

/// The planted fault named `name` ("none", "double-payment", "repeat-reward", "slower-record",
/// "stray-record", "short-ghost", "trial-pays"), or nullopt.
std::optional<SoakFault> parse_soak_fault(const std::string& name);

/// Parses a duration: seconds ("90", "90s"), minutes ("20m") or hours ("1h"); nullopt when bad.
std::optional<double> parse_soak_duration(const std::string& text);

/// Runs the soak `options` describe, printing failures and the summary to `out` and progress to
/// `err`. Returns the outcome; `status` gets the exit status (0 nothing broke, 1 a failure, 2 the
/// soak could not start: bad settings or options).
SoakOutcome run_soak(const SoakOptions& options, std::ostream& out, std::ostream& err, int& status);

/// `harvelwind soak --replay FILE`: replays a script the soak wrote (its header names the start
/// scene and the ad network's seed) with the soak's checks; prints what broke. Exit status 0 when
/// nothing broke, 1 when a rule broke, 2 when the file cannot be read.
int run_soak_replay(const SoakOptions& options, std::ostream& out, std::ostream& err);

/// The header line that names a script's start: `# soak-replay --scene "NAME" --seed N`.
std::string soak_replay_header(const SoakLife& life);
/// Reads a script the soak wrote: the start from its header and every line after it; false with
/// `error` set when the file cannot be read or has no header.
bool read_soak_script(const std::string& path, SoakLife& life, std::string& error);

}  // namespace hw

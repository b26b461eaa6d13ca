#pragma once
// `harvelwind prefs`: look at and change the player's progress store from the command line.

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace hw {

/// Exit status of `prefs set` when the value did not reach the file (as `play`'s "not saved").
inline constexpr int kPrefsNotSaved = 3;

/// What `harvelwind prefs` was asked to do; filled by the parser of add_prefs_command.
struct PrefsOptions {
    enum class Action { kNone, kList, kGet, kSet };
    Action action = Action::kNone;
    std::string key;
    std::string value;
    bool as_int = false;     ///< set: the value must be a whole number in int32 range
    bool as_text = false;    ///< set: store the value as a text even when it is a number
    std::string store_path;  ///< empty: default_store_path()
};

/// Adds the `prefs` command (list, get KEY, set KEY VALUE [--int|--text], --prefs PATH) to `app`;
/// parsing fills `options`, which must outlive the parse. Returns the new subcommand.
CLI::App* add_prefs_command(CLI::App& app, PrefsOptions& options);

/// Runs a parsed `prefs` command: listing lines `key = value` (texts quoted) and results go to
/// `out`, problems to `err`. Opens the store like `play` does (a file it cannot use is never
/// overwritten); list and get never create a missing file. Returns the exit status: 0 done (list
/// and get also when the file could only be read read-only), 1 when the key is absent, the file is
/// missing or cannot be read, or the value is refused, kPrefsNotSaved when set could not write the
/// value to the file (read-only, full disk).
int run_prefs_command(const PrefsOptions& options, std::ostream& out, std::ostream& err);

/// Parses `args` (what follows `harvelwind prefs`) and runs it; bad arguments print the usage
/// error to `err` and return 2, the exit status of every usage mistake. For tests and tools.
int prefs_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hw

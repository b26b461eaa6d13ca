#pragma once
// `harvelwind records`: the table of best times of every mission stage and parking level.

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace hw {

/// What `harvelwind records` was asked; filled by the parser of add_records_command.
struct RecordsOptions {
    std::string store_path;  ///< empty: default_store_path()
};

/// Adds the `records` command (--prefs PATH) to `app`; `options` must outlive the parse.
CLI::App* add_records_command(CLI::App& app, RecordsOptions& options);

/// Prints the records table of the store to `out`, without playing and without writing: a missing
/// file prints the empty table (every time "-") with a note on `err`. Returns 0, or 1 when the file
/// exists but cannot be used (what could be read is still printed).
int run_records_command(const RecordsOptions& options, std::ostream& out, std::ostream& err);

/// Parses `args` (what follows `harvelwind records`) and runs it; usage mistakes return 2.
int records_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace hw

#pragma once
// Parsing one command's arguments alone, as `harvelwind NAME ARGS...` would: for the tests and for the
// commands that are also called from code.

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace hw {

/// Parses `name` followed by `args` with `app` (which holds the command `name`). Returns the exit
/// status when parsing ended the command (0 for --help, 2 for a usage mistake, message printed), or
/// nothing when the command should run.
std::optional<int> parse_subcommand(CLI::App& app, const std::string& name,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err);

}  // namespace hw

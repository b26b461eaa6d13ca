#pragma once
// A playthrough: the route through the game written as console commands in text files.

#include <filesystem>
#include <string>
#include <vector>

#include "harness/console_commands.h"

namespace hw {

/// One non-blank line of a playthrough file and where it was written.
struct PlaythroughLine {
    std::string file;  ///< the file as messages name it
    int line = 0;      ///< 1-based
    std::string text;  ///< the line as written
};

/// Every command line of a playthrough in playing order, or why it could not be read.
struct Playthrough {
    std::vector<PlaythroughLine> lines;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Reads a playthrough: `source` is one file, or a folder whose `*.txt` files are read in file-name
/// order. Blank and comment-only lines are left out. Files are named in messages relative to
/// `shown_from` when they lie below it, else as given. A folder without playthrough files, or a
/// file that cannot be read, is an error.
Playthrough load_playthrough(const std::filesystem::path& source, const std::filesystem::path& shown_from);

/// Checks every line, then runs them in order on `console`, stopping at the first failure or at
/// a quit. Returns true when every line ran (or the session was quit); on a failure false, with
/// `failure` set to "playthrough: <file>:<line>: <why>".
bool run_playthrough(Console& console, const Playthrough& playthrough, std::string& failure);

}  // namespace hw

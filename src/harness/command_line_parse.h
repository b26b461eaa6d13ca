#pragma once
// Splitting one console or playthrough line into words.

#include <string>
#include <string_view>
#include <vector>

namespace hw {

/// The words of one line, or why it could not be split.
struct CommandLine {
    std::vector<std::string> words;  ///< empty for a blank or comment-only line
    std::string error;               ///< "" when the line split cleanly
    bool ok() const { return error.empty(); }
};

/// Splits `line` at blanks. `#` outside quotes starts a comment that runs to the end of the line.
/// Double quotes group a word that holds blanks or `#` ("" is an empty word); inside them `\"`
/// stands for a quote and `\\` for a backslash. An unclosed quote is an error.
CommandLine parse_command_line(std::string_view line);

/// The words joined back into a line that parses to the same words: words holding blanks, `#`,
/// quotes or nothing are quoted. Used to echo commands and in error messages.
std::string join_command_line(const std::vector<std::string>& words);

}  // namespace hw

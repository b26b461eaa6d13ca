// Splitting one console or playthrough line into words.

#include "harness/command_line_parse.h"

namespace hw {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool needs_quotes(const std::string& word) {
    if (word.empty()) return true;
    for (char c : word)
        if (is_blank(c) || c == '#' || c == '"' || c == '\\') return true;
    return false;
}

}  // namespace

CommandLine parse_command_line(std::string_view line) {
    CommandLine result;
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        bool quoted_word = false;
        // Quoted and bare pieces that touch build one word: a"b c"d gives ab cd. A # outside
        // quotes ends the word even in its middle, so a#b gives a and a comment.
        while (i < line.size() && !is_blank(line[i]) && line[i] != '#') {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            quoted_word = true;
            const std::size_t opened = i++;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character stays in the word, as does a backslash
                // outside quotes.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word += c;
            }
            if (!closed) {
                // Words split before the bad quote are dropped, so a caller cannot run half a
                // line. Columns count from 1: in say "hi the quote has index 4 and is reported as
                // column 5.
                result.words.clear();
                result.error = "unclosed quote at column " + std::to_string(opened + 1);
                return result;
            }
        }
        // The flag keeps "" as an empty word, which the test for an empty string alone would drop.
        if (!word.empty() || quoted_word) result.words.push_back(std::move(word));
    }
    return result;
}

std::string join_command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) line += ' ';
        if (!needs_quotes(word)) {
            line += word;
            continue;
        }
        line += '"';
        for (char c : word) {
            // Writes the two escapes the parser undoes inside quotes: a\b becomes "a\\b".
            if (c == '"' || c == '\\') line += '\\';
            line += c;
        }
        line += '"';
    }
    return line;
}

}  // namespace hw

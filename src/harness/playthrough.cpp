// A playthrough: the route through the game written as console commands in text files.

#include "harness/playthrough.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "harness/command_line_parse.h"

namespace hw {

namespace {

// Gives the path relative to `shown_from` only for a file below it: "/game/routes/a.txt" shown
// from "/game" becomes "routes/a.txt". Otherwise the path comes back as it was given.
std::string shown_name(const std::filesystem::path& file, const std::filesystem::path& shown_from) {
    if (shown_from.empty()) return file.string();
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(file, error);
    const std::filesystem::path base = std::filesystem::weakly_canonical(shown_from, error);
    if (error) return file.string();
    const std::filesystem::path relative = absolute.lexically_relative(base);
    // An empty result means that no relative path exists between the two, and a leading ".." means
    // that the file lies outside the base folder.
    if (relative.empty() || *relative.begin() == "..") return file.string();
    return relative.generic_string();
}

// Appends to `out.lines`, so files read one after another join into one sequence. On failure the
// lines of earlier files stay and `out.error` is set.
bool read_file(const std::filesystem::path& file, const std::string& shown, Playthrough& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = "cannot read " + shown;
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // Binary mode can leave the carriage return of a CRLF line end in the text.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        CommandLine parsed = parse_command_line(text);
        // Only lines that parse cleanly to no words are dropped. A line with a parse error is
        // kept, so that it reaches the check in run_playthrough with its file and number.
        if (parsed.ok() && parsed.words.empty()) continue;
        out.lines.push_back({shown, number, text});
    }
    return true;
}

}  // namespace

Playthrough load_playthrough(const std::filesystem::path& source, const std::filesystem::path& shown_from) {
    Playthrough playthrough;
    std::error_code error;
    // A path that does not exist is no directory either, so it goes to read_file, which reports it
    // as unreadable.
    if (!std::filesystem::is_directory(source, error)) {
        read_file(source, shown_name(source, shown_from), playthrough);
        return playthrough;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(source, error))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    if (error) {
        playthrough.error = "cannot read the folder " + shown_name(source, shown_from);
        return playthrough;
    }
    if (files.empty()) {
        playthrough.error = "no playthrough files (*.txt) in " + shown_name(source, shown_from);
        return playthrough;
    }
    // Directory iteration has no fixed order, so sorting makes the route repeatable. Names compare
    // as text: "10.txt" comes before "2.txt", while "02.txt" comes before "10.txt".
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    for (const auto& file : files)
        if (!read_file(file, shown_name(file, shown_from), playthrough)) break;
    return playthrough;
}

// Does not look at `playthrough.error`, so callers test ok() first; a playthrough without lines
// succeeds.
bool run_playthrough(Console& console, const Playthrough& playthrough, std::string& failure) {
    const auto fail = [&](const PlaythroughLine& line, const std::string& why) {
        failure = "playthrough: " + line.file + ":" + std::to_string(line.line) + ": " + why;
        return false;
    };
    // A separate pass over all lines, so that a bad line near the end is reported before the first
    // command has run.
    for (const PlaythroughLine& line : playthrough.lines)
        if (std::string problem = console.check_line(line.text); !problem.empty()) return fail(line, problem);
    for (const PlaythroughLine& line : playthrough.lines) {
        CommandResult result = console.run_line(line.text);
        if (!result.ok) return fail(line, result.error);
        if (result.quit) return true;
    }
    return true;
}

}  // namespace hw

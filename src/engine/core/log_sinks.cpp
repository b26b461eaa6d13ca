// Log sinks of the runtime.

#include "engine/core/log_sinks.h"

namespace hw {

// Writes log lines to a stdio stream and answers queries on captured ones by scanning them in the
// order they arrived; the queries return copies and change nothing.
void StreamLogSink::write(LogLevel level, std::string_view text) {
    if (level != LogLevel::kInfo) std::fprintf(stream_, "[%s] ", std::string(log_level_name(level)).c_str());
    // Written by length, because a string_view need not end in a null character.
    std::fwrite(text.data(), 1, text.size(), stream_);
    std::fputc('\n', stream_);
    std::fflush(stream_);
}

std::vector<std::string> CaptureLogSink::texts() const {
    std::vector<std::string> result;
    for (const auto& line : lines_)
        result.push_back(line.text);
    return result;
}

std::vector<std::string> CaptureLogSink::texts(LogLevel level) const {
    std::vector<std::string> result;
    for (const auto& line : lines_)
        if (line.level == level) result.push_back(line.text);
    return result;
}

std::size_t CaptureLogSink::count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        n += line.level == level ? 1 : 0;
    return n;
}

bool CaptureLogSink::contains(std::string_view part) const {
    // An empty part matches any line, so the result is then false just when nothing was captured.
    for (const auto& line : lines_)
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace hw

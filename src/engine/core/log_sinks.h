#pragma once
// Log sinks of the runtime: the terminal for the app, a capture for tests.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace hw {

/// Prints each line to a stdio stream: info lines as they are, warnings and errors behind
/// "[warning] " and "[error] ". Flushes after every line so an interrupted run loses nothing.
class StreamLogSink final : public LogSink {
public:
    explicit StreamLogSink(std::FILE* stream = stdout) : stream_(stream) {}
    void write(LogLevel level, std::string_view text) override;

private:
    std::FILE* stream_;
};

/// One captured line.
struct LogLine {
    LogLevel level;
    std::string text;
    friend bool operator==(const LogLine&, const LogLine&) = default;
};

/// Keeps every line in memory, undecorated, for tests and for comparing runs.
class CaptureLogSink final : public LogSink {
public:
    void write(LogLevel level, std::string_view text) override {
        lines_.push_back({level, std::string(text)});
    }
    /// Every line in order.
    const std::vector<LogLine>& lines() const { return lines_; }
    /// The texts of every line (or only those of `level`) in order.
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    /// Number of lines at `level`.
    std::size_t count(LogLevel level) const;
    /// True when some line's text contains `part`.
    bool contains(std::string_view part) const;
    /// Forgets every captured line.
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace hw

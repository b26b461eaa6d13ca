#pragma once
// The engine log as the scripts see it: lines of plain text with a level.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hw {

/// Severity of one log line.
enum class LogLevel { kInfo, kWarning, kError };

/// Text name of a level ("info", "warning", "error").
constexpr std::string_view log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::kInfo:
            return "info";
        case LogLevel::kWarning:
            return "warning";
        case LogLevel::kError:
            return "error";
    }
    return "info";
}

/// Receives every line written to a Log; decoration (prefixes, colours) is the sink's business.
class LogSink {
public:
    virtual ~LogSink() = default;
    /// Called once per line, on the main thread, with the exact text the writer gave.
    virtual void write(LogLevel level, std::string_view text) = 0;
};

/// The world's log: forwards each line unchanged to every attached sink, in attach order.
class Log {
public:
    /// Attaches a sink that the log keeps alive; returns it for the caller's own use.
    LogSink& add_sink(std::shared_ptr<LogSink> sink) {
        sinks_.push_back(std::move(sink));
        return *sinks_.back();
    }
    /// Detaches every sink.
    void clear_sinks() { sinks_.clear(); }

    /// Writes one line at the given level.
    void write(LogLevel level, std::string_view text) {
        for (auto& sink : sinks_)
            sink->write(level, text);
    }
    /// Writes one info line.
    void info(std::string_view text) { write(LogLevel::kInfo, text); }
    /// Writes one warning line.
    void warning(std::string_view text) { write(LogLevel::kWarning, text); }
    /// Writes one error line.
    void error(std::string_view text) { write(LogLevel::kError, text); }

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace hw

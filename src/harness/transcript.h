#pragma once
// What a play session has said so far: commands, narration, engine log lines, results.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace hw {

/// `text` with its control characters written out so a terminal shows them instead of acting on
/// them: tab, newline and carriage return as \t, \n and \r, the others (and DEL) as \xNN.
/// Other bytes, UTF-8 included, are kept.
std::string escape_control(std::string_view text);

/// The lines of one play session in the order they were said. Each line is kept (for `save`) and,
/// unless the transcript is muted, printed at once to its stream and flushed, so that a run killed
/// in the middle has printed everything up to that moment. Owned by the session; outlives the
/// world whose log writes into it.
class Transcript {
public:
    /// A transcript printing to `stream` (nullptr: keep only).
    explicit Transcript(std::FILE* stream = stdout) : stream_(stream) {}

    /// Adds one line (without its newline); its control characters are escaped (escape_control).
    void line(std::string_view text);
    /// Adds one line that is printed even while the transcript is muted: a failure.
    void alert(std::string_view text);
    /// Keeps one line without printing it (a command the person at the terminal typed).
    void record(std::string_view text) { lines_.push_back(escape_control(text)); }
    /// Stops (true) or resumes (false) printing; lines are still kept.
    void set_muted(bool muted) { muted_ = muted; }
    /// Every line so far.
    const std::vector<std::string>& lines() const { return lines_; }
    /// Writes every line so far to `path`; false with `error` set when the file cannot be written.
    bool save(const std::filesystem::path& path, std::string& error) const;

private:
    std::FILE* stream_;
    bool muted_ = false;
    std::vector<std::string> lines_;
};

/// A log sink writing engine log lines into a transcript: info lines as they are, warnings and
/// errors behind "[warning] " and "[error] " (as on the terminal); errors are printed even while
/// the transcript is muted. The simulated ad network's own info lines ("ads: ...") are kept in
/// the transcript without being printed, unless asked for; while a trace runs they go to it too.
class TranscriptLogSink final : public LogSink {
public:
    /// What happens to the ad network's own lines.
    struct Options {
        bool print_ads = false;                            ///< print them like other lines
        std::function<void(std::string_view line)> trace;  ///< when set, gets "trace: ads: ..."
    };
    /// A sink for `transcript`, which must outlive it.
    explicit TranscriptLogSink(Transcript& transcript) : transcript_(transcript) {}
    /// A sink for `transcript` that treats the ad network's lines as `options` say.
    TranscriptLogSink(Transcript& transcript, Options options)
        : transcript_(transcript), options_(std::move(options)) {}
    void write(LogLevel level, std::string_view text) override;

private:
    Transcript& transcript_;
    Options options_;
};

}  // namespace hw

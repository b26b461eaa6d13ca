// What a play session has said so far.

#include "transcript.h"

#include <fstream>

namespace hw {

void Transcript::line(std::string_view text) {
    // Stored before the mute check, so save also writes lines that were never shown.
    lines_.emplace_back(text);
    if (muted_ || !stream_) return;
    std::fwrite(text.data(), 1, text.size(), stream_);
    std::fputc('\n', stream_);
    // Flushing per line makes text appear at once, even when the stream is buffered.
    std::fflush(stream_);
}

bool Transcript::save(const std::filesystem::path& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write \"" + path.string() + "\"";
        return false;
    }
    for (const std::string& text : lines_)
        out << text << '\n';
    // Buffered writes may fail only when flushed, for example on a full disk, so the stream is
    // tested again afterwards.
    out.flush();
    if (!out) {
        error = "cannot write \"" + path.string() + "\"";
        return false;
    }
    return true;
}

void TranscriptLogSink::write(LogLevel level, std::string_view text) {
    if (level == LogLevel::kInfo) {
        transcript_.line(text);
        return;
    }
    // A non-info line is assembled whole first, so prefix and text form one transcript entry.
    std::string decorated = "[";
    decorated += log_level_name(level);
    decorated += "] ";
    decorated += text;
    transcript_.line(decorated);
}

}  // namespace hw

// What a play session has said so far.

#include "harness/transcript.h"

#include <fstream>

namespace hw {

std::string escape_control(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass for control characters
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += "\\x";
            // Two hex digits, high half first: byte 0x1b becomes \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

void Transcript::line(std::string_view raw) {
    const std::string text = escape_control(raw);
    // Kept before the mute test, so that `save` also writes what was not printed.
    lines_.push_back(text);
    if (muted_ || !stream_) return;
    std::fwrite(text.data(), 1, text.size(), stream_);
    std::fputc('\n', stream_);
    std::fflush(stream_);
}

void Transcript::alert(std::string_view raw) {
    // Puts back the earlier state afterwards, so an alert neither mutes nor unmutes the lines that
    // follow.
    const bool muted = muted_;
    muted_ = false;
    line(raw);
    muted_ = muted;
}

bool Transcript::save(const std::filesystem::path& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write \"" + path.string() + "\"";
        return false;
    }
    for (const std::string& text : lines_)
        out << text << '\n';
    // Pushes buffered text out now, so that a failed write, such as on a full disk, shows in the
    // check below.
    out.flush();
    if (!out) {
        error = "cannot write \"" + path.string() + "\"";
        return false;
    }
    return true;
}

void TranscriptLogSink::write(LogLevel level, std::string_view text) {
    static constexpr std::string_view kAdsPrefix = "ads: ";
    if (level == LogLevel::kInfo) {
        // substr shortens itself to the text, so a line shorter than the prefix simply compares
        // unequal.
        if (text.substr(0, kAdsPrefix.size()) != kAdsPrefix || options_.print_ads) {
            transcript_.line(text);
            return;
        }
        // Recorded without printing. The trace receives its own escaped copy, since it does not
        // pass through the transcript.
        transcript_.record(text);
        if (options_.trace) options_.trace("trace: " + escape_control(text));
        return;
    }
    std::string decorated = "[";
    decorated += log_level_name(level);
    decorated += "] ";
    decorated += text;
    if (level == LogLevel::kError)
        transcript_.alert(decorated);
    else
        transcript_.line(decorated);
}

}  // namespace hw

#pragma once
// A recording's sound track as a WAV file, written as the frames come.

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

namespace hw::window {

/// Writes 16-bit PCM stereo to a WAV file as it is mixed; the header's sizes are filled in by
/// close() (also on destruction). Owned by the recorder.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates (or replaces) `path` for sound at `rate` Hz; false with `error` when it cannot.
    bool open(const std::string& path, int rate, std::string& error);
    /// Appends interleaved left/right samples; false once a write failed.
    bool append(std::span<const std::int16_t> samples);
    /// Fills in the header and closes the file; nothing when not open.
    void close();
    /// True between a successful open and close.
    bool is_open() const { return file_.is_open(); }
    /// Stereo frames written so far.
    std::uint64_t frames_written() const { return samples_written_ / 2; }

private:
    void write_header();

    std::ofstream file_;
    int rate_ = 44100;
    std::uint64_t samples_written_ = 0;
};

}  // namespace hw::window

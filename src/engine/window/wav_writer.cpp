// WAV files of 16-bit stereo PCM.

#include "engine/window/wav_writer.h"

#include <array>
#include <cstring>

namespace hw::window {

namespace {

// Writes 16-bit stereo sound to a WAV file whose length is not known until the end. open() writes
// a header with a data size of zero, append() adds samples behind it and counts them, and close()
// goes back and writes the header again with the final sizes. Numbers are stored byte by byte,
// lowest first, as the format demands on any machine.
void put_u32(std::array<char, 44>& header, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        header[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

void put_u16(std::array<char, 44>& header, std::size_t at, std::uint16_t value) {
    header[at] = static_cast<char>(value & 0xffu);
    header[at + 1] = static_cast<char>((value >> 8) & 0xffu);
}

}  // namespace

bool WavWriter::open(const std::string& path, int rate, std::string& error) {
    // Finishes a recording that is still open while its own rate and sample count are in place;
    // the next lines replace both.
    close();
    rate_ = rate;
    samples_written_ = 0;
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    write_header();
    return static_cast<bool>(file_);
}

bool WavWriter::append(std::span<const std::int16_t> samples) {
    if (!file_.is_open() || !file_) return false;
    for (std::int16_t sample : samples) {
        // The unsigned form keeps the bit pattern for the split: -2 becomes 0xFFFE and is written
        // as FE, FF.
        const auto bits = static_cast<std::uint16_t>(sample);
        const char bytes[2] = {static_cast<char>(bits & 0xffu), static_cast<char>(bits >> 8)};
        file_.write(bytes, 2);
    }
    // Counts single values, left and right apart; frames_written() halves this.
    samples_written_ += samples.size();
    return static_cast<bool>(file_);
}

void WavWriter::close() {
    if (!file_.is_open()) return;
    file_.seekp(0);
    write_header();
    file_.close();
}

void WavWriter::write_header() {
    constexpr std::uint16_t kChannels = 2;
    constexpr std::uint16_t kBits = 16;
    const auto data_bytes = static_cast<std::uint32_t>(samples_written_ * 2);
    std::array<char, 44> header{};
    std::memcpy(header.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header adds 36.
    put_u32(header, 4, 36 + data_bytes);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    put_u32(header, 16, 16);
    put_u16(header, 20, 1);
    put_u16(header, 22, kChannels);
    put_u32(header, 24, static_cast<std::uint32_t>(rate_));
    // Bytes per second: 44100 * 2 * 16 / 8 = 176400.
    put_u32(header, 28, static_cast<std::uint32_t>(rate_) * kChannels * kBits / 8);
    put_u16(header, 32, kChannels * kBits / 8);
    put_u16(header, 34, kBits);
    std::memcpy(header.data() + 36, "data", 4);
    put_u32(header, 40, data_bytes);
    file_.write(header.data(), static_cast<std::streamsize>(header.size()));
    // Returns to the end so that samples follow the header.
    file_.seekp(0, std::ios::end);
}

}  // namespace hw::window

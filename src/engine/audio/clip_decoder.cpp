// Sound files decoded by libsndfile.

#include "engine/audio/clip_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace hw {

namespace {

// At four bytes per float sample, this limit is 4 GiB of decoded sound.
constexpr sf_count_t kMaxSamples = sf_count_t{1} << 30;
constexpr sf_count_t kReadFrames = 4096;

/// Closes a sound file when it goes out of scope.
struct SoundFile {
    SNDFILE* handle = nullptr;
    // A copy would close the same handle a second time.
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    explicit SoundFile(SNDFILE* h) : handle(h) {}
    ~SoundFile() {
        if (handle) sf_close(handle);
    }
};

/// A read position in bytes held in memory, for libsndfile's virtual IO.
struct MemoryReader {
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t memory_length(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryReader*>(user)->bytes.size());
}

// The position is kept within 0 and the size, which memory_read relies on. With 100 bytes and the
// position at 90, SEEK_CUR by 20 aims at 110 and lands on 100. SEEK_SET needs no branch, as the
// target starts out as the offset.
sf_count_t memory_seek(sf_count_t offset, int whence, void* user) {
    auto* reader = static_cast<MemoryReader*>(user);
    const auto size = static_cast<sf_count_t>(reader->bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target = reader->at + offset;
    if (whence == SEEK_END) target = size + offset;
    reader->at = std::clamp<sf_count_t>(target, 0, size);
    return reader->at;
}

// Hands out at most what is left: with 100 bytes and the position at 96, a request for 8 copies 4.
// At the end it returns 0, which the library takes as end of file.
sf_count_t memory_read(void* out, sf_count_t count, void* user) {
    auto* reader = static_cast<MemoryReader*>(user);
    const auto size = static_cast<sf_count_t>(reader->bytes.size());
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, size - reader->at);
    std::memcpy(out, reader->bytes.data() + reader->at, static_cast<std::size_t>(taken));
    reader->at += taken;
    return taken;
}

// Fills the write slot of the callback table; the file is opened for reading only.
sf_count_t memory_write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memory_tell(void* user) {
    return static_cast<MemoryReader*>(user)->at;
}

/// Reads every frame of an open file into a clip named `name`; `origin` names the file in messages.
DecodedClip read_clip(SoundFile& file, const SF_INFO& info, const std::string& name,
                      const std::string& origin) {
    if (info.channels < 1 || info.samplerate < 1)
        return {nullptr, origin + ": no channels or no sample rate in the file", {}};
    // Dividing the limit avoids the overflow that frames times channels could cause with a huge
    // frame count in the header. For stereo, up to 536870912 frames pass.
    if (info.frames > kMaxSamples / info.channels)
        return {nullptr, origin + ": too long (more than 2^30 samples)", {}};

    // Has to be set before the first read, so that integer formats arrive scaled to -1..1 and not
    // as raw integer values.
    sf_command(file.handle, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    std::vector<float> samples;
    // The header's frame count only sizes the reservation; the clip's length comes from what is
    // really read.
    if (info.frames > 0) samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
    std::vector<float> chunk(static_cast<std::size_t>(kReadFrames * info.channels));
    for (;;) {
        // The count is in frames, not samples, hence the products with the channel count below:
        // 4096 stereo frames fill 8192 floats.
        const sf_count_t read = sf_readf_float(file.handle, chunk.data(), kReadFrames);
        if (read <= 0) break;
        // The limit is tested again on the real data, because a file may deliver more frames than
        // its header announced.
        if (static_cast<sf_count_t>(samples.size()) + read * info.channels > kMaxSamples)
            return {nullptr, origin + ": too long (more than 2^30 samples)", {}};
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
    }
    // A read of 0 frames ends the loop both at the end of the file and on an error; this tells the
    // two apart.
    if (sf_error(file.handle) != SF_ERR_NO_ERROR)
        return {nullptr, origin + ": " + sf_strerror(file.handle), {}};
    if (samples.size() < static_cast<std::size_t>(info.channels))
        return {nullptr, origin + ": holds no sound (no sample frames; the file may be cut short)", {}};

    // One NaN or infinity would spread through every sum it enters, such as those of a spectrum,
    // so such samples are zeroed here, before the clip is made.
    std::size_t not_finite = 0;
    for (float& sample : samples)
        if (!std::isfinite(sample)) {
            sample = 0.0f;
            ++not_finite;
        }
    std::string warning;
    if (not_finite > 0)
        warning = origin + ": " + std::to_string(not_finite) +
                  (not_finite == 1 ? " sample is not a finite number; it plays"
                                   : " samples are not finite numbers; they play") +
                  " as silence";

    auto clip = std::make_shared<AudioClip>(
        AudioClip::from_samples(name, info.samplerate, info.channels, std::move(samples)));
    return {std::move(clip), {}, std::move(warning)};
}

}  // namespace

DecodedClip decode_clip(const std::string& path) {
    SF_INFO info{};
    SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
    // No handle exists after a failed open, so the library is asked with a null one, which gives
    // the reason for the last failed open.
    if (!file.handle) return {nullptr, path + ": " + sf_strerror(nullptr), {}};
    return read_clip(file, info, std::filesystem::path(path).stem().string(), path);
}

DecodedClip decode_clip_bytes(std::string_view bytes, const std::string& name, const std::string& origin) {
    SF_VIRTUAL_IO io{memory_length, memory_seek, memory_read, memory_write, memory_tell};
    // Declared before `file` and so destroyed after it: the open handle keeps a pointer to this
    // reader and calls back through it until it is closed.
    MemoryReader reader{bytes, 0};
    SF_INFO info{};
    SoundFile file(sf_open_virtual(&io, SFM_READ, &info, &reader));
    if (!file.handle) return {nullptr, origin + ": " + sf_strerror(nullptr), {}};
    return read_clip(file, info, name, origin);
}

}  // namespace hw

// Sound files decoded by libsndfile.

#include "engine/audio/clip_decoder.h"

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace hw {

namespace {

constexpr sf_count_t kMaxSamples = sf_count_t{1} << 30;
constexpr sf_count_t kReadFrames = 4096;

/// Closes a sound file when it goes out of scope.
struct SoundFile {
    SNDFILE* handle = nullptr;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    explicit SoundFile(SNDFILE* h) : handle(h) {}
    ~SoundFile() {
        if (handle) sf_close(handle);
    }
};

}  // namespace

DecodedClip decode_clip(const std::string& path) {
    SF_INFO info{};
    SoundFile file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file.handle) return {nullptr, path + ": " + sf_strerror(nullptr)};
    if (info.channels < 1 || info.samplerate < 1)
        return {nullptr, path + ": no channels or no sample rate in the file"};
    if (info.frames > kMaxSamples / info.channels)
        return {nullptr, path + ": too long (more than 2^30 samples)"};

    sf_command(file.handle, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    std::vector<float> samples;
    if (info.frames > 0) samples.reserve(static_cast<std::size_t>(info.frames * info.channels));
    std::vector<float> chunk(static_cast<std::size_t>(kReadFrames * info.channels));
    for (;;) {
        const sf_count_t read = sf_readf_float(file.handle, chunk.data(), kReadFrames);
        if (read <= 0) break;
        if (static_cast<sf_count_t>(samples.size()) + read * info.channels > kMaxSamples)
            return {nullptr, path + ": too long (more than 2^30 samples)"};
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
    }
    if (sf_error(file.handle) != SF_ERR_NO_ERROR) return {nullptr, path + ": " + sf_strerror(file.handle)};

    auto clip = std::make_shared<AudioClip>(AudioClip::from_samples(
        std::filesystem::path(path).stem().string(), info.samplerate, info.channels, std::move(samples)));
    return {std::move(clip), {}};
}

}  // namespace hw

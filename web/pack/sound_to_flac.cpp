// Packs a 16-bit PCM WAV file as FLAC for the page's download (lossless: the game decodes the same
// samples from either). Reads the written file back and fails unless its samples equal the WAV's,
// bit for bit, as the game's decoder reads them (floats) and as stored (16-bit integers).
// Usage: sound_to_flac IN.wav OUT.flac   (exit 0 on success, 1 with a message on stderr)
// Built for the host by scripts/build-web (needs libsndfile's development files).

#include <sndfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

/// Every sample of the sound file at `path` as floats and as 16-bit integers; false on failure.
bool read_all(const char* path, SF_INFO& info, std::vector<float>& floats, std::vector<short>& shorts) {
    info = SF_INFO{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "sound_to_flac: %s: %s\n", path, sf_strerror(nullptr));
        return false;
    }
    const auto count = static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels);
    floats.assign(count, 0.0f);
    shorts.assign(count, 0);
    const bool ok = sf_readf_float(file, floats.data(), info.frames) == info.frames &&
                    sf_seek(file, 0, SEEK_SET) == 0 &&
                    sf_readf_short(file, shorts.data(), info.frames) == info.frames;
    sf_close(file);
    if (!ok) std::fprintf(stderr, "sound_to_flac: %s: cannot read every sample\n", path);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sound_to_flac IN.wav OUT.flac\n");
        return 2;
    }
    SF_INFO in_info{};
    std::vector<float> in_floats;
    std::vector<short> in_shorts;
    if (!read_all(argv[1], in_info, in_floats, in_shorts)) return 1;
    if ((in_info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16 &&
        (in_info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_S8 &&
        (in_info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_U8) {
        std::fprintf(stderr, "sound_to_flac: %s: not 8- or 16-bit PCM, FLAC would not keep it exactly\n",
                     argv[1]);
        return 1;
    }
    SF_INFO out_info{};
    out_info.samplerate = in_info.samplerate;
    out_info.channels = in_info.channels;
    out_info.format = SF_FORMAT_FLAC | (in_info.format & SF_FORMAT_SUBMASK);
    SNDFILE* out = sf_open(argv[2], SFM_WRITE, &out_info);
    if (out == nullptr) {
        std::fprintf(stderr, "sound_to_flac: %s: %s\n", argv[2], sf_strerror(nullptr));
        return 1;
    }
    double level = 1.0;
    sf_command(out, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    const bool written = sf_writef_short(out, in_shorts.data(), in_info.frames) == in_info.frames;
    sf_close(out);
    if (!written) {
        std::fprintf(stderr, "sound_to_flac: %s: cannot write every sample\n", argv[2]);
        return 1;
    }
    SF_INFO back_info{};
    std::vector<float> back_floats;
    std::vector<short> back_shorts;
    if (!read_all(argv[2], back_info, back_floats, back_shorts)) return 1;
    if (back_info.samplerate != in_info.samplerate || back_info.channels != in_info.channels ||
        back_floats.size() != in_floats.size() ||
        std::memcmp(back_floats.data(), in_floats.data(), in_floats.size() * sizeof(float)) != 0 ||
        std::memcmp(back_shorts.data(), in_shorts.data(), in_shorts.size() * sizeof(short)) != 0) {
        std::fprintf(stderr, "sound_to_flac: %s does not decode to the samples of %s\n", argv[2], argv[1]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}

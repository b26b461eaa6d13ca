// Decoding WAV, FLAC and Ogg Vorbis files written at test time, and files that are no sound.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/install_audio.h"
#include "engine/audio/spectrum_analyzer.h"
#include "platform/audio/audio_source.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::bin_centre;
using testing::TestWorld;
using testing::tone_clip;

constexpr int kRate = 22050;
// The bins spread over 0 to 11025 Hz, half the rate, so they lie about 43.07 Hz apart and bin 24
// sits at 24 x 43.07 = 1034 Hz.
constexpr int kBins = 256;
// The two tones are far apart, so one showing up in the other's channel is easy to tell. Changing
// the rate or the bin count moves both frequencies.
constexpr int kLeftBin = 24;   // about 1034 Hz
constexpr int kRightBin = 70;  // about 3015 Hz

/// A temporary directory removed with the fixture, and a world with the audio service.
class AudioDecode : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "harvelwind-audio-XXXXXX").string();
        // mkdtemp writes the final name into the string's own buffer. A failed ASSERT in SetUp
        // keeps the test body from running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        audio_ = &install_audio(t_.world);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    /// Writes the stereo test tone (0.5 s; left 0.5 at kLeftBin, right 0.25 at kRightBin) as `format`.
    std::string write_tone(const std::string& file, int format) {
        const auto clip = tone_clip(
            "tone", kRate, 0.5,
            {{bin_centre(kLeftBin, kBins, kRate), 0.5}, {bin_centre(kRightBin, kBins, kRate), 0.25}});
        const std::string path = (dir_ / file).string();
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = format;
        SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
        // ASSERT macros need a function that returns void, so this one expects and then returns by
        // hand.
        EXPECT_NE(out, nullptr) << sf_strerror(nullptr);
        if (!out) return path;
        // libsndfile counts frames here, not single values: 0.5 s at 22050 Hz is 11025 frames, or
        // 22050 floats for two channels.
        EXPECT_EQ(sf_writef_float(out, clip->samples.data(), static_cast<sf_count_t>(clip->frame_count())),
                  static_cast<sf_count_t>(clip->frame_count()));
        // The file has to be closed before it is loaded, since closing finishes the header and
        // writes out what the encoder still holds.
        sf_close(out);
        written_ = clip;
        return path;
    }

    TestWorld t_;
    AudioService* audio_ = nullptr;
    std::filesystem::path dir_;
    // The clip last written by write_tone, kept so that decoded samples can be compared with the
    // originals. It stays null until a write has got that far.
    std::shared_ptr<const AudioClip> written_;
};

TEST_F(AudioDecode, EachFormatDecodesToItsRateChannelsLengthAndSound) {
    struct Case {
        const char* file;
        int format;
        float max_sample_error;  // against the samples written
        float level_tolerance;   // of the tones' spectrum bins
    };
    // The WAV and FLAC rows may be off by one 16-bit step, 1/32767. Vorbis is lossy, so its row
    // allows far more.
    const Case cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0f / 32767.0f, 1e-3f},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0f / 32767.0f, 1e-3f},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.05f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = write_tone(c.file, c.format);
        const std::shared_ptr<const AudioClip> clip = audio_->load_clip(path);
        // The log is read only when this fails, when load_clip should have left an error line
        // there.
        ASSERT_NE(clip, nullptr) << t_.log->texts().back();
        EXPECT_EQ(clip->name, "tone");
        EXPECT_EQ(clip->frequency, kRate);
        EXPECT_EQ(clip->channels, 2);
        EXPECT_EQ(clip->frame_count(), written_->frame_count());
        EXPECT_NEAR(clip->length_seconds, 0.5f, 1e-4f);

        float worst = 0.0f;
        // Samples are interleaved, so 2000 values are 1000 frames, about 45 ms, left out at each
        // end where the tone starts and stops abruptly. The unsigned subtraction needs at least
        // 2000 samples; this clip has 22050.
        for (std::size_t i = 2000; i < clip->samples.size() - 2000; ++i)
            worst = std::max(worst, std::abs(clip->samples[i] - written_->samples[i]));
        EXPECT_LE(worst, c.max_sample_error);

        SpectrumAnalyzer analyzer;
        std::vector<float> left(kBins), right(kBins);
        // The spectrum is taken at 0.25 s, the middle of the clip, once for each channel.
        analyzer.analyze(*clip, 0.25, 1.0f, 0, FftWindow::kHanning, left);
        analyzer.analyze(*clip, 0.25, 1.0f, 1, FftWindow::kHanning, right);
        EXPECT_NEAR(left[kLeftBin], 0.5f, c.level_tolerance);
        EXPECT_NEAR(right[kRightBin], 0.25f, c.level_tolerance);
        // The right tone must be absent from the left channel, which rules out mixed channels.
        EXPECT_LT(left[kRightBin], 0.01f);
    }
    EXPECT_EQ(t_.log->count(LogLevel::kError), 0u);
}

TEST_F(AudioDecode, ALoadedPathIsDecodedOnceAndFoundByName) {
    const std::string path = write_tone("drive.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const auto first = audio_->load_clip(path);
    // With the file gone, the second load can succeed only from what the service kept.
    std::filesystem::remove(path);
    const auto again = audio_->load_clip(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(audio_->clip("drive"), first);
    // "tone" names the clip the file was written from. The loaded clip is named after its file,
    // without the extension.
    EXPECT_EQ(audio_->clip("tone"), nullptr);
}

TEST_F(AudioDecode, FilesThatAreNoSoundLogOneErrorAndGiveNothing) {
    const std::string text = (dir_ / "notes.wav").string();
    std::ofstream(text) << "these are not the samples you are looking for\n";
    const std::string empty = (dir_ / "empty.flac").string();
    // The braces matter: with parentheses this line would declare a variable named empty instead
    // of creating the file.
    std::ofstream{empty};
    for (const std::string& path : {(dir_ / "missing.ogg").string(), text, empty, dir_.string()}) {
        SCOPED_TRACE(path);
        // The count is taken before each load, so exactly one new error belongs to this path and
        // back() is that error.
        const std::size_t errors = t_.log->count(LogLevel::kError);
        EXPECT_EQ(audio_->load_clip(path), nullptr);
        ASSERT_EQ(t_.log->count(LogLevel::kError), errors + 1);
        // rfind with position 0 tests for a prefix. The reason after it is left open, as it
        // differs from case to case.
        EXPECT_EQ(t_.log->texts(LogLevel::kError).back().rfind("audio clip " + path + ": ", 0), 0u)
            << t_.log->texts(LogLevel::kError).back();
    }
}

TEST_F(AudioDecode, SamplesThatAreNotFiniteDecodeAsSilenceWithOneWarningForTheClip) {
    const std::string path = (dir_ / "damaged.wav").string();
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    // A float format is needed, because 16-bit samples cannot hold NaN or infinity.
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<float> samples(2048, 0.25f);
    samples[10] = std::numeric_limits<float>::quiet_NaN();
    samples[700] = std::numeric_limits<float>::infinity();
    samples[1500] = -std::numeric_limits<float>::infinity();
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    // Normalisation is switched off so that the values are written as given.
    sf_command(out, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
    ASSERT_EQ(sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size())),
              static_cast<sf_count_t>(samples.size()));
    sf_close(out);

    const auto clip = audio_->load_clip(path);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->samples.size(), samples.size());
    EXPECT_EQ(clip->samples[10], 0.0f);
    EXPECT_EQ(clip->samples[700], 0.0f);
    EXPECT_EQ(clip->samples[1500], 0.0f);
    // The neighbour of a bad sample keeps its value: the damage is replaced sample by sample and
    // does not silence the clip.
    EXPECT_EQ(clip->samples[11], 0.25f);
    EXPECT_EQ(t_.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{"audio clip " + path +
                                        ": 3 samples are not finite numbers; they play as silence"}));

    GameObject& speaker = t_.world.create_object("Speaker");
    auto& source = speaker.add_component<AudioSource>();
    source.set_clip(clip);
    source.play();
    // 0.001 s is about 22 frames, so playback stands close to the bad sample at 10. One such value
    // inside a Fourier transform would spoil the bins it feeds, so finite bins show that it was
    // replaced.
    t_.world.step(0.001f);
    std::vector<float> bins(64);
    source.get_spectrum_data(bins, 0, FftWindow::kRectangular);
    for (float bin : bins)
        EXPECT_TRUE(std::isfinite(bin));
    EXPECT_EQ(t_.log->count(LogLevel::kWarning), 1u) << "decoded once, reported once";
}

}  // namespace
}  // namespace hw

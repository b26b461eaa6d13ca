// Spectra of a playing source: a full-scale sine reads 1 in its bin with every window, an offset
// reads in bin 0, the requested channel and the volume count, bad requests are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio_test_support.h"
#include "engine/audio/install_audio.h"
#include "platform/audio/audio_source.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::bin_centre;
using testing::TestWorld;
using testing::Tone;
using testing::tone_clip;

// Plays synthesised tones and compares get_spectrum_data with values known from Fourier theory.
// tone_clip renders a clip at this rate, SpectrumFixture plays it and sets the position, and
// spectrum() reads the bins around that position. A spectrum of N bins spans 2N samples, so bins
// lie rate / 2N apart: 344.5 Hz for 64 bins. No test steps the world, so the position stays where
// it was put between readings.
constexpr int kRate = 44100;

/// A world with the audio service and a source playing `clip` from `position` seconds.
struct SpectrumFixture {
    // The default position is the middle of a one-second clip. Even the 16384 samples behind 8192
    // bins, about 0.37 s, then fit inside it.
    explicit SpectrumFixture(std::shared_ptr<const AudioClip> clip, float position = 0.5f) {
        install_audio(t.world);
        source = &t.world.create_object("Music").add_component<AudioSource>();
        source->set_clip(std::move(clip));
        source->play();
        source->set_time(position);
    }
    std::vector<float> spectrum(std::size_t bins, int channel = 0,
                                FftWindow window = FftWindow::kRectangular) {
        // Filled with a value no test expects, so bins left unwritten cannot pass for silence.
        std::vector<float> out(bins, 7.0f);
        source->get_spectrum_data(out, channel, window);
        return out;
    }
    TestWorld t;
    // Owned by the world in `t`; valid as long as the fixture.
    AudioSource* source = nullptr;
};

// Index of the highest bin, the first one if several tie.
int loudest(const std::vector<float>& bins) {
    return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

TEST(AudioSpectrum, FullScaleSineOnABinCentreReadsOneInItsBin) {
    struct Case {
        int bins;
        FftWindow window;
        int bin;
        float tolerance;  // on the tone's own bin
        float far_limit;  // every bin six or more away from the tone
    };
    // Bin 10 of 64 is 3445.3 Hz, exactly 10 cycles in 128 samples, so the rectangular window leaks
    // almost nothing and gets the tightest tolerance. Bin 62 lies close to the top of the range,
    // and 8192 bins is the longest spectrum read here.
    const Case cases[] = {
        {64, FftWindow::kRectangular, 10, 1e-4f, 1e-3f},  {64, FftWindow::kTriangle, 62, 1e-2f, 2e-2f},
        {256, FftWindow::kHamming, 17, 1e-2f, 1e-2f},     {1024, FftWindow::kHanning, 300, 1e-2f, 1e-2f},
        {8192, FftWindow::kBlackman, 1000, 1e-2f, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(enum_name(c.window)) + " " + std::to_string(c.bins));
        SpectrumFixture f(tone_clip("sine", kRate, 1.0, {{bin_centre(c.bin, c.bins, kRate), 1.0}}));
        const std::vector<float> bins = f.spectrum(static_cast<std::size_t>(c.bins), 0, c.window);
        EXPECT_EQ(loudest(bins), c.bin);
        EXPECT_NEAR(bins[static_cast<std::size_t>(c.bin)], 1.0f, c.tolerance);
        for (int k = 0; k < c.bins; ++k) {
            // A window spreads a tone over neighbouring bins, so those within five of it are
            // exempt from the limit.
            if (std::abs(k - c.bin) < 6) continue;
            // Asserts rather than expects: the first stray bin ends the test instead of logging up
            // to thousands of failures.
            ASSERT_LT(bins[static_cast<std::size_t>(k)], c.far_limit) << "bin " << k;
        }
    }
}

TEST(AudioSpectrum, AToneBetweenTwoBinsReadsTheWindowsScallopingLoss) {
    struct Case {
        FftWindow window;
        float reading;  // the textbook worst-case scalloping loss of the window, as a factor
    };
    // The rectangular figure is sin(x)/x at x = pi/2, which is 2/pi or 0.637. The other windows
    // have wider peaks and lose less halfway between bins.
    const Case cases[] = {{FftWindow::kRectangular, 0.637f},
                          {FftWindow::kTriangle, 0.811f},
                          {FftWindow::kHamming, 0.817f},
                          {FftWindow::kHanning, 0.849f},
                          {FftWindow::kBlackman, 0.881f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(enum_name(c.window));
        // Places 40.5 cycles in the 256 samples behind 128 bins, half a bin from both 40 and 41,
        // so the two must read alike.
        SpectrumFixture f(tone_clip("sine", kRate, 1.0, {{(40.5 / 256.0) * kRate, 1.0}}));
        const std::vector<float> bins = f.spectrum(128, 0, c.window);
        EXPECT_NEAR(bins[40], c.reading, 5e-3f);
        EXPECT_NEAR(bins[41], c.reading, 5e-3f);
    }
}

TEST(AudioSpectrum, AmplitudeAndVolumeScaleTheReading) {
    SpectrumFixture f(tone_clip("sine", kRate, 1.0, {{bin_centre(20, 64, kRate), 0.25}}));
    EXPECT_NEAR(f.spectrum(64)[20], 0.25f, 1e-4f);
    // Takes effect on the next reading without a frame between: 0.25 * 0.5 = 0.125.
    f.source->set_volume(0.5f);
    EXPECT_NEAR(f.spectrum(64)[20], 0.125f, 1e-4f);
}

TEST(AudioSpectrum, ConstantOffsetReadsInBinZero) {
    // Zero frequency and amplitude leave the constant 0.5. Bin 0 must read it at its own size,
    // although a sine's bin needs a factor of two because half its energy falls on the negative
    // frequency.
    SpectrumFixture f(tone_clip("offset", kRate, 1.0, {{0.0, 0.0, 0.5}}));
    const std::vector<float> bins = f.spectrum(128, 0, FftWindow::kHanning);
    EXPECT_NEAR(bins[0], 0.5f, 1e-4f);
    // The Hanning window spreads an offset into bin 1; by bin 5 nothing of it may remain.
    EXPECT_LT(bins[5], 1e-3f);
}

TEST(AudioSpectrum, ReadsTheRequestedChannel) {
    // A different tone on each channel, so mixing or swapping channels would show in the other
    // tone's bin.
    SpectrumFixture f(tone_clip("stereo", kRate, 1.0,
                                {{bin_centre(8, 128, kRate), 0.5}, {bin_centre(40, 128, kRate), 0.8}}));
    const std::vector<float> left = f.spectrum(128, 0);
    const std::vector<float> right = f.spectrum(128, 1);
    EXPECT_EQ(loudest(left), 8);
    EXPECT_NEAR(left[8], 0.5f, 1e-4f);
    EXPECT_LT(left[40], 1e-3f);
    EXPECT_EQ(loudest(right), 40);
    EXPECT_NEAR(right[40], 0.8f, 1e-4f);
}

TEST(AudioSpectrum, SamplesAroundThePositionOutsideTheClipCountAsSilence) {
    for (float position : {0.0f, 1.0f}) {
        SCOPED_TRACE(position);
        // The window is centred on the position, so at 0 s its first half and at 1 s its second
        // half has no samples. Of 128 samples 64 hold the tone, and a full-scale sine reads 0.5.
        SpectrumFixture f(tone_clip("sine", kRate, 1.0, {{bin_centre(10, 64, kRate), 1.0}}), position);
        EXPECT_NEAR(f.spectrum(64)[10], 0.5f, 1e-3f) << "half of the window lies outside the clip";
    }
}

TEST(AudioSpectrum, PositionMovesTheWindow) {
    const float quarter_rate[] = {1.0f, 0.0f, -1.0f, 0.0f};  // a cosine on the centre of bin 32 of 64
    std::vector<float> samples(kRate, 0.0f);
    // Fills only the second half, from sample 22050 on. The windows at 0.25 s and 0.75 s are 128
    // samples wide and stay far from that edge.
    for (std::size_t n = kRate / 2; n < samples.size(); ++n)
        samples[n] = quarter_rate[n % 4];
    SpectrumFixture f(
        std::make_shared<AudioClip>(AudioClip::from_samples("step", kRate, 1, std::move(samples))), 0.25f);
    EXPECT_FLOAT_EQ(f.spectrum(64)[32], 0.0f) << "the first half is silent";
    f.source->set_time(0.75f);
    EXPECT_NEAR(f.spectrum(64)[32], 1.0f, 1e-5f) << "the second half holds the tone";
}

TEST(AudioSpectrum, StoppedOrSampleLessSourcesAreSilent) {
    SpectrumFixture f(tone_clip("sine", kRate, 1.0, {{bin_centre(10, 64, kRate), 1.0}}));
    f.source->stop();
    const std::vector<float> stopped = f.spectrum(64);
    EXPECT_TRUE(std::all_of(stopped.begin(), stopped.end(), [](float x) { return x == 0.0f; }));
    f.source->set_clip(std::make_shared<AudioClip>(AudioClip{"placeholder", 3.0f}));
    // Needed after the stop above; otherwise the silence would come from the stopped source and
    // not from the clip without samples.
    f.source->play();
    const std::vector<float> placeholder = f.spectrum(64);
    EXPECT_TRUE(std::all_of(placeholder.begin(), placeholder.end(), [](float x) { return x == 0.0f; }));
    // Silence is a normal answer in both cases, unlike a refused request.
    EXPECT_EQ(f.t.log->count(LogLevel::kWarning), 0u);
}

TEST(AudioSpectrum, BadSizesAndChannelsAreRefusedWithAWarning) {
    SpectrumFixture f(tone_clip("stereo", kRate, 1.0, {{1000.0, 1.0}, {2000.0, 1.0}}));
    // Zero, too few, not a power of two, and too many. With 0 the buffer is empty and all_of holds
    // trivially, so only the warning count tests that case.
    for (std::size_t bins : {0u, 32u, 63u, 65u, 100u, 16384u}) {
        SCOPED_TRACE(bins);
        const std::size_t warnings = f.t.log->count(LogLevel::kWarning);
        const std::vector<float> out = f.spectrum(bins);
        // A refused request still clears the buffer, so the caller never draws stale values.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
        EXPECT_EQ(f.t.log->count(LogLevel::kWarning), warnings + 1);
    }
    // One below and one above the clip's channels, 0 and 1.
    for (int channel : {-1, 2}) {
        SCOPED_TRACE(channel);
        const std::size_t warnings = f.t.log->count(LogLevel::kWarning);
        const std::vector<float> out = f.spectrum(64, channel);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
        EXPECT_EQ(f.t.log->count(LogLevel::kWarning), warnings + 1);
    }
    // The last warning comes from channel 2, the final request of the loop.
    EXPECT_EQ(f.t.log->texts(LogLevel::kWarning).back(),
              "audio source on \"Music\": spectrum of channel 2 refused: the clip has 2 channels");
}

TEST(AudioSpectrum, WithoutAnAudioServiceTheSpectrumIsSilentAfterOneWarning) {
    TestWorld t;
    auto& source = t.world.create_object("Music").add_component<AudioSource>();
    source.set_clip(tone_clip("sine", kRate, 1.0, {{1000.0, 1.0}}));
    source.play();
    std::vector<float> out(64, 7.0f);
    source.get_spectrum_data(out, 0, FftWindow::kTriangle);
    // The same request again: it must clear the buffer as before but add no second warning.
    source.get_spectrum_data(out, 0, FftWindow::kTriangle);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u);
}

}  // namespace
}  // namespace hw

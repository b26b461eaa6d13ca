// The frame-by-frame sound mix of the world's audio sources, and its WAV file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/window/audio_mixer.h"
#include "engine/window/wav_writer.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "support/test_world.h"

namespace hw {
namespace {

using window::AudioMixer;

/// A source on a new object playing `samples` (mono unless `channels` says otherwise) at `rate`.
AudioSource& playing_source(World& world, int rate, std::vector<float> samples, int channels = 1) {
    // The source goes on a new object, so calling this twice in one world gives two sources that
    // are mixed together. The clip gets its samples before play() is called.
    AudioSource& source = world.create_object("Speaker").add_component<AudioSource>();
    source.set_clip(
        std::make_shared<AudioClip>(AudioClip::from_samples("tone", rate, channels, std::move(samples))));
    source.play();
    return source;
}

TEST(AudioMixer, FramesAddUpToTheRateWithoutDrift) {
    testing::TestWorld t;
    AudioMixer mixer(44100);
    std::size_t total = 0;
    // The mix is interleaved, left then right, so half its size is the number of sample frames.
    for (int frame = 0; frame < 600; ++frame)
        total += mixer.mix_frame(t.world, 1.0 / 60.0).size() / 2;
    EXPECT_EQ(total, 441000u) << "ten seconds of 1/60 s frames";
    EXPECT_EQ(mixer.frames_mixed(), 441000u);
    // A duration that is zero, negative or not a number gives an empty mix. NaN needs its own
    // check because it compares false with everything, so a plain "<= 0" test lets it through.
    EXPECT_TRUE(mixer.mix_frame(t.world, 0.0).empty());
    EXPECT_TRUE(mixer.mix_frame(t.world, -1.0).empty());
    EXPECT_TRUE(mixer.mix_frame(t.world, std::nan("")).empty());
}

TEST(AudioMixer, SourcePlaysFromItsClockOnBothSidesAtItsVolume) {
    testing::TestWorld t;
    // At 1000 Hz each sample lasts a millisecond, so a value in the ramp tells which clip position
    // was read: 0.250 is sample 250.
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 1000.0f;
    AudioSource& source = playing_source(t.world, 1000, ramp);
    source.set_volume(0.5f);
    source.set_time(0.25f);
    AudioMixer mixer(1000);
    const std::vector<std::int16_t> mixed = mixer.mix_frame(t.world, 0.01);
    ASSERT_EQ(mixed.size(), 20u);
    for (std::size_t i = 0; i < 10; ++i) {
        // For i = 0 this is 0.25 * 0.5 * 32767 = 4095.875, rounded to 4096. The comparison is
        // exact, so the mixer has to round to nearest and not cut off.
        const auto expected = static_cast<std::int16_t>(std::lround((250.0 + i) / 1000.0 * 0.5 * 32767.0));
        EXPECT_EQ(mixed[i * 2], expected) << i;
        EXPECT_EQ(mixed[i * 2 + 1], expected) << "mono goes to both sides";
    }
}

TEST(AudioMixer, ClipsAtOtherRatesAreResampledAndStereoKeepsItsSides) {
    testing::TestWorld t;
    // 2 frames at 10 Hz, left rising 0 -> 0.5, right constant -0.5.
    playing_source(t.world, 10, {0.0f, -0.5f, 0.5f, -0.5f}, 2);
    // The mixer runs at twice the clip's rate, so output frame 1 falls at clip position 0.5. Left
    // is then 0.25, or 8191.75, rounded to 8192. Right stays at -16383.5, which rounds away from
    // zero to -16384.
    AudioMixer mixer(20);
    const std::vector<std::int16_t> mixed = mixer.mix_frame(t.world, 0.1);
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_EQ(mixed[0], 0);
    EXPECT_EQ(mixed[2], std::lround(0.25 * 32767.0)) << "halfway between the clip's first two frames";
    EXPECT_EQ(mixed[1], std::lround(-0.5 * 32767.0));
    EXPECT_EQ(mixed[3], std::lround(-0.5 * 32767.0));
}

TEST(AudioMixer, LoopsWrapStoppedAndFinishedSourcesAreSilentAndTheSumIsClipped) {
    testing::TestWorld t;
    AudioSource& looping = playing_source(t.world, 4, {0.25f, 0.25f, 0.25f, 0.25f});
    looping.set_loop(true);
    // Four samples at 4 Hz make a clip of one second. From 0.75 s the first mixed frame is the
    // clip's last sample, and the other three come from the start after the wrap.
    looping.set_time(0.75f);
    AudioMixer mixer(4);
    std::vector<std::int16_t> mixed = mixer.mix_frame(t.world, 1.0);
    ASSERT_EQ(mixed.size(), 8u);
    for (std::int16_t sample : mixed)
        EXPECT_EQ(sample, std::lround(0.25 * 32767.0)) << "past the end the loop starts over";

    // With the loop off and the read again starting at 0.75 s, one sample is left. Index 0 is the
    // left side of that frame, and index 2 is the left side of the next one, at 1.0 s, where the
    // clip is over.
    looping.set_loop(false);
    mixed = mixer.mix_frame(t.world, 1.0);
    EXPECT_EQ(mixed[0], std::lround(0.25 * 32767.0));
    EXPECT_EQ(mixed[2], 0) << "a clip that is not looping ends at its end";

    AudioSource& loud = playing_source(t.world, 4, {1.0f, 1.0f, 1.0f, 1.0f});
    // Both clocks go back to 0 so that each clip has a sample at the single frame mixed next (0.25
    // s at 4 Hz). The sum is 1.0 + 0.25.
    loud.set_time(0.0f);
    looping.set_time(0.0f);
    mixed = mixer.mix_frame(t.world, 0.25);
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0], 32767) << "1.25 is clipped to full scale";

    loud.stop();
    looping.stop();
    for (std::int16_t sample : mixer.mix_frame(t.world, 1.0))
        EXPECT_EQ(sample, 0);
}

TEST(WavWriter, HeaderCountsTheSamplesWritten) {
    // The process id in the name keeps test programs running at the same time from writing to one
    // file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("harvelwind-wav-test-" + std::to_string(getpid()) + ".wav");
    {
        // The writer lives in an inner block, so it is destroyed before the file is read back and
        // its sizes are checked.
        window::WavWriter wav;
        std::string error;
        ASSERT_TRUE(wav.open(path.string(), 22050, error)) << error;
        // Six values are three stereo frames. Appended twice, they make 6 frames or 24 bytes, and
        // the header has to count both appends.
        const std::vector<std::int16_t> samples{1, -1, 300, -300, 32767, -32768};
        EXPECT_TRUE(wav.append(samples));
        EXPECT_TRUE(wav.append(samples));
        EXPECT_EQ(wav.frames_written(), 6u);
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44u + 24u);
    // The top byte is made unsigned before the shift, since a byte of 0x80 or more moved up 24
    // bits does not fit a signed int.
    auto u32 = [&](std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (static_cast<unsigned>(bytes[at + 3]) << 24);
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, so it is the 44-byte header less 8,
    // plus the data.
    EXPECT_EQ(u32(4), 36u + 24u);
    EXPECT_EQ(u32(24), 22050u);
    // Bytes per second are the rate times 4: two channels of two bytes each.
    EXPECT_EQ(u32(28), 22050u * 4u);
    EXPECT_EQ(u32(40), 24u);
    EXPECT_EQ(bytes[44 + 8], 0xffu);  // 32767 little-endian
    EXPECT_EQ(bytes[44 + 9], 0x7fu);

    window::WavWriter unwritable;
    std::string error;
    EXPECT_FALSE(unwritable.open("/nonexistent-folder/audio.wav", 44100, error));
    EXPECT_NE(error.find("/nonexistent-folder/audio.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace hw

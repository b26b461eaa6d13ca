// The sound card's queue stays close to the game's clock.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/window/library_chatter.h"
#include "engine/window/sound_device.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "window_fixture.h"

namespace hw {
namespace {

TEST(SoundDevice, QueueNeverRunsFarAheadOfTheGame) {
    testing::use_offscreen_drivers();
    window::SoundDevice device;
    std::string error;
    ASSERT_TRUE(device.open(44100, error)) << error;
    EXPECT_FALSE(device.driver().empty());
    // Frames arriving much faster than the card plays them (a stall catching up).
    const std::vector<std::int16_t> tenth(4410 * 2, 1000);
    double most = 0.0;
    // Three seconds of sound are handed over with no waiting in between. The largest reading is
    // kept because the queue falls again whenever it is dropped, so the last reading alone could
    // miss the peak.
    for (int i = 0; i < 30; ++i) {
        device.queue(tenth);
        most = std::max(most, device.queued_seconds());
    }
    EXPECT_GT(most, 0.1);
    // The bound adds up the quarter second allowed, the 0.04 s lead, the 0.1 s block that may
    // still go in on top, and a little for rounding: 0.39 s in all.
    EXPECT_LE(most, 0.25 + 0.04 + 0.1 + 1e-6) << "the queue is dropped once it runs a quarter second ahead";

    // A device that was never opened takes the sound without complaint and keeps none of it.
    window::SoundDevice closed;
    closed.queue(tenth);
    EXPECT_EQ(closed.queued_seconds(), 0.0);
    EXPECT_FALSE(closed.is_open());
}

TEST(SoundDevice, TheSoundLibrarysChatterStaysOutOfTheTerminalButOtherLinesGoThrough) {
    ::testing::internal::CaptureStderr();
    int dropped = 0;
    {
        window::LibraryChatterFilter filter("ALSA lib ");
        // All three lines go out in one write, so the filter has to split them at the line ends
        // itself. Only lines that begin with the prefix are dropped.
        const std::string chatter =
            "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n"
            "a line of something else\n"
            "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n";
        // Writing straight to the descriptor goes past stdio, so the filter must work on the
        // descriptor and not on the stderr stream.
        ASSERT_EQ(::write(STDERR_FILENO, chatter.data(), chatter.size()),
                  static_cast<ssize_t>(chatter.size()));
        // This text has no line end, so finish() has to pass on a last, incomplete line instead of
        // waiting for the rest.
        std::fprintf(stderr, "and one through stdio, unfinished");
        dropped = filter.finish();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "a line of something else\nand one through stdio, unfinished");
    EXPECT_EQ(dropped, 2);
}

TEST(SoundDevice, NoSoundCardIsOneClearErrorWithoutTheLibrarysLines) {
    // ALSA with no sound card (as on a machine with a display but no card); where there is a card
    // the device opens and ALSA has nothing to say either.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because setenv may overwrite what `before` points to. After that,
    // `before` only tells whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH",
           "/usr/share/alsa/alsa.conf:" HARVELWIND_SOURCE_DIR "/tests/engine/window/no_card_alsa.conf", 1);
    ::testing::internal::CaptureStderr();
    std::string error;
    bool opened = false;
    {
        // The device is destroyed inside the block, so anything printed while closing it is
        // captured too.
        window::SoundDevice device;
        opened = device.open(44100, error);
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();
    unsetenv("ALSA_CONFIG_PATH");
    // The variables are put back before the checks, so the tests that run after this one in the
    // same process see the environment as it was.
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    // Whether the device opens depends on the machine, so only a failed open must come with an
    // error text.
    if (!opened) {
        EXPECT_FALSE(error.empty());
    }
}

TEST(SoundDevice, ADeviceOfAnotherRateAndChannelCountGetsTheSoundConverted) {
    testing::use_offscreen_drivers();
    std::string error;
    {
        window::SoundDevice device;
        // The last two arguments ask for a device of 48000 Hz and 6 channels, while the game goes
        // on handing over 44100 Hz stereo.
        ASSERT_TRUE(device.open(44100, error, 48000, 6)) << error;
        EXPECT_EQ(device.device_rate(), 48000);
        EXPECT_EQ(device.device_channels(), 6);
        EXPECT_EQ(
            device.conversion(),
            "window: the sound device plays 48000 Hz, 6 channels, 16-bit: the game's sound is converted");
        // 4410 frames at 44100 Hz last 0.1 s. At the device's rate they become about 4800 frames,
        // so the queue has to be measured in the device's format to give the same time.
        const std::vector<std::int16_t> tenth(4410 * 2, 1000);
        EXPECT_EQ(device.queue(tenth), "");
        EXPECT_NEAR(device.queued_seconds(), 0.1 + 0.04, 0.04)
            << "a tenth of a second (and the lead) in the device's format, less what the card took";
    }
    window::SoundDevice plain;
    ASSERT_TRUE(plain.open(44100, error)) << error;
    EXPECT_EQ(plain.conversion(), "") << "the game's own format plays as it is";
}

TEST(SoundDevice, ALostDeviceIsClosedWithOneLineAndTheGamePlaysOnSilent) {
    testing::use_offscreen_drivers();
    window::SoundDevice device;
    std::string error;
    ASSERT_TRUE(device.open(44100, error)) << error;
    // 735 frames are one game frame of 1/60 s at 44100 Hz.
    const std::vector<std::int16_t> frame(735 * 2, 1000);
    EXPECT_EQ(device.queue(frame), "");
    // The id is deliberately not this device's, so the message has to be ignored and the sound
    // left open.
    EXPECT_EQ(device.device_removed(device.id() + 7), "") << "another device went";
    EXPECT_TRUE(device.is_open());
    // With the right id the device closes, and the line to print is returned once. Later calls to
    // queue() return an empty text, so the loss is not reported again on every frame.
    const std::string lost = device.device_removed(device.id());
    EXPECT_EQ(lost,
              "window: the sound device was lost (it was removed), the game plays on silent until one "
              "comes back");
    EXPECT_FALSE(device.is_open());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(device.queue(frame), "") << "silent, no more lines";
    EXPECT_EQ(device.queued_seconds(), 0.0);
}

TEST(SoundDevice, AHeldDeviceQueuesNothingAndPlaysOnWhenLetGo) {
    testing::use_offscreen_drivers();
    window::SoundDevice device;
    std::string error;
    ASSERT_TRUE(device.open(44100, error)) << error;
    device.set_held(true);
    const std::vector<std::int16_t> frame(735 * 2, 1000);
    // Sound that arrives while the device is held is dropped, not stored. Otherwise it would play
    // late once the device is let go.
    device.queue(frame);
    EXPECT_EQ(device.queued_seconds(), 0.0);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device.id()), SDL_AUDIO_PAUSED);
    device.set_held(false);
    device.queue(frame);
    EXPECT_GT(device.queued_seconds(), 0.0);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device.id()), SDL_AUDIO_PLAYING);
}

TEST(SoundDevice, NoDeviceIsAnErrorTheWindowTurnsIntoSilentPlay) {
    testing::use_offscreen_drivers();
    const char* kept = std::getenv("SDL_AUDIODRIVER");
    const std::string before = kept ? kept : "";
    setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    window::SoundDevice device;
    std::string error;
    EXPECT_FALSE(device.open(44100, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(device.is_open());
    // After a failed open, queue() can still be called. It returns no text, so the caller needs no
    // check of its own before each frame.
    EXPECT_EQ(device.queue(std::vector<std::int16_t>(100, 1)), "");
    if (!before.empty())
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

using SoundWindow = testing::WindowTest;

TEST_F(SoundWindow, AHiddenWindowHoldsAllSoundAndItGoesOnWhenShown) {
    GameObject& speaker = t.world.create_object("Speaker");
    AudioSource& music = speaker.add_component<AudioSource>();
    // This clip has a name and a length of 10 s but is given no samples. The test follows the
    // source's clock, which needs only the length.
    music.set_clip(std::make_shared<AudioClip>(AudioClip{"track", 10.0f}));
    music.set_bus(AudioBus::kMusic);
    music.play();
    frame();
    // The clock is read after one playing frame, so the later checks compare against a position
    // that is already moving.
    const float at = music.time();
    SDL_Event hidden{};
    hidden.type = SDL_WINDOWEVENT;
    hidden.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // The event waits in the queue until the next frame() handles it. That same frame must already
    // leave the clock alone, as the position is compared with the one read before it.
    push(hidden);
    frame();
    EXPECT_TRUE(view->sound_held());
    EXPECT_TRUE(t.world.service<Audio>()->held());
    frame();
    frame();
    EXPECT_FLOAT_EQ(music.time(), at) << "held from the frame that saw it hidden";
    SDL_Event shown = hidden;
    shown.window.event = SDL_WINDOWEVENT_RESTORED;
    push(shown);
    frame();
    EXPECT_FALSE(view->sound_held());
    frame();
    // Both frames since the event count, including the one that handled it, so the clock gains
    // 2/60 s and none of the time spent hidden.
    EXPECT_NEAR(music.time(), at + 2.0f / 60.0f, 1e-4f) << "it goes on where it stopped";
}

}  // namespace
}  // namespace hw

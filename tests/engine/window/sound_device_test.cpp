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
    for (int i = 0; i < 30; ++i) {
        device.queue(tenth);
        most = std::max(most, device.queued_seconds());
    }
    EXPECT_GT(most, 0.1);
    EXPECT_LE(most, 0.25 + 0.04 + 0.1 + 1e-6) << "the queue is dropped once it runs a quarter second ahead";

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
        const std::string chatter =
            "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n"
            "a line of something else\n"
            "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n";
        ASSERT_EQ(::write(STDERR_FILENO, chatter.data(), chatter.size()),
                  static_cast<ssize_t>(chatter.size()));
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
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH",
           "/usr/share/alsa/alsa.conf:" HARVELWIND_SOURCE_DIR "/tests/engine/window/no_card_alsa.conf", 1);
    ::testing::internal::CaptureStderr();
    std::string error;
    bool opened = false;
    {
        window::SoundDevice device;
        opened = device.open(44100, error);
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();
    unsetenv("ALSA_CONFIG_PATH");
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    if (!opened) {
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace hw

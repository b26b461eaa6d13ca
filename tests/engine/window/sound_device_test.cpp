// The sound card's queue stays close to the game's clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

}  // namespace
}  // namespace hw

// Audio sources: plays counted, play on awake, stop on deactivation, refused settings.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/audio/audio_source.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Calls AudioSource directly in a bare TestWorld, with no audio service and no frames stepped, so
// each check sees the immediate effect of the calls before it. The tests follow the play state,
// position and play count through play, stop, activation and copying. Settings out of range are
// either held at a limit or refused with a warning in the world's log.
TEST(AudioSourcePlay, PlaysAreCountedAndStopRewinds) {
    TestWorld t;
    auto& click = t.world.create_object("Exit").add_component<AudioSource>();
    click.play();
    EXPECT_FALSE(click.is_playing()) << "without a clip nothing plays";
    EXPECT_EQ(click.play_count(), 1u);

    click.set_clip(std::make_shared<AudioClip>(AudioClip{"click", 0.4f}));
    click.set_time(0.25f);
    click.play();
    EXPECT_TRUE(click.is_playing());
    EXPECT_FLOAT_EQ(click.time(), 0.25f) << "a stopped source starts where it was put";
    // The second play comes while the source is running, so it rewinds, unlike the first, which
    // kept 0.25.
    click.play();
    EXPECT_FLOAT_EQ(click.time(), 0.0f) << "playing again restarts";
    click.set_time(3.0f);
    EXPECT_FLOAT_EQ(click.time(), 0.4f) << "held at the clip's length";
    click.stop();
    EXPECT_FALSE(click.is_playing());
    EXPECT_FLOAT_EQ(click.time(), 0.0f);
    // Three calls to play, including the one without a clip; stop and set_time add nothing.
    EXPECT_EQ(click.play_count(), 3u);
}

TEST(AudioSourcePlay, PlayOnAwakeStartsOnActivationAndCopies) {
    TestWorld t;
    GameObject& music = t.world.create_object("Music");
    auto& source = music.add_component<AudioSource>();
    source.set_clip(std::make_shared<AudioClip>(AudioClip{"track", 200.0f}));
    source.set_play_on_awake(true);
    source.set_loop(true);
    EXPECT_FALSE(source.is_playing()) << "set after the source was attached: waits for an activation";

    // The flag acts on the change from inactive to active, so the object is switched off first.
    music.set_active(false);
    music.set_active(true);
    EXPECT_TRUE(source.is_playing());
    music.set_active(false);
    EXPECT_FALSE(source.is_playing()) << "a deactivated object falls silent";

    // Runs the original again before copying. It has now been activated twice, so a count of 1 on
    // the copy shows that the copy counts its own start and does not inherit the total.
    music.set_active(true);
    GameObject& copy = t.world.instantiate(music.ref());
    auto* copied = copy.get_component<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->is_playing());
    EXPECT_TRUE(copied->loop());
    // Compares pointers: both sources share one clip.
    EXPECT_EQ(copied->clip(), source.clip());
    EXPECT_EQ(copied->play_count(), 1u);
}

TEST(AudioSourcePlay, NonNumbersAreRefused) {
    TestWorld t;
    auto& source = t.world.create_object("Speaker").add_component<AudioSource>();
    source.set_volume(0.5f);
    source.set_volume(std::numeric_limits<float>::quiet_NaN());
    source.set_time(-1.0f);
    source.set_time(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(source.volume(), 0.5f);
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    // One warning each for the NaN volume, the negative time and the infinite time; the earlier
    // values stay.
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 3u);
    // A finite volume above the range is held at 1 instead of being refused.
    source.set_volume(4.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
}

}  // namespace
}  // namespace hw

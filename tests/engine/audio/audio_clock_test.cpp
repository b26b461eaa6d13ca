// Playback clocks: real time whatever the time scale, the frame cap, clip ends, loops and
// sources that stop, go inactive or are removed.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/audio/install_audio.h"
#include "platform/audio/audio_source.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A world with the audio service and one source holding a placeholder clip of `length` seconds.
struct ClockFixture {
    // The default of 10 s is longer than the tests using it play, so they do not reach the clip's
    // end by accident.
    explicit ClockFixture(float length = 10.0f) : audio(install_audio(t.world)) {
        music = &t.world.create_object("Music");
        source = &music->add_component<AudioSource>();
        source->set_clip(std::make_shared<AudioClip>(AudioClip{"track", length}));
    }
    // Members are initialised in declaration order, so the world has to stand before the audio
    // reference that install_audio makes from it.
    TestWorld t;
    AudioService& audio;
    GameObject* music = nullptr;
    AudioSource* source = nullptr;
};

TEST(AudioClock, PlaybackRunsOnRealTimeWhateverTheTimeScale) {
    for (float scale : {0.0f, 0.05f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ClockFixture f;
        f.t.world.set_time_scale(scale);
        f.source->play();
        // Ten frames of 0.05 s move the source by 0.5 s at each scale, while world time moves by
        // 0.5 times the scale, for example 0.025 s at 0.05.
        f.t.frames(10, 0.05f);
        EXPECT_NEAR(f.source->time(), 0.5f, 1e-5f);
        EXPECT_NEAR(f.t.world.time(), 0.5 * scale, 1e-5);
        EXPECT_TRUE(f.source->is_playing());
    }
}

TEST(AudioClock, AFrameAdvancesAtMostTheFrameCap) {
    ClockFixture f;
    f.source->play();
    // Two frames of 1 s move the source by 2/3 s in total, so a long frame counts as 1/3 s.
    f.t.frames(2, 1.0f);
    EXPECT_NEAR(f.source->time(), 2.0f / 3.0f, 1e-5f);
}

TEST(AudioClock, SourceStartedInAFrameMovesFromTheNextFrame) {
    ClockFixture f;
    // This frame passes before play() and must not count. At 0.25 s it is also below the cap, so
    // the frames here are not shortened.
    f.t.frames(1, 0.25f);
    f.source->play();
    f.t.frames(1, 0.25f);
    EXPECT_FLOAT_EQ(f.source->time(), 0.25f);
    // Playing a source that is already playing must not register it twice with the clock, or the
    // next frame would move it by 0.5 s.
    f.source->play();
    EXPECT_FLOAT_EQ(f.source->time(), 0.0f) << "playing again restarts";
    f.t.frames(1, 0.25f);
    EXPECT_FLOAT_EQ(f.source->time(), 0.25f) << "a second play is clocked once";
}

TEST(AudioClock, ClipEndStopsOrLoops) {
    struct Case {
        bool loop;
        bool playing_after;
        float time_after;
        std::uint64_t ends;
    };
    for (const Case& c : {Case{false, false, 0.0f, 1}, Case{true, true, 0.35f, 0}}) {
        SCOPED_TRACE(c.loop);
        // Three frames reach 0.75 s, short of the 0.9 s end. Two more make 1.25 s: the looping
        // source wraps to 1.25 - 0.9 = 0.35 s and reports no end, the other stops at 0 with one
        // end and leaves the clock.
        ClockFixture f(0.9f);
        f.source->set_loop(c.loop);
        f.source->play();
        f.t.frames(3, 0.25f);
        EXPECT_TRUE(f.source->is_playing());
        EXPECT_EQ(f.source->end_count(), 0u);
        f.t.frames(2, 0.25f);
        EXPECT_EQ(f.source->is_playing(), c.playing_after);
        EXPECT_NEAR(f.source->time(), c.time_after, 1e-5f);
        EXPECT_EQ(f.source->end_count(), c.ends);
        EXPECT_EQ(f.audio.clocked_source_count(), c.loop ? 1u : 0u);
    }
}

// With no length to wrap around, a looping source keeps playing at position 0, and one that does
// not loop ends once, however many frames follow.
TEST(AudioClock, AClipOfLengthZeroEndsAtItsFirstTick) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        ClockFixture f(0.0f);
        f.source->set_loop(loop);
        f.source->play();
        f.t.frames(5, 0.25f);
        EXPECT_EQ(f.source->is_playing(), loop);
        EXPECT_EQ(f.source->time(), 0.0f) << "the position never counts past the clip";
        EXPECT_EQ(f.source->end_count(), loop ? 0u : 1u);
    }
}

TEST(AudioClock, StoppedDeactivatedAndRemovedSourcesStandStill) {
    ClockFixture f;
    f.source->play();
    f.t.frames(2, 0.1f);
    f.source->stop();
    f.t.frames(2, 0.1f);
    EXPECT_FLOAT_EQ(f.source->time(), 0.0f);
    EXPECT_EQ(f.audio.clocked_source_count(), 0u);

    f.source->play();
    f.t.frames(1, 0.1f);
    // Deactivating the object stops playback for good; activating it again does not resume it.
    f.music->set_active(false);
    f.t.frames(2, 0.1f);
    EXPECT_FALSE(f.source->is_playing());
    f.music->set_active(true);
    f.t.frames(2, 0.1f);
    EXPECT_FALSE(f.source->is_playing()) << "a source that does not play on awake stays silent";

    f.source->play();
    // From here the test asks the service alone, because the source goes away with its object.
    f.t.world.destroy(f.music->ref());
    f.t.frames(3, 0.1f);
    EXPECT_EQ(f.audio.clocked_source_count(), 0u);
}

// play() marks the source as playing even without the service, but nothing moves its position.
TEST(AudioClock, WithoutAnAudioServiceTheClockOnlyMovesWhenSet) {
    TestWorld t;
    auto& source = t.world.create_object("Music").add_component<AudioSource>();
    source.set_clip(std::make_shared<AudioClip>(AudioClip{"track", 5.0f}));
    source.play();
    t.frames(5, 0.1f);
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(source.is_playing());
}

TEST(AudioClock, AdvanceIgnoresNonsense) {
    ClockFixture f;
    f.source->play();
    // The source is playing here, so it is the value that gets each call ignored. After stop()
    // even a valid second is ignored.
    f.source->advance(-1.0f);
    f.source->advance(std::numeric_limits<float>::quiet_NaN());
    f.source->advance(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(f.source->time(), 0.0f);
    f.source->stop();
    f.source->advance(1.0f);
    EXPECT_FLOAT_EQ(f.source->time(), 0.0f);
}

}  // namespace
}  // namespace hw

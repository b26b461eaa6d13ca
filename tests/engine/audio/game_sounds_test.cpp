// The game's own sounds: the driving events' answers, hits scaled by their impulse, footsteps
// timed to the walk.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animation/install_animation.h"
#include "engine/audio/audio_graph.h"
#include "engine/audio/game_sounds.h"
#include "engine/audio/install_audio.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/drive_events.h"
#include "platform/game_object.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Raises driving events and plays walk clips in small worlds, then checks what the game's sounds
// make of them. install_audio puts the DriveEvents hub and GameSounds into the world, so a raised
// event reaches its sound without further wiring. Results are read in three ways: one-shots
// counted by name, loudness measured on the samples AudioGraph mixes, and the footstep total.
// Worlds are built anew for each measured impulse or walk, so no sound or count carries over.
TEST(GameSounds, EveryDrivingEventIsAnsweredWithItsSound) {
    struct Case {
        DriveEventKind kind;
        const char* sound;
    };
    // No sound appears twice, so each count is exactly 1 after its own event even though the world
    // is shared.
    const Case cases[] = {
        {DriveEventKind::Checkpoint, "checkpoint-chime"},
        {DriveEventKind::Hit, "impact"},
        {DriveEventKind::Finish, "finish-sting"},
        {DriveEventKind::TimeOut, "time-out"},
        {DriveEventKind::Reset, "car-reset"},
        {DriveEventKind::Record, "reward"},
    };
    TestWorld t;
    AudioService& audio = install_audio(t.world);
    DriveEvents* events = t.world.service<DriveEvents>();
    ASSERT_NE(events, nullptr) << "the hub is there for whoever raises the events";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        DriveEvent event;
        event.kind = c.kind;
        // Set for all kinds, though it is the hit that is scaled by its force.
        event.impulse = 3000.0f;
        events->raise(t.world, event);
        EXPECT_EQ(audio.one_shots_played(c.sound), 1u);
    }
    // A second install on the same world must not add a second listener: the default event,
    // answered by the checkpoint chime, takes the count from 1 to 2, not 3.
    install_audio(t.world);
    events->raise(t.world, DriveEvent{});
    EXPECT_EQ(audio.one_shots_played("checkpoint-chime"), 2u) << "installed once, answered once";
}

TEST(GameSounds, AHarderHitIsLouder) {
    std::vector<double> loudness;
    for (float impulse : {1000.0f, 4000.0f, 8000.0f, 16000.0f}) {
        TestWorld t;
        install_audio(t.world);
        t.world.create_object("Camera").add_component<Camera>();
        AudioGraph graph(22050);
        DriveEvent hit;
        hit.kind = DriveEventKind::Hit;
        hit.impulse = impulse;
        hit.position = {0.0f, 0.0f, 3.0f};
        // Raised before the first step, so the start of the impact falls inside the measured half
        // second.
        t.world.service<DriveEvents>()->raise(t.world, hit);
        double sum = 0.0;
        std::size_t n = 0;
        // Thirty frames of 1/60 s; the world and the mixer advance by the same time in each.
        for (int frame = 0; frame < 30; ++frame) {
            t.world.step(1.0f / 60.0f);
            for (std::int16_t s : graph.mix_frame(t.world, 1.0 / 60.0)) {
                sum += static_cast<double>(s) * s;
                ++n;
            }
        }
        // Root mean square over the whole half second as a fraction of 16-bit full scale, so the
        // impact's entire course counts, not just its peak.
        loudness.push_back(std::sqrt(sum / static_cast<double>(n)) / 32767.0);
    }
    // Each step must add over 20 percent, so the hardest hit is more than 1.2 cubed, about 1.7
    // times, as loud as the softest, and the scale may not flatten out before 16000.
    for (std::size_t i = 1; i < loudness.size(); ++i)
        EXPECT_GT(loudness[i], loudness[i - 1] * 1.2) << "impulse step " << i;
}

TEST(GameSounds, FootstepsFollowTheWalkClipAndItsSpeed) {
    // Plays one clip at one speed in a world of its own and returns the footsteps of two seconds.
    auto steps_in_two_seconds = [](const char* clip, float speed) {
        TestWorld t;
        install_animation(t.world);
        install_audio(t.world);
        Animation& model = t.world.create_object("Hero").add_component<Animation>();
        model.add_clip("idle", 2.0f);
        model.add_clip("walk", 1.0f);
        model.add_clip("run", 0.6f);
        model.play(clip);
        model.state(clip)->set_speed(speed);
        // One frame gets the animation going before the count is read; footsteps() is a running
        // total, so the result is a difference.
        t.frames(1, 0.02f);
        const std::uint64_t before = t.world.service<GameSounds>()->footsteps();
        // 100 frames of 0.02 s make the two seconds.
        t.frames(100, 0.02f);
        return t.world.service<GameSounds>()->footsteps() - before;
    };
    EXPECT_EQ(steps_in_two_seconds("idle", 1.0f), 0u) << "standing still";
    // Two cycles of one second with two steps each give 4. The margin of one allows for where in
    // the cycle the count begins and ends.
    EXPECT_NEAR(static_cast<double>(steps_in_two_seconds("walk", 1.0f)), 4.0, 1.0)
        << "two steps per walk cycle";
    EXPECT_NEAR(static_cast<double>(steps_in_two_seconds("walk", 2.0f)), 8.0, 1.0)
        << "a faster walk, faster steps";
    // Time runs backwards through the clip, and its steps must still be noticed.
    EXPECT_NEAR(static_cast<double>(steps_in_two_seconds("walk", -1.0f)), 4.0, 1.0) << "walking backwards";
    // 2 / 0.6 is 3.33 cycles, or 6.7 steps.
    EXPECT_NEAR(static_cast<double>(steps_in_two_seconds("run", 1.0f)), 6.7, 1.0);
}

}  // namespace
}  // namespace hw

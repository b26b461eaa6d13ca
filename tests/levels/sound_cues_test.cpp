// The level scripts' sounds: the countdown's beeps and go, the police sirens of a pursuit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/install_audio.h"
#include "levels/mojrem.h"
#include "levels/timer.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Sounds are checked through the audio service's count of one-shots per clip name. The countdown
// keeps its default timeLeft, and sixteen quarter-second steps run it for 4 s of game time, past
// the go.
TEST(SoundCues, TheCountdownBeepsOnEveryDigitAndOnceForGo) {
    TestWorld t;
    AudioService& audio = install_audio(t.world);
    timer* countdown = nullptr;
    {
        auto scope = t.world.build_scope();
        GameObject& holder = t.world.create_object("Countdown");
        countdown = &holder.add_script<timer>();
        countdown->adadtext = t.world.create_object("Digits");
        // The countdown's own object is the one it switches off at the end, so it stops itself.
        countdown->timer1 = holder;
        countdown->asli = t.world.create_object("Asli");
        countdown->go = t.world.create_object("Go");
        countdown->gotext = t.world.create_object("Go text");
        countdown->startText = &countdown->adadtext->add_component<Text>();
    }
    // Running totals after each step, not beeps per step; the first entry shows whether the
    // opening digit sounded without delay.
    std::vector<std::uint64_t> beeps;
    for (int i = 0; i < 16; ++i) {
        t.world.step(0.25f);
        beeps.push_back(audio.one_shots_played("countdown-beep"));
    }
    EXPECT_EQ(audio.one_shots_played("countdown-beep"), 3u) << "3, 2, 1";
    // The script sets its go objects again in each frame below the threshold, yet the sound must
    // play only on the first of them.
    EXPECT_EQ(audio.one_shots_played("countdown-go"), 1u);
    EXPECT_EQ(beeps[0], 1u) << "the first digit beeps at once";
    // A frame with time stopped, as in a pause, must not repeat the go.
    t.world.set_time_scale(0.0f);
    t.world.step(0.25f);
    EXPECT_EQ(audio.one_shots_played("countdown-go"), 1u);
}

TEST(SoundCues, EveryPoliceCarWailsWhileThePlayerIsWantedAndStopsWithThePursuit) {
    TestWorld t;
    install_audio(t.world);
    // Set before the script exists, so the pursuit already finds the player wanted when it starts.
    t.world.prefs().set_int(progress::kWantedKey, 1);
    mojrem* pursuit = nullptr;
    std::vector<GameObject*> cars;
    {
        auto scope = t.world.build_scope();
        GameObject& zone = t.world.create_object("Police checkpoint");
        pursuit = &zone.add_script<mojrem>();
        pursuit->not_ = t.world.create_object("Wanted");
        pursuit->stars = t.world.create_object("Stars");
        pursuit->notfalse = t.world.create_object("Clean record");
        GameObject& police = t.world.create_object("Police");
        police.set_active(false);
        pursuit->poliss = police;
        // The cars are plain children of the police object, and the test gives them no audio
        // source; any source found after the step was added by the pursuit.
        for (const char* name : {"Police car 1", "Police car 2"}) {
            GameObject& car = t.world.create_object(name);
            car.set_parent(&police);
            cars.push_back(&car);
        }
    }
    t.world.step(0.02f);
    std::vector<float> times;
    for (GameObject* car : cars) {
        const AudioSource* siren = car->get_component<AudioSource>();
        // Stops the test here if a car has no source, because the lines below and the final loop
        // dereference it.
        ASSERT_NE(siren, nullptr) << car->name();
        EXPECT_EQ(siren->clip_name(), "siren");
        EXPECT_TRUE(siren->is_playing());
        EXPECT_TRUE(siren->loop());
        EXPECT_TRUE(siren->spatial());
        EXPECT_EQ(siren->bus(), AudioBus::kEffects);
        times.push_back(siren->time());
    }
    // Two identical loops at the same position would sound like one siren, so each car needs a
    // different playback position.
    EXPECT_NE(times[0], times[1]) << "the two sirens do not wail in step";
    // No step follows this call, so the sirens have to stop within it and not in a later frame.
    pursuit->mojremazad();
    for (GameObject* car : cars)
        EXPECT_FALSE(car->get_component<AudioSource>()->is_playing()) << "the pursuit is over";
}

}  // namespace
}  // namespace hw

// The audio graph: buses and volumes, ducking, 3D hearing, game time for effects, holding, pitch
// changed every frame, one-shots and sources started by a scene load.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_graph.h"
#include "engine/audio/install_audio.h"
#include "engine/prefs/memory_preference_store.h"
#include "platform/audio/audio_source.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// At this rate a frame of 1/50 s is 160 sample frames, or 320 interleaved values. Several expected
// numbers below rest on that.
constexpr int kRate = 8000;

/// A mono clip of `seconds` at kRate: a sine of `frequency` Hz at `amplitude`.
std::shared_ptr<const AudioClip> sine(double frequency, double amplitude = 0.5, double seconds = 1.0) {
    // A whole frequency over whole seconds gives whole periods, 440 of them for the default second
    // at 440 Hz, so the looped clip joins without a jump.
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / kRate));
    return std::make_shared<AudioClip>(AudioClip::from_samples("sine", kRate, 1, std::move(samples)));
}

/// RMS of one side (0 left, 1 right) of interleaved samples, full scale 1.
double rms(const std::vector<std::int16_t>& mixed, int side) {
    double sum = 0.0;
    std::size_t n = 0;
    // Starting at the side and stepping by two picks one channel out of the left and right pairs.
    // An empty mix gives 0 instead of a division by zero.
    for (std::size_t i = static_cast<std::size_t>(side); i < mixed.size(); i += 2, ++n)
        sum += static_cast<double>(mixed[i]) * mixed[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) / 32767.0 : 0.0;
}

/// A world with the audio service, a camera at the origin looking along +z, and a graph at kRate.
struct GraphFixture {
    GraphFixture() : audio(install_audio(t.world)) {
        GameObject& eye = t.world.create_object("Camera");
        eye.add_component<Camera>();
    }
    // The source loops, so tests longer than the one-second clip do not run out of sound. It is
    // already playing on return, but nothing is mixed until play(), so a caller can still set its
    // volume before the first sample.
    AudioSource& source(const char* name, AudioBus bus, Vector3 at = {}, bool spatial = false) {
        GameObject& object = t.world.create_object(name);
        object.set_position(at);
        AudioSource& s = object.add_component<AudioSource>();
        s.set_clip(sine(440.0));
        s.set_loop(true);
        s.set_bus(bus);
        s.set_spatial(spatial);
        s.play();
        return s;
    }
    /// Steps `frames` frames of 1/50 s and mixes each; the samples of all of them.
    std::vector<std::int16_t> play(int frames) {
        std::vector<std::int16_t> out;
        for (int i = 0; i < frames; ++i) {
            // The step comes first so that the mix sees this frame's clocks, sources and time
            // scale.
            t.world.step(0.02f);
            const std::vector<std::int16_t> mixed = graph.mix_frame(t.world, 0.02);
            out.insert(out.end(), mixed.begin(), mixed.end());
        }
        return out;
    }
    TestWorld t;
    AudioService& audio;
    // The graph belongs to the fixture and not to the world, so frames stepped without play() are
    // not mixed.
    AudioGraph graph{kRate};
};

TEST(AudioGraph, SpatialSourcesFadeWithDistanceAndPanTowardTheirSide) {
    struct Case {
        const char* what;
        Vector3 at;
        double left, right;  // expected RMS of a 0.5 sine heard at full loudness: 0.354
    };
    // The RMS of a sine is its amplitude divided by the square root of 2.
    const double full = 0.5 / std::sqrt(2.0);
    // The side rows lie 3 m away, as the first row does, so distance takes nothing off and the 0.3
    // in the far ear comes from panning alone.
    const Case cases[] = {
        {"ahead, within the near distance", {0, 0, 3}, full, full},
        {"to the right", {3, 0, 0}, full * 0.3, full},
        {"to the left", {-3, 0, 0}, full, full * 0.3},
        {"ahead at 8 m: half as loud", {0, 0, 8}, full * 0.5, full * 0.5},
        {"beyond the far distance", {0, 0, 200}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphFixture f;
        f.source("Speaker", AudioBus::kEffects, c.at, true);
        // Ten frames are 0.2 s, which holds 88 whole periods of 440 Hz, so the measured RMS does
        // not depend on where a period is cut.
        const std::vector<std::int16_t> mixed = f.play(10);
        EXPECT_NEAR(rms(mixed, 0), c.left, 0.01);
        EXPECT_NEAR(rms(mixed, 1), c.right, 0.01);
    }
    TestWorld empty;
    EXPECT_FALSE(find_listener(empty.world).found) << "no camera: heard from the origin";
}

TEST(AudioGraph, VolumesSetTheBusesAndMutingEffectsLeavesOnlyTheMusic) {
    // Each call builds a fresh world and graph, so two mixes start from the same state and can be
    // compared sample for sample.
    auto mix_with = [](SoundVolumes volumes, bool music, bool effects, bool interface) {
        GraphFixture f;
        if (music) f.source("Music", AudioBus::kMusic).set_volume(0.3f);
        if (effects) f.source("Engine", AudioBus::kEffects).set_volume(0.3f);
        if (interface) f.source("Click", AudioBus::kInterface).set_volume(0.3f);
        // The volumes are set before the first mix, so the result holds no change from full
        // volume.
        f.audio.set_volumes(volumes);
        return f.play(10);
    };
    const SoundVolumes all;
    const std::vector<std::int16_t> music_only = mix_with(all, true, false, false);
    SoundVolumes no_effects;
    no_effects.effects = 0.0f;
    // The comparison is exact: silenced effects must not duck the music either. The click is in
    // this mix too, so the effects volume also governs the interface bus.
    EXPECT_EQ(mix_with(no_effects, true, true, true), music_only) << "effects at 0 leave the music alone";
    SoundVolumes muted;
    muted.muted = true;
    EXPECT_EQ(rms(mix_with(muted, true, true, true), 0), 0.0);
    SoundVolumes half_music;
    half_music.music = 0.5f;
    EXPECT_NEAR(rms(mix_with(half_music, true, false, false), 0), rms(music_only, 0) * 0.5, 0.002);
    SoundVolumes half_master;
    half_master.master = 0.5f;
    // The factors are volume 0.3, sine amplitude 0.5, 1 / sqrt(2) for the RMS and 0.5 for the
    // master, together about 0.053.
    EXPECT_NEAR(rms(mix_with(half_master, false, true, false), 0), 0.3 * 0.5 / std::sqrt(2.0) * 0.5, 0.003);
}

TEST(AudioGraph, MusicDucksUnderLoudEffectsAndComesBackAfterThem) {
    GraphFixture f;
    f.source("Music", AudioBus::kMusic).set_volume(0.3f);
    // The level before the crash is the measure for the release check below.
    const double alone = rms(f.play(10), 0);
    EXPECT_FLOAT_EQ(f.graph.music_duck(), 1.0f);
    AudioSource& crash = f.source("Crash", AudioBus::kEffects);
    crash.set_volume(0.6f);
    // 0.2 s of the loud effect is enough for the duck to settle near 0.5.
    f.play(10);
    EXPECT_NEAR(f.graph.music_duck(), 0.5f, 0.02f) << "-6 dB under loud effects";
    crash.stop();
    // 0.1 s after the crash stops the music must still be quieter than before. The 2 s that follow
    // are enough for it to come back.
    const double after = rms(f.play(5), 0);
    EXPECT_LT(after, alone) << "the release is slow";
    f.play(100);
    EXPECT_NEAR(f.graph.music_duck(), 1.0f, 0.01f);
}

TEST(AudioGraph, EffectsFollowGameTimeMusicAndInterfaceRunOnRealTime) {
    GraphFixture f;
    AudioSource& music = f.source("Music", AudioBus::kMusic);
    AudioSource& click = f.source("Click", AudioBus::kInterface);
    AudioSource& engine = f.source("Engine", AudioBus::kEffects);
    f.play(1);
    f.t.world.set_time_scale(0.0f);
    const float music_at = music.time(), click_at = click.time(), engine_at = engine.time();
    // The values are master, music, effects and mute. Music at 0 leaves its clock running but
    // takes it out of the mix, and with the click stopped any sound left must come from the
    // engine.
    f.audio.set_volumes(SoundVolumes{1.0f, 0.0f, 1.0f, false});
    click.stop();
    // This frame holds the fade-out and is not measured; the ten after it must be exactly 0.
    f.play(1);
    EXPECT_EQ(rms(f.play(10), 0), 0.0) << "a paused game's effects fade out at once and are silent";
    EXPECT_FLOAT_EQ(engine.time(), engine_at) << "and stand still";
    // The one fade frame and the ten measured ones make 11 x 0.02 = 0.22 s.
    EXPECT_NEAR(music.time() - music_at, 0.22f, 1e-4f) << "music runs on real time";
    f.t.world.set_time_scale(0.5f);
    const float slowed_from = engine.time();
    f.play(10);
    // Ten frames of 0.02 s at half speed are 0.1 s of game time.
    EXPECT_NEAR(engine.time() - slowed_from, 0.1f, 1e-4f) << "slow motion slows effects";
    // The click starts while the game runs at half speed, and still moves by the full 0.2 s.
    click.play();
    const float click_from = click.time();
    f.play(10);
    EXPECT_NEAR(click.time() - click_from, 0.2f, 1e-4f) << "interface sounds keep real time";
    (void)click_at;
}

TEST(AudioGraph, HeldSoundIsSilentAndGoesOnWhereItStopped) {
    GraphFixture f;
    AudioSource& music = f.source("Music", AudioBus::kMusic);
    f.play(5);
    const float at = music.time();
    f.audio.set_held(true);
    const std::vector<std::int16_t> held = f.play(10);
    // Ten frames of 160 sample frames in two channels: holding gives silence of the usual length,
    // not a shorter mix.
    EXPECT_EQ(held.size(), 10u * 160u * 2u) << "the mix keeps time";
    EXPECT_EQ(rms(held, 0), 0.0);
    EXPECT_FLOAT_EQ(music.time(), at);
    f.audio.set_held(false);
    // One frame after the release the position is one frame further on, so the held time is not
    // caught up.
    f.play(1);
    EXPECT_NEAR(music.time(), at + 0.02f, 1e-4f);
}

TEST(AudioGraph, PitchChangedEveryFrameNeverClicks) {
    GraphFixture f;
    AudioSource& engine = f.source("Engine", AudioBus::kEffects);
    std::vector<std::int16_t> all;
    for (int frame = 0; frame < 100; ++frame) {
        // The squared sine keeps the pitch between 1.0 and 1.8, so the highest frequency heard is
        // 440 x 1.8 = 792 Hz.
        engine.set_pitch(1.0f + 0.8f * std::sin(static_cast<float>(frame) * 0.3f) *
                                    std::sin(static_cast<float>(frame) * 0.3f));
        // The volume climbs from 0.5 to about 0.93 over seven frames and then drops back in one,
        // the sharpest change the graph has to smooth.
        engine.set_volume(0.5f + 0.5f * static_cast<float>(frame % 7) / 7.0f);
        const std::vector<std::int16_t> mixed = f.play(1);
        // The frames are joined into one run so that the steps across their borders are checked
        // too.
        all.insert(all.end(), mixed.begin(), mixed.end());
    }
    // A 440 Hz sine at pitch up to 1.8 moves at most 2 pi 792 / 8000 * 0.5 of full scale per sample.
    int worst = 0;
    // Values two apart are neighbours in the left channel.
    for (std::size_t i = 2; i < all.size(); i += 2)
        worst = std::max(worst, std::abs(all[i] - all[i - 2]));
    // The steepest step is about 0.311 of full scale, and 5% of slack makes the limit about 0.327.
    // A jump at a frame border would go over it.
    EXPECT_LT(worst / 32767.0, 2.0 * std::numbers::pi * 792.0 / kRate * 0.5 * 1.05);
}

/// A scene "speaker" with one object whose looping ramp plays as the scene is built.
class SpeakerScene final : public SceneSource {
public:
    bool has_scene(std::string_view name) const override { return name == "speaker"; }
    bool build_scene(World& world, std::string_view) override {
        std::vector<float> ramp(kRate);
        // Each value tells its own position in the clip, so a skipped or repeated sample shows up
        // in the mix.
        for (std::size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<float>(i) / kRate;
        AudioSource& source = world.create_object("Speaker").add_component<AudioSource>();
        source.set_clip(
            std::make_shared<AudioClip>(AudioClip::from_samples("ramp", kRate, 1, std::move(ramp))));
        source.set_play_on_awake(true);
        source.play();
        return true;
    }
};

TEST(AudioGraph, SourceStartedByASceneLoadIsHeardFromItsFirstSample) {
    GraphFixture f;
    // The scene is put in the build list and given a source that can build it before it is loaded
    // by name.
    f.t.world.set_build_list({"speaker"});
    f.t.world.add_scene_source(std::make_shared<SpeakerScene>());
    f.t.world.load_scene("speaker");
    const std::vector<std::int16_t> first = f.play(1);
    ASSERT_EQ(first.size(), 320u);
    EXPECT_EQ(first[0], 0) << "the ramp's first sample";
    // Index 2 is the left value of the second sample frame: 32767 / 8000 is about 4.1, which
    // rounds to 4.
    EXPECT_EQ(first[2], std::lround(1.0 / kRate * 32767.0));
    const std::vector<std::int16_t> second = f.play(1);
    // The first frame used samples 0 to 159, so this one must start at 160: 160 / 8000 x 32767 is
    // about 655.
    EXPECT_EQ(second[0], std::lround(160.0 / kRate * 32767.0)) << "the next frame goes on without a gap";
}

TEST(AudioGraph, OneShotsEndWithTheirClipEvenUnmixedAndUnknownNamesWarnOnce) {
    GraphFixture f;
    OneShot how;
    f.audio.play_one_shot("coin", how);
    f.audio.play_one_shot("no such sound", how);
    f.audio.play_one_shot("no such sound", how);
    // The unknown name adds no voice, so the coin is the one voice.
    EXPECT_EQ(f.audio.voices().size(), 1u);
    const std::vector<std::string> lines = f.t.log->texts();
    // The same unknown name was asked for twice and must be logged once, or a sound missing from a
    // busy scene would flood the log.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("no sound named \"no such sound\"") != std::string::npos;
                            }),
              1);
    // These frames are stepped without the graph, so the voice has to be ended without any mixing.
    f.t.frames(50);
    EXPECT_TRUE(f.audio.voices().empty()) << "a headless run keeps no finished one-shots";
    for (int i = 0; i < 200; ++i)
        f.audio.play_one_shot("coin", how);
    // 200 requests in a row stop at the limit, which bounds how many voices can pile up between
    // frames.
    EXPECT_EQ(f.audio.voices().size(), AudioService::kMaxVoices);
    // The full list is emptied so that the next coin is heard by itself.
    f.audio.voices().clear();
    f.audio.play_one_shot("coin", how);
    EXPECT_GT(rms(f.play(5), 0), 0.01) << "mixed, it is heard";
}

TEST(AudioGraph, VolumesAreKeptInTheProgressStoreUnderTheGamesOwnKeys) {
    auto store = std::make_unique<MemoryPreferenceStore>();
    // The reference is taken before the store is moved into the world. It stays good only while
    // that world lives, so its uses are all inside the block.
    PreferenceStore& prefs = *store;
    {
        World world(TimeSettings{}, std::move(store));
        AudioService& audio = install_audio(world);
        EXPECT_EQ(audio.volumes(), SoundVolumes{}) << "nothing stored: full volume, not muted";
        audio.set_volumes(SoundVolumes{0.8f, 0.25f, std::nanf(""), true});
        // Volumes are stored as whole percentages in text, so 0.8 becomes "80".
        EXPECT_EQ(prefs.get_string("SoundMaster"), "80");
        EXPECT_EQ(prefs.get_string("SoundMusic"), "25");
        // The old value here is the default, so nothing has been written under this key yet.
        EXPECT_EQ(prefs.get_string("SoundEffects"), "") << "NaN keeps the old value";
        EXPECT_EQ(prefs.get_string("SoundMute"), "1");
        // Values outside 0 to 1 are clamped: 2 becomes 1 and -1 becomes 0.
        audio.set_volumes(SoundVolumes{2.0f, -1.0f, 0.5f, false});
        EXPECT_EQ(audio.volumes(), (SoundVolumes{1.0f, 0.0f, 0.5f, false}));
        // These go straight into the store, behind the service's back. One is not a number and the
        // other is above 100.
        prefs.set_string("SoundMusic", "loud");
        prefs.set_string("SoundEffects", "140");
        // on_scene_loaded reads the store again. The unreadable music volume comes back as 1 and
        // not as the 0 set before, so a bad value does not keep the old one.
        audio.on_scene_loaded(world);
        EXPECT_EQ(audio.volumes(), (SoundVolumes{1.0f, 1.0f, 1.0f, false}))
            << "bad values read as the default";
        prefs.set_string("SoundMaster", "35");
        audio.on_scene_loaded(world);
        EXPECT_FLOAT_EQ(audio.volumes().master, 0.35f);
    }
}

}  // namespace
}  // namespace hw

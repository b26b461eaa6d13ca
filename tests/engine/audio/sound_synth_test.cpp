// The game's synthesised sounds: made the same every time, loops without a seam, a voice per car,
// and the engine note's gearbox and revs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "engine/audio/game_sounds.h"
#include "engine/audio/sound_synth.h"

namespace hw {
namespace {

/// FNV-1a of the clip's samples as the 16-bit WAV a recording would hold.
std::uint32_t pcm_hash(const AudioClip& clip) {
    // Start value and multiplier are those of 32-bit FNV-1a; unsigned overflow wraps, as the hash
    // requires.
    std::uint32_t hash = 2166136261u;
    for (float s : clip.samples) {
        // Going through int16 keeps the two's complement bits of negative samples: -1.0 becomes
        // -32767, or 0x8001. Samples must lie within full scale to fit.
        const auto pcm = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f)));
        // Low byte first, taken by shifting, so the result does not depend on the machine's byte
        // order. A sample of 0.5 rounds to 16384, 0x4000, and feeds 0x00, then 0x40.
        for (int b = 0; b < 2; ++b)
            hash = (hash ^ ((pcm >> (8 * b)) & 0xffu)) * 16777619u;
    }
    return hash;
}

// The fixed sounds plus two clips per engine profile, off and on load, so a new profile is covered
// without a change here.
std::vector<std::string> every_sound() {
    std::vector<std::string> names(synthesized_sound_names().begin(), synthesized_sound_names().end());
    for (const EngineProfile& profile : engine_profiles())
        for (bool on_load : {false, true})
            names.push_back(engine_clip_name(profile, on_load));
    return names;
}

TEST(SoundSynth, EverySoundIsMadeTheSameEveryTimeWithinFullScale) {
    for (const std::string& name : every_sound()) {
        SCOPED_TRACE(name);
        const auto clip = synthesize_sound(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->frequency, kSynthRate);
        EXPECT_GT(clip->length_seconds, 0.1f);
        // The largest absolute sample. The bounds below demand a sound that is clearly audible yet
        // keeps some room under full scale, which also keeps pcm_hash within 16 bits.
        float peak = 0.0f;
        for (float s : clip->samples)
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.5f);
        EXPECT_LE(peak, 0.951f);
        // Makes the sound a second time; noise that depended on earlier calls would change the
        // hash.
        EXPECT_EQ(pcm_hash(*synthesize_sound(name)), pcm_hash(*clip)) << "deterministic";
    }
    // An unknown name gives null, not an exception or a substitute sound.
    EXPECT_EQ(synthesize_sound("no such sound"), nullptr);
}

#if !defined(__EMSCRIPTEN__)
// The bytes of a few sounds pinned (the native build's maths library): a change to a sound shows here.
TEST(SoundSynth, PinnedSoundsKeepTheirBytes) {
    // Collected in a map and compared as a whole, so one failure shows the hashes of all the
    // sounds at once. An intended change to a sound means updating its pinned value.
    std::map<std::string, std::uint32_t> seen;
    for (const char* name : {"checkpoint-chime", "impact", "coin", "siren", "engine-sedan-load"})
        seen[name] = pcm_hash(*synthesize_sound(name));
    const std::map<std::string, std::uint32_t> pinned = {{"checkpoint-chime", 0xa6c8d2bau},
                                                         {"impact", 0xb2721eb3u},
                                                         {"coin", 0x72177874u},
                                                         {"siren", 0x2b1682cfu},
                                                         {"engine-sedan-load", 0x141ced6fu}};
    EXPECT_EQ(seen, pinned);
}
#endif

TEST(SoundSynth, LoopsJoinWithoutASeam) {
    std::vector<std::string> loops{"tyre-squeal", "siren"};
    for (const EngineProfile& profile : engine_profiles())
        for (bool on_load : {false, true})
            loops.push_back(engine_clip_name(profile, on_load));
    for (const std::string& name : loops) {
        SCOPED_TRACE(name);
        const auto clip = synthesize_sound(name);
        const std::vector<float>& s = clip->samples;
        // Holds the largest step between neighbouring samples, not an average.
        double typical = 0.0;
        for (std::size_t i = 1; i < s.size(); ++i)
            typical = std::max(typical, static_cast<double>(std::abs(s[i] - s[i - 1])));
        // Going from the last sample back to the first is the step a loop adds, and a jump there
        // is heard as a click. With a largest step of 0.2, the wrap may be up to 0.21.
        EXPECT_LE(std::abs(s.front() - s.back()), typical * 1.05)
            << "the wrap is no bigger a step than any other";
    }
}

TEST(SoundSynth, EveryCarHasItsOwnEngine) {
    const auto profiles = engine_profiles();
    ASSERT_EQ(profiles.size(), 4u);
    // Compares each pair once, six for four profiles.
    for (std::size_t a = 0; a < profiles.size(); ++a)
        for (std::size_t b = a + 1; b < profiles.size(); ++b) {
            const auto x = synthesize_sound(engine_clip_name(profiles[a], true));
            const auto y = synthesize_sound(engine_clip_name(profiles[b], true));
            // Sums for the normalised correlation of the two load clips over their common length.
            // Dividing by both energies takes loudness out: a clip and a quieter copy would score
            // 1, unrelated sounds near 0.
            double xy = 0.0, xx = 0.0, yy = 0.0;
            for (std::size_t i = 0; i < std::min(x->samples.size(), y->samples.size()); ++i) {
                xy += x->samples[i] * y->samples[i];
                xx += x->samples[i] * x->samples[i];
                yy += y->samples[i] * y->samples[i];
            }
            EXPECT_LT(std::abs(xy) / std::sqrt(xx * yy), 0.5)
                << profiles[a].name << " vs " << profiles[b].name;
            EXPECT_NE(profiles[a].cylinders, profiles[b].cylinders);
        }
    // The profile is found from a word inside the object's name, whatever its case and whatever
    // surrounds it.
    EXPECT_EQ(engine_profile_for("Car Racer(Clone)").name, "racer");
    EXPECT_EQ(engine_profile_for("Shop Pickup").name, "pickup");
    // Compares addresses: the same name must lead to the same profile, whichever that is.
    EXPECT_EQ(&engine_profile_for("Taxi"), &engine_profile_for("Taxi")) << "an unknown car keeps one voice";
}

TEST(EngineNote, RevsFollowTheWheelsThroughTheGearsAndTheThrottleBrightensIt) {
    const EngineProfile& profile = engine_profile_for("sedan");
    EngineNote note;
    // Only `note` carries over from call to call; the car's motion is built afresh each time.
    // Later stages of the test therefore start from the revs, gear and load the earlier ones left.
    auto step = [&](float speed, float throttle, float dt = 0.02f) {
        CarMotion car;
        car.speed = speed;
        car.throttle = throttle;
        step_engine_note(note, profile, car, dt);
    };
    step(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(note.rpm, profile.idle_rpm) << "at rest: idle";
    // In a four-stroke engine a cylinder fires every second turn, so six give three per turn. An
    // idle of 900 rpm would be 15 turns a second and 45 Hz.
    EXPECT_FLOAT_EQ(note.firing_hz, profile.idle_rpm / 60.0f * 3.0f)
        << "six cylinders fire three times a turn";
    const float idle_gain = note.coast_gain + note.load_gain;
    EXPECT_EQ(note.load_gain, 0.0f) << "no throttle: only the dark layer";

    // One second at walking pace with full throttle, long enough for revs and gains to settle. The
    // wheels alone would not lift the revs this far.
    for (int i = 0; i < 50; ++i)
        step(0.5f, 1.0f);
    EXPECT_GT(note.rpm, profile.idle_rpm * 2.0f) << "clutch slipping: the throttle revs it";
    EXPECT_GT(note.load_gain, note.coast_gain);
    EXPECT_GT(note.coast_gain + note.load_gain, idle_gain * 2.0f);

    int gear_seen = 0;
    float last_rpm = 0.0f;
    // Speeds up in small steps, about 4.4 s in all, so the box goes through its gears one after
    // another and each shift is checked against the redline.
    for (float speed = 2.0f; speed <= 24.0f; speed += 0.1f) {
        step(speed, 1.0f);
        EXPECT_LE(note.rpm, profile.redline_rpm);
        EXPECT_GE(note.gear, gear_seen) << "accelerating never shifts down";
        gear_seen = note.gear;
        last_rpm = note.rpm;
    }
    // Gears count from 0, so the top one is the size less one.
    EXPECT_EQ(gear_seen, static_cast<int>(profile.gears.size()) - 1) << "top gear at the top speed";
    // Two seconds at a low speed with the throttle closed. The load fades gradually, so it is
    // checked against a small limit instead of zero.
    for (int i = 0; i < 100; ++i)
        step(4.0f, 0.0f);
    EXPECT_LT(note.load, 0.01f) << "released";
    EXPECT_LT(note.gear, gear_seen) << "slowing down, the box shifts down near idle";
    EXPECT_LT(note.rpm, last_rpm);
    const EngineNote before = note;
    // Speed and throttle both jump, but with no time passing revs and gear must stay exactly as
    // they were.
    step(20.0f, 1.0f, 0.0f);
    EXPECT_EQ(note.rpm, before.rpm) << "a paused game holds the note";
    EXPECT_EQ(note.gear, before.gear);
}

}  // namespace
}  // namespace hw

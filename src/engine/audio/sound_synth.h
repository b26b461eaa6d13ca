#pragma once
// The game's own sounds, synthesised from numbers on first use: engine notes, tyres, hits, chimes,
// stings, pick-ups, beeps, the siren, footsteps. Nothing is recorded or downloaded.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace hw {

/// Sample rate of every synthesised clip, Hz.
inline constexpr int kSynthRate = 22050;

/// How one car's engine sounds and revs: its firing pattern and its gearbox.
struct EngineProfile {
    std::string name;   ///< "hatch", "sedan", "pickup", "racer"
    int cylinders = 4;  ///< four-stroke: fires cylinders / 2 times per revolution
    float idle_rpm = 850.0f;
    float redline_rpm = 6500.0f;
    std::vector<float> gears;  ///< gear ratios, first gear first (the final drive suits each car's top speed)
    float clip_firing_hz = 60.0f;  ///< firing frequency the engine loops were made at
    float roughness = 0.15f;       ///< weight of the uneven-firing (cycle) harmonics
    float brightness = 1.0f;       ///< how far up the harmonics reach on load
};

/// The engine profile of a car, picked from its object's name ("Car Racer(Clone)" → racer); a
/// name of no known car gets one of the four by a hash of the name, so every car keeps one voice.
const EngineProfile& engine_profile_for(std::string_view car_name);
/// The four cars' profiles, in the shop's order (hatch, sedan, pickup, racer).
std::span<const EngineProfile> engine_profiles();

/// Clip name of a profile's engine loop: the quiet coasting layer (`on_load` false) or the bright
/// layer heard under throttle.
std::string engine_clip_name(const EngineProfile& profile, bool on_load);

/// Every fixed sound's clip name (tyre squeal, impact, chime, sting, coin, beeps, siren, reward,
/// time-out, reset, footstep); the engine loops come on top of these.
std::span<const std::string_view> synthesized_sound_names();

/// The synthesised clip named `name` (an engine loop or a fixed sound), or nullptr for a name the
/// synthesiser does not make. The same name gives the same samples on every call and every run.
std::shared_ptr<const AudioClip> synthesize_sound(std::string_view name);

}  // namespace hw

// Synthesis of the game's sounds: additive engine loops, noise and tones shaped by envelopes.

#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace hw {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

/// A small, fixed noise generator (xorshift32): the same seed gives the same sound everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    /// The next value, uniform in -1..1.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

/// One-pole low-pass filter at `cutoff` Hz.
class LowPass {
public:
    explicit LowPass(double cutoff) { set(cutoff); }
    void set(double cutoff) { a_ = 1.0 - std::exp(-kTau * cutoff / kSynthRate); }
    double operator()(double x) { return y_ += a_ * (x - y_); }

private:
    double a_ = 1.0;
    double y_ = 0.0;
};

std::size_t frames_for(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSynthRate));
}

/// Scales `samples` so that the loudest one reaches `peak`.
void normalize(std::vector<float>& samples, double peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    const auto scale = static_cast<float>(peak / loudest);
    for (float& s : samples)
        s *= scale;
}

/// Samples rendered past a loop's end and faded into its start, so that the loop joins smoothly
/// even where it holds noise.
constexpr std::size_t kLoopFade = 441;

/// Folds the kLoopFade samples rendered past the loop's end into its start: the last sample of the
/// result runs on into its first as the rendering did.
std::vector<float> fold_loop(std::vector<float> samples) {
    if (samples.size() <= 2 * kLoopFade) return samples;
    const std::size_t length = samples.size() - kLoopFade;
    for (std::size_t i = 0; i < kLoopFade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(kLoopFade);
        samples[i] = samples[i] * k + samples[length + i] * (1.0f - k);
    }
    samples.resize(length);
    return samples;
}

std::shared_ptr<const AudioClip> finish(std::string name, std::vector<float> samples, double peak) {
    normalize(samples, peak);
    return std::make_shared<AudioClip>(
        AudioClip::from_samples(std::move(name), kSynthRate, 1, std::move(samples)));
}

/// A clip of `seconds` whose sample at time t (seconds) is `at(t)`.
std::vector<float> render(double seconds, const std::function<double(double)>& at) {
    std::vector<float> samples(frames_for(seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(at(static_cast<double>(i) / kSynthRate));
    return samples;
}

/// A decaying bell-like note: a few inharmonic partials, each fading at its own pace.
double bell(double t, double frequency) {
    if (t < 0.0) return 0.0;
    const double attack = std::min(1.0, t / 0.003);
    return attack * (std::sin(kTau * frequency * t) * std::exp(-t / 0.45) +
                     0.5 * std::sin(kTau * frequency * 2.0 * t) * std::exp(-t / 0.25) +
                     0.25 * std::sin(kTau * frequency * 3.01 * t) * std::exp(-t / 0.12));
}

/// A soft square-ish tone (odd harmonics 1, 3, 5) between `from` and `to` seconds, with short ramps.
double soft_square(double t, double frequency, double from, double to) {
    if (t < from || t >= to) return 0.0;
    const double local = t - from;
    const double ramp = std::min({1.0, local / 0.004, (to - t) / 0.008});
    const double w = kTau * frequency * local;
    return ramp * (std::sin(w) + std::sin(3.0 * w) / 3.0 + std::sin(5.0 * w) / 5.0);
}

/// The engine loop of `profile`: one second (a whole number of every partial's cycles, so it loops
/// without a seam) of the firing harmonics and the engine cycle's uneven-firing harmonics. The
/// coasting layer is dark (few, fast-falling harmonics); the load layer is bright (harmonics up to
/// about 3 kHz with an intake resonance near 1 kHz, and combustion noise gated by every firing).
std::shared_ptr<const AudioClip> engine_loop(const EngineProfile& profile, bool on_load) {
    const double firing = profile.clip_firing_hz;
    const double cycle = firing / profile.cylinders;
    Noise phases(static_cast<std::uint32_t>(profile.cylinders * 7919 + (on_load ? 13 : 0) + firing));
    struct Partial {
        double frequency, amplitude, phase;
    };
    std::vector<Partial> partials;
    const int firing_harmonics = on_load ? static_cast<int>(30 * profile.brightness) : 16;
    for (int n = 1; n <= firing_harmonics; ++n) {
        const double f = firing * n;
        if (f > 4000.0) break;
        double amplitude = on_load ? 1.0 / std::pow(n, 0.75) : 1.0 / std::pow(n, 1.25);
        if (on_load) amplitude *= 1.0 + 1.2 * std::exp(-std::pow((f - 1000.0) / 350.0, 2.0));
        partials.push_back({f, amplitude, phases.next() * std::numbers::pi});
    }
    for (int k = 1; k <= profile.cylinders * 3; ++k) {
        if (k % profile.cylinders == 0) continue;
        const double amplitude =
            profile.roughness * (on_load ? 1.3 : 1.0) / std::pow(k * cycle / firing, 1.1);
        partials.push_back({cycle * k, amplitude, phases.next() * std::numbers::pi});
    }
    Noise noise(static_cast<std::uint32_t>(firing * 31 + profile.cylinders));
    LowPass body(on_load ? 2500.0 : 700.0);
    std::vector<float> samples(frames_for(1.0) + kLoopFade);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSynthRate;
        double s = 0.0;
        for (const Partial& p : partials)
            s += p.amplitude * std::sin(kTau * p.frequency * t + p.phase);
        const double pulse = std::pow(0.5 + 0.5 * std::cos(kTau * firing * t), 6.0);
        s += (on_load ? 0.9 : 0.35) * body(noise.next()) * pulse;
        samples[i] = static_cast<float>(s);
    }
    return finish(engine_clip_name(profile, on_load), fold_loop(std::move(samples)), on_load ? 0.85 : 0.8);
}

/// Tyre squeal loop (one second): a screech near 1.7 kHz and its fifth above, wavering six times a
/// second, over a band of hiss.
std::shared_ptr<const AudioClip> tyre_squeal() {
    Noise noise(4242);
    LowPass hiss(3000.0);
    std::vector<float> samples = render(1.0 + static_cast<double>(kLoopFade) / kSynthRate, [&](double t) {
        const double waver = 14.0 * std::sin(kTau * 6.0 * t);
        const double tone = std::sin(kTau * 1700.0 * t + waver) +
                            0.45 * std::sin(kTau * 2550.0 * t + 1.5 * waver) +
                            0.2 * std::sin(kTau * 3400.0 * t + 2.0 * waver);
        return tone + 0.6 * hiss(noise.next());
    });
    return finish("tyre-squeal", fold_loop(std::move(samples)), 0.8);
}

/// A crash: a low thump that falls in pitch, a burst of low-passed noise and a metallic ring.
std::shared_ptr<const AudioClip> impact() {
    Noise noise(909);
    LowPass crunch(1800.0);
    std::vector<float> samples = render(0.7, [&](double t) {
        const double thump = std::sin(kTau * (70.0 * t - 25.0 * t * t)) * std::exp(-t / 0.12);
        const double burst = crunch(noise.next()) * std::exp(-t / 0.06);
        const double ring = (0.3 * std::sin(kTau * 327.0 * t) + 0.2 * std::sin(kTau * 781.0 * t) +
                             0.12 * std::sin(kTau * 1433.0 * t)) *
                            std::exp(-t / 0.18);
        return std::min(1.0, t / 0.002) * (1.1 * thump + 1.3 * burst + ring);
    });
    return finish("impact", std::move(samples), 0.95);
}

std::shared_ptr<const AudioClip> checkpoint_chime() {
    std::vector<float> samples =
        render(1.0, [](double t) { return bell(t, 1046.5) + 0.8 * bell(t - 0.09, 1568.0); });
    return finish("checkpoint-chime", std::move(samples), 0.8);
}

std::shared_ptr<const AudioClip> finish_sting() {
    constexpr std::array<double, 4> kNotes{523.25, 659.25, 783.99, 1046.5};
    std::vector<float> samples = render(1.8, [&](double t) {
        double s = 0.0;
        for (std::size_t i = 0; i < kNotes.size(); ++i) {
            const double start = 0.11 * static_cast<double>(i);
            const double hold = i + 1 == kNotes.size() ? 1.5 : 0.3;
            s += (i + 1 == kNotes.size() ? 1.2 : 0.8) * soft_square(t, kNotes[i], start, start + hold) *
                 std::exp(-std::max(0.0, t - start) / (hold * 0.5));
        }
        return s;
    });
    return finish("finish-sting", std::move(samples), 0.8);
}

std::shared_ptr<const AudioClip> coin_pickup() {
    std::vector<float> samples = render(0.4, [](double t) {
        return 0.8 * soft_square(t, 987.77, 0.0, 0.07) +
               soft_square(t, 1318.5, 0.07, 0.4) * std::exp(-(t - 0.07) / 0.1);
    });
    return finish("coin", std::move(samples), 0.7);
}

std::shared_ptr<const AudioClip> beep(std::string name, double frequency, double seconds) {
    std::vector<float> samples = render(seconds, [=](double t) {
        return std::sin(kTau * frequency * t) * std::min({1.0, t / 0.005, (seconds - t) / 0.02});
    });
    return finish(std::move(name), std::move(samples), 0.7);
}

/// The police siren loop (two seconds): a wail rising from 650 Hz to 1350 Hz and back, its
/// frequency a cosine so the phase comes back to the start exactly at the loop's end.
std::shared_ptr<const AudioClip> siren() {
    constexpr double kCentre = 1000.0, kSwing = 350.0, kPeriod = 2.0;
    std::vector<float> samples = render(kPeriod + static_cast<double>(kLoopFade) / kSynthRate, [&](double t) {
        const double phase = kTau * (kCentre * t - kSwing * kPeriod / kTau * std::sin(kTau * t / kPeriod));
        return std::sin(phase) + 0.3 * std::sin(3.0 * phase) + 0.12 * std::sin(5.0 * phase);
    });
    return finish("siren", fold_loop(std::move(samples)), 0.7);
}

std::shared_ptr<const AudioClip> reward() {
    constexpr std::array<double, 5> kNotes{783.99, 987.77, 1174.66, 1567.98, 1975.53};
    std::vector<float> samples = render(1.4, [&](double t) {
        double s = 0.0;
        for (std::size_t i = 0; i < kNotes.size(); ++i)
            s += bell(t - 0.07 * static_cast<double>(i), kNotes[i]);
        return s;
    });
    return finish("reward", std::move(samples), 0.8);
}

std::shared_ptr<const AudioClip> time_out() {
    std::vector<float> samples = render(0.9, [](double t) {
        return soft_square(t, 392.0, 0.0, 0.3) * 0.8 +
               soft_square(t, 261.63, 0.3, 0.9) * std::exp(-(t - 0.3) / 0.3);
    });
    return finish("time-out", std::move(samples), 0.7);
}

/// The car put back on the road: a short whoosh of noise swept upward.
std::shared_ptr<const AudioClip> car_reset() {
    Noise noise(77);
    LowPass sweep(300.0);
    std::vector<float> samples = render(0.45, [&](double t) {
        sweep.set(300.0 + 5000.0 * t);
        return sweep(noise.next()) * std::sin(std::numbers::pi * t / 0.45);
    });
    return finish("car-reset", std::move(samples), 0.6);
}

/// One footstep on hard ground: a dull knock and a little grit.
std::shared_ptr<const AudioClip> footstep() {
    Noise noise(2024);
    LowPass grit(1200.0);
    std::vector<float> samples = render(0.14, [&](double t) {
        return std::min(1.0, t / 0.002) * (std::sin(kTau * 95.0 * t) * std::exp(-t / 0.03) +
                                           0.8 * grit(noise.next()) * std::exp(-t / 0.02));
    });
    return finish("footstep", std::move(samples), 0.7);
}

const std::array<EngineProfile, 4>& profiles() {
    static const std::array<EngineProfile, 4> kProfiles{{
        {"hatch", 3, 900.0f, 6500.0f, {3.5f, 2.1f, 1.45f, 1.1f, 0.87f}, 51.0f, 0.22f, 0.85f},
        {"sedan", 6, 750.0f, 6300.0f, {3.3f, 2.0f, 1.4f, 1.05f, 0.82f}, 78.0f, 0.10f, 1.0f},
        {"pickup", 8, 700.0f, 5300.0f, {3.0f, 1.9f, 1.3f, 1.0f}, 96.0f, 0.30f, 0.8f},
        {"racer", 4, 1000.0f, 8200.0f, {3.1f, 2.2f, 1.7f, 1.35f, 1.12f, 0.95f}, 80.0f, 0.12f, 1.25f},
    }};
    return kProfiles;
}

constexpr std::array<std::string_view, 12> kFixedNames{
    "tyre-squeal",  "impact", "checkpoint-chime", "finish-sting", "coin",      "countdown-beep",
    "countdown-go", "siren",  "reward",           "time-out",     "car-reset", "footstep"};

}  // namespace

std::span<const EngineProfile> engine_profiles() {
    return profiles();
}

const EngineProfile& engine_profile_for(std::string_view car_name) {
    std::string lower(car_name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const EngineProfile& profile : profiles())
        if (lower.find(profile.name) != std::string::npos) return profile;
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : lower)
        hash = (hash ^ c) * 16777619u;
    return profiles()[hash % profiles().size()];
}

std::string engine_clip_name(const EngineProfile& profile, bool on_load) {
    return "engine-" + profile.name + (on_load ? "-load" : "-coast");
}

std::span<const std::string_view> synthesized_sound_names() {
    return kFixedNames;
}

std::shared_ptr<const AudioClip> synthesize_sound(std::string_view name) {
    for (const EngineProfile& profile : profiles())
        for (bool on_load : {false, true})
            if (name == engine_clip_name(profile, on_load)) return engine_loop(profile, on_load);
    if (name == "tyre-squeal") return tyre_squeal();
    if (name == "impact") return impact();
    if (name == "checkpoint-chime") return checkpoint_chime();
    if (name == "finish-sting") return finish_sting();
    if (name == "coin") return coin_pickup();
    if (name == "countdown-beep") return beep("countdown-beep", 660.0, 0.16);
    if (name == "countdown-go") return beep("countdown-go", 1320.0, 0.45);
    if (name == "siren") return siren();
    if (name == "reward") return reward();
    if (name == "time-out") return time_out();
    if (name == "car-reset") return car_reset();
    if (name == "footstep") return footstep();
    return nullptr;
}

}  // namespace hw

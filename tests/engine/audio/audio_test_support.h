#pragma once
// Synthesised clips for the audio tests.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace hw::testing {

/// One channel's content: a sine of `amplitude` at `frequency` Hz plus a constant `offset`.
struct Tone {
    double frequency = 0.0;
    double amplitude = 0.0;
    double offset = 0.0;
};

/// A clip of `seconds` at `rate` Hz with one tone per channel.
inline std::shared_ptr<const AudioClip> tone_clip(const std::string& name, int rate, double seconds,
                                                  const std::vector<Tone>& channels) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * channels.size());
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t c = 0; c < channels.size(); ++c) {
            const Tone& tone = channels[c];
            const double t = static_cast<double>(f) / rate;
            samples[f * channels.size() + c] = static_cast<float>(
                tone.offset + tone.amplitude * std::sin(2.0 * std::numbers::pi * tone.frequency * t));
        }
    return std::make_shared<AudioClip>(
        AudioClip::from_samples(name, rate, static_cast<int>(channels.size()), std::move(samples)));
}

/// Frequency of the centre of bin `bin` of a spectrum of `bins` bins at `rate` Hz.
inline double bin_centre(int bin, int bins, int rate) {
    return static_cast<double>(bin) * rate / (2.0 * bins);
}

}  // namespace hw::testing

#pragma once
// Sound clips as the audio sources see them.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace hw {

/// A sound asset: a name, its format and its decoded samples. Shared between sources as
/// std::shared_ptr<const AudioClip> and never changed once shared. A clip may carry only a length
/// and no samples (a placeholder): it plays as silence for that long.
struct AudioClip {
    std::string name;              ///< the clip's name ("click", a track title)
    float length_seconds = 0.0f;   ///< duration, seconds (0 when unknown or empty)
    int channels = 1;              ///< interleaved channels of the decoded sound
    int frequency = 44100;         ///< sample rate, Hz
    std::vector<float> samples{};  ///< interleaved samples, nominally -1..1 (empty for a placeholder)

    /// A clip of `samples` (interleaved, `channels` per frame) at `frequency` Hz; its length is the
    /// number of whole frames over the rate. A channel count or rate below 1 gives an empty clip.
    static AudioClip from_samples(std::string name, int frequency, int channels, std::vector<float> samples) {
        AudioClip clip;
        clip.name = std::move(name);
        if (frequency < 1 || channels < 1) return clip;
        clip.frequency = frequency;
        clip.channels = channels;
        clip.samples = std::move(samples);
        clip.samples.resize(clip.samples.size() - clip.samples.size() % static_cast<std::size_t>(channels));
        clip.length_seconds = static_cast<float>(static_cast<double>(clip.frame_count()) / frequency);
        return clip;
    }

    /// Number of whole frames (one sample per channel) held.
    std::size_t frame_count() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    /// Sample of `channel` in frame `frame`; 0 outside the clip or for a channel it lacks.
    float sample(std::size_t frame, int channel) const {
        if (channel < 0 || channel >= channels || frame >= frame_count()) return 0.0f;
        return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
};

}  // namespace hw

#pragma once
// The game's sound, mixed frame by frame from the world's audio sources and their clocks.

#include <cstdint>
#include <vector>

#include "platform/world.h"

namespace hw::window {

/// Mixes what the world's playing audio sources sound like, one frame at a time, as 16-bit
/// stereo at a fixed rate. Each source plays from its own playback clock (AudioSource::time) at
/// its volume; clips at other rates are resampled linearly, mono clips go to both sides, looping
/// clips wrap. The mix depends only on the world's state and the frame lengths, never on a
/// device, so a recording is the same on every run. Owned by the window.
class AudioMixer {
public:
    /// A mixer at `rate` samples per second (each side).
    explicit AudioMixer(int rate = 44100) : rate_(rate > 0 ? rate : 44100) {}

    /// Samples per second, each side.
    int rate() const { return rate_; }
    /// Mixes the next `seconds` of sound (a frame's unscaled length): left/right interleaved
    /// samples, as many as the frames so far add up to (rounding never drifts). Sources are read
    /// from their clocks now: call it once a frame after World::step.
    std::vector<std::int16_t> mix_frame(World& world, double seconds);
    /// Frames of sound (left and right pairs) mixed so far.
    std::uint64_t frames_mixed() const { return frames_mixed_; }

private:
    int rate_;
    double seconds_mixed_ = 0.0;
    std::uint64_t frames_mixed_ = 0;
    std::vector<float> accumulator_;
};

}  // namespace hw::window

// Mixing the world's audio sources into 16-bit stereo frames.

#include "engine/window/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/game_object.h"

namespace hw::window {

namespace {

// Turns the playback state of the scene's audio sources into interleaved 16-bit stereo. Each mix
// works out how many frames are due, walks the object trees depth first to gather the playing
// sources, and adds them one after another into a shared float buffer. Conversion to integers
// comes last, so overlapping loud sources add up freely and only the finished sum is limited.
void collect_playing(const GameObject& object, std::vector<const AudioSource*>& out) {
    for (const AudioSource* source : object.get_components<AudioSource>())
        if (source->is_playing()) out.push_back(source);
    for (const GameObject* child : object.children())
        collect_playing(*child, out);
}

/// Adds `count` stereo frames of `source` from its clock onwards to `out`.
void add_source(const AudioSource& source, int rate, std::size_t count, std::vector<float>& out) {
    const auto& clip = source.clip();
    if (!clip || clip->frame_count() == 0 || clip->frequency < 1) return;
    const std::size_t length = clip->frame_count();
    // Clip frames to advance per output frame: a 22050 Hz clip in a 44100 Hz mix steps by 0.5, so
    // every second output frame lies halfway between two clip frames.
    const double step = static_cast<double>(clip->frequency) / rate;
    const float volume = source.volume();
    const bool mono = clip->channels == 1;
    double position = source.precise_time() * clip->frequency;
    for (std::size_t i = 0; i < count; ++i, position += step) {
        if (source.loop()) {
            position = std::fmod(position, static_cast<double>(length));
        } else if (position >= static_cast<double>(length)) {
            break;
        }
        const auto at = static_cast<std::size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(at));
        // The last frame has no successor: a looping clip blends towards frame 0, others hold the
        // last frame.
        const std::size_t next = at + 1 < length ? at + 1 : (source.loop() ? 0 : at);
        for (int side = 0; side < 2; ++side) {
            const int channel = mono ? 0 : side;
            const float a = clip->sample(at, channel);
            const float b = clip->sample(next, channel);
            out[i * 2 + static_cast<std::size_t>(side)] += (a + (b - a) * fraction) * volume;
        }
    }
}

}  // namespace

std::vector<std::int16_t> AudioMixer::mix_frame(World& world, double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) seconds_mixed_ += seconds;
    // Counting from the running total carries fractions over: at 44100, steps of 1/64 s are
    // 689.0625 frames, so fifteen calls give 689 and the sixteenth 690.
    const auto due = static_cast<std::uint64_t>(std::floor(seconds_mixed_ * rate_));
    const std::size_t count = due > frames_mixed_ ? static_cast<std::size_t>(due - frames_mixed_) : 0;
    frames_mixed_ += count;
    accumulator_.assign(count * 2, 0.0f);
    if (count > 0) {
        std::vector<const AudioSource*> playing;
        for (const GameObject* root : world.scene_roots())
            collect_playing(*root, playing);
        for (const AudioSource* source : playing)
            add_source(*source, rate_, count, accumulator_);
    }
    std::vector<std::int16_t> mixed(accumulator_.size());
    // Clamping comes before scaling, so a sum of 1.5 becomes 32767 instead of wrapping.
    for (std::size_t i = 0; i < accumulator_.size(); ++i)
        mixed[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(accumulator_[i], -1.0f, 1.0f) * 32767.0f));
    return mixed;
}

}  // namespace hw::window

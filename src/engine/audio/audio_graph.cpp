// Mixing the world's sources and the audio service's voices on three buses into 16-bit stereo.

#include "engine/audio/audio_graph.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_service.h"
#include "platform/camera.h"
#include "platform/game_object.h"

namespace hw {

namespace {

/// The far side of a panned sound keeps this share of its loudness.
constexpr float kFarSide = 0.3f;
/// Effects louder than this (RMS of the frame) start to duck the music.
constexpr float kDuckFrom = 0.04f;
/// Effects this much louder than kDuckFrom duck it fully.
constexpr float kDuckRange = 0.12f;
/// The most the music ducks: -6 dB.
constexpr float kDuckDepth = 0.5f;
/// Share of the way to a deeper duck taken per frame (fast attack) and back up (slow release).
constexpr float kDuckAttack = 0.5f;
// Both shares are taken once per mix, not per second, so the speed of ducking follows the frame
// rate. Toward a target of 0.5, a gain of 1 falls to 0.75 and then 0.625; back toward 1, a gain of
// 0.5 rises only to 0.53 in one frame.
constexpr float kDuckRelease = 0.06f;

// Walks the tree depth first, parent before children. An inactive object ends the walk for its
// whole subtree, and `>=` lets the camera visited later win when depths are equal.
void collect_cameras(GameObject& object, Camera*& best) {
    if (!object.active_self()) return;
    for (Camera* camera : object.get_components<Camera>())
        if (camera->enabled() && (!best || camera->depth() >= best->depth())) best = camera;
    for (GameObject* child : object.children())
        collect_cameras(*child, best);
}

// Used by mix_sources only when the world has no audio service. Unlike collect_cameras it does not
// test whether objects are active; is_playing() alone decides.
void collect_playing(const GameObject& object, std::vector<const AudioSource*>& out) {
    for (const AudioSource* source : object.get_components<AudioSource>())
        if (source->is_playing()) out.push_back(source);
    for (const GameObject* child : object.children())
        collect_playing(*child, out);
}

/// Adds `count` frames of `clip` from `start` (clip frames) at `step` clip frames per output frame
/// into the stereo buffer `out`, with gains ramping from (l0, r0) to (l1, r1). Spatial voices are
/// heard as mono. Returns the clip position after the last frame; sets `ended` when a one-shot ran
/// past its end.
double add_voice(const AudioClip& clip, double start, double step, bool loop, bool mono_mix, float l0,
                 float r0, float l1, float r1, std::size_t count, std::vector<float>& out, bool& ended) {
    const std::size_t length = clip.frame_count();
    ended = false;
    // An empty clip has no sample to read, and its zero span would turn the fmod below into NaN. A
    // one-shot ends at once, while a loop stays alive at its start position.
    if (length == 0) {
        ended = !loop;
        return start;
    }
    const double span = static_cast<double>(length);
    double position = start;
    // Only a loop is folded back into the clip here. A one-shot starting past the end keeps its
    // position, so the first pass of the loop below reports it as ended.
    if (loop) position = std::fmod(position, span);
    const bool mono = clip.channels == 1;
    const float ramp = count > 0 ? 1.0f / static_cast<float>(count) : 0.0f;
    for (std::size_t i = 0; i < count; ++i, position += step) {
        // Tested before any sample is read, which keeps `at` below the clip's length.
        if (position >= span) {
            if (!loop) {
                ended = true;
                return position;
            }
            // fmod rather than one subtraction, because a single step may be longer than a very
            // short clip.
            position = std::fmod(position, span);
        }
        const auto at = static_cast<std::size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(at));
        // The neighbour to interpolate toward. In a clip of 4 frames, position 3.25 blends frame 3
        // with a quarter of frame 0 when looping, so the seam is smooth; a one-shot blends frame 3
        // with itself and never reads past the end.
        const std::size_t next = at + 1 < length ? at + 1 : (loop ? 0 : at);
        // Runs from 1/count to exactly 1: with 4 frames, 0.25, 0.5, 0.75, 1. The last frame
        // therefore reaches the target gain, and the next mix can ramp on from it without a jump.
        const float k = static_cast<float>(i + 1) * ramp;
        const float left_gain = l0 + (l1 - l0) * k;
        const float right_gain = r0 + (r1 - r0) * k;
        float left = 0.0f, right = 0.0f;
        if (mono) {
            const float a = clip.samples[at], b = clip.samples[next];
            left = right = a + (b - a) * fraction;
        } else {
            const float la = clip.sample(at, 0), lb = clip.sample(next, 0);
            const float ra = clip.sample(at, 1), rb = clip.sample(next, 1);
            left = la + (lb - la) * fraction;
            right = ra + (rb - ra) * fraction;
            // Stereo is folded to its average first, so that the left and right gains place one
            // signal instead of weakening one half of the recording.
            if (mono_mix) left = right = 0.5f * (left + right);
        }
        // Adds to what is there, since voices share a bus; mix_frame must have cleared the bus to
        // `count` pairs first.
        out[i * 2] += left * left_gain;
        out[i * 2 + 1] += right * right_gain;
    }
    // Catches a one-shot whose last step lands on or past the end, which the test inside the loop
    // would only see at the next mix.
    if (!loop && position >= span) ended = true;
    return position;
}

}  // namespace

Listener find_listener(World& world) {
    Camera* best = nullptr;
    for (GameObject* root : world.scene_roots())
        collect_cameras(*root, best);
    Listener listener;
    if (!best) return listener;
    listener.position = best->game_object().position();
    listener.rotation = best->game_object().rotation();
    listener.found = true;
    return listener;
}

StereoGain spatial_gain(const Listener& listener, Vector3 position, float near_metres, float far_metres) {
    const Vector3 offset = position - listener.position;
    const float distance = offset.magnitude();
    // This return also protects the divisions below: past it, far_metres is greater than a
    // distance of at least 0, so the fade range is never zero.
    if (!std::isfinite(distance) || distance >= far_metres) return {0.0f, 0.0f};
    float loudness = distance <= near_metres ? 1.0f : near_metres / distance;
    // The inverse law alone never reaches 0, so a sound would cut off audibly at far_metres. With
    // near 2 and far 50, a distance of 45 gives 2/45 times (50 - 45) / (50 - 40), half the unfaded
    // loudness.
    const float fade_from = far_metres * 0.8f;
    if (distance > fade_from) loudness *= (far_metres - distance) / (far_metres - fade_from);
    float pan = 0.0f;
    // A sound practically on top of the listener has no usable direction, so it stays centred, and
    // the division by distance is avoided.
    if (distance > 1e-3f) {
        const Vector3 right = listener.rotation * Vector3{1.0f, 0.0f, 0.0f};
        pan = std::clamp(dot(offset, right) / distance, -1.0f, 1.0f);
    }
    StereoGain gain;
    // Only the side away from the sound is lowered. A pan of 1 (fully right) gives left 0.3 and
    // right 1; a pan of 0.5 gives left 0.65 and right 1.
    gain.left = loudness * (1.0f - (1.0f - kFarSide) * std::max(pan, 0.0f));
    gain.right = loudness * (1.0f - (1.0f - kFarSide) * std::max(-pan, 0.0f));
    return gain;
}

float effects_time_gain(float scale) {
    return std::clamp((scale - 0.05f) / 0.15f, 0.0f, 1.0f);
}

// Counts from the running total instead of rounding each frame. At 44100, two frames of 0.125 s
// are 5512.5 samples each and yield 5512 and then 5513. A negative or non-finite length adds no
// time.
std::size_t AudioGraph::make_count(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) seconds_mixed_ += seconds;
    const auto due = static_cast<std::uint64_t>(std::floor(seconds_mixed_ * rate_));
    const std::size_t count = due > frames_mixed_ ? static_cast<std::size_t>(due - frames_mixed_) : 0;
    frames_mixed_ += count;
    return count;
}

std::vector<float>& AudioGraph::bus(AudioBus which) {
    switch (which) {
        case AudioBus::kMusic:
            return music_;
        case AudioBus::kEffects:
            return effects_;
        case AudioBus::kInterface:
            break;
    }
    return interface_;
}

void AudioGraph::mix_sources(World& world, const Listener& listener, std::size_t count) {
    // A member only to reuse its storage. The raw pointers are refilled on every mix and must not
    // be used after it.
    playing_.clear();
    const auto* service = world.service<AudioService>();
    if (service) {
        for (const Ref<AudioSource>& ref : service->clocked_sources())
            if (const AudioSource* source = ref.get(); source && source->is_playing())
                playing_.push_back(source);
    } else {
        for (const GameObject* root : world.scene_roots())
            collect_playing(*root, playing_);
    }
    const float scale = world.time_scale();
    for (const AudioSource* source : playing_) {
        const auto& clip = source->clip();
        // A source skipped here does not get its `seen` renewed, so its state is dropped at the
        // end and it later starts afresh from its clock.
        if (!clip || clip->frequency < 1) continue;
        auto it = std::find_if(states_.begin(), states_.end(),
                               [&](const SourceState& s) { return s.source.get() == source; });
        if (it == states_.end()) {
            states_.push_back(SourceState{Ref<AudioSource>(*const_cast<AudioSource*>(source))});
            it = states_.end() - 1;
        }
        SourceState& state = *it;
        const bool game_time = follows_game_time(source->bus());
        // Clip seconds per second of output: pitch 1 at time scale 0.5 gives 0.5 on a game-time
        // bus and 1 on the others.
        const double rate = source->pitch() * (game_time ? scale : 1.0f);
        const double clock = source->precise_time();
        // Clock moved exactly as the previous mix played: go on from where that mix ended.
        const bool continues = service != nullptr && state.seen + 1 == mix_number_ &&
                               state.plays == source->play_count() &&
                               std::abs(clock - state.clock_after) < 0.05;
        // The clock says when the source was sought or replayed; the stored position is where the
        // samples really ended. Within 0.05 s of the predicted clock the stored position wins,
        // which avoids small jumps. Without a service, every mix starts from the clock.
        const double start = continues ? state.position : clock;
        StereoGain gain{source->volume(), source->volume()};
        if (source->spatial()) {
            const StereoGain heard = spatial_gain(listener, source->game_object().position(),
                                                  source->min_distance(), source->max_distance());
            gain.left *= heard.left;
            gain.right *= heard.right;
        }
        if (game_time) {
            gain.left *= effects_time_gain(scale);
            gain.right *= effects_time_gain(scale);
        }
        // A continuing source ramps from its last gains. One that starts or jumps takes the new
        // gains at once, so its first samples are not faded in.
        const float l0 = continues && state.left >= 0.0f ? state.left : gain.left;
        const float r0 = continues && state.right >= 0.0f ? state.right : gain.right;
        bool ended = false;
        // Clip frames per output frame: a 22050 Hz clip at pitch 2 in a 44100 Hz mix steps by 1.
        const double step = static_cast<double>(clip->frequency) / rate_ * rate;
        const double end = add_voice(*clip, start * clip->frequency, step, source->loop(), source->spatial(),
                                     l0, r0, gain.left, gain.right, count, bus(source->bus()), ended);
        state.plays = source->play_count();
        state.position = end / clip->frequency;
        // Predicts the clock from the frames really mixed: 735 frames at 44100 and pitch 2 move it
        // by 1/30 s.
        state.clock_after = clock + static_cast<double>(count) / rate_ * rate;
        if (source->loop() && clip->length_seconds > 0.0f) {
            state.position = std::fmod(state.position, static_cast<double>(clip->length_seconds));
            state.clock_after = std::fmod(state.clock_after, static_cast<double>(clip->length_seconds));
        }
        state.left = gain.left;
        state.right = gain.right;
        state.seen = mix_number_;
    }
    // Forgets sources that were destroyed or not heard in this mix. A state kept through a gap
    // would carry outdated gains and positions.
    std::erase_if(states_, [&](const SourceState& s) { return s.seen != mix_number_ || !s.source; });
}

// Voices have no outside clock to follow: each mix reads `position` and writes back where it
// ended, so mixing twice in a frame would move them on twice.
void AudioGraph::mix_voices(World& world, const Listener& listener, std::size_t count) {
    auto* service = world.service<AudioService>();
    if (!service) return;
    const float scale = world.time_scale();
    for (AudioVoice& voice : service->voices()) {
        if (voice.finished || !voice.clip || voice.clip->frequency < 1) continue;
        const bool game_time = follows_game_time(voice.how.bus);
        const double rate = voice.how.pitch * (game_time ? scale : 1.0f);
        StereoGain gain{voice.how.gain, voice.how.gain};
        if (voice.how.spatial) {
            const StereoGain heard =
                spatial_gain(listener, voice.how.position, voice.how.min_distance, voice.how.max_distance);
            gain.left *= heard.left;
            gain.right *= heard.right;
        }
        if (game_time) {
            gain.left *= effects_time_gain(scale);
            gain.right *= effects_time_gain(scale);
        }
        // The -1 of a new voice marks that no gain was reached yet, so its first mix holds the
        // target gain instead of ramping.
        const float l0 = voice.left >= 0.0f ? voice.left : gain.left;
        const float r0 = voice.right >= 0.0f ? voice.right : gain.right;
        const AudioClip& clip = *voice.clip;
        const double step = static_cast<double>(clip.frequency) / rate_ * rate;
        bool ended = false;
        const double end =
            add_voice(clip, voice.position * clip.frequency, step, voice.loop, voice.how.spatial, l0, r0,
                      gain.left, gain.right, count, bus(voice.how.bus), ended);
        voice.position = end / clip.frequency;
        if (voice.loop && clip.length_seconds > 0.0f)
            voice.position = std::fmod(voice.position, static_cast<double>(clip.length_seconds));
        voice.left = gain.left;
        voice.right = gain.right;
        if (ended) voice.finished = true;
    }
    // Removal waits until the loop is done, because erasing inside it would invalidate the
    // iteration. It also drops voices that stop_voice marked.
    std::erase_if(service->voices(), [](const AudioVoice& v) { return v.finished; });
}

std::vector<std::int16_t> AudioGraph::mix_frame(World& world, double seconds) {
    const std::size_t count = make_count(seconds);
    std::vector<std::int16_t> mixed(count * 2, 0);
    auto* service = world.service<AudioService>();
    // make_count has already run, so held time still counts and yields silence of the right
    // length. Leaving mix_number_ alone keeps each source's state "from the previous mix", so
    // sound resumes where it stopped. The zero check guards the divisions by count below.
    if (count == 0 || (service && service->held())) return mixed;
    // Must be raised before mix_sources, which compares it with each state's `seen`.
    ++mix_number_;
    music_.assign(count * 2, 0.0f);
    effects_.assign(count * 2, 0.0f);
    interface_.assign(count * 2, 0.0f);
    const Listener listener = find_listener(world);
    mix_sources(world, listener, count);
    mix_voices(world, listener, count);

    const SoundVolumes volumes = service ? service->volumes() : SoundVolumes{};
    const float master = volumes.muted ? 0.0f : volumes.master;
    const float effects_gain = master * volumes.effects;
    const float music_gain = master * volumes.music;
    double loud = 0.0;
    for (std::size_t i = 0; i < count * 2; ++i) {
        // Loudness is measured after the player's effects volume, so effects turned down or muted
        // do not duck the music.
        const double s = (effects_[i] + interface_[i]) * effects_gain;
        loud += s * s;
    }
    const auto rms = static_cast<float>(std::sqrt(loud / static_cast<double>(count * 2)));
    // An RMS of 0.10 gives a depth of (0.10 - 0.04) / 0.12 = 0.5 and so a target gain of 0.75.
    const float depth = std::clamp((rms - kDuckFrom) / kDuckRange, 0.0f, 1.0f);
    const float target = 1.0f - (1.0f - kDuckDepth) * depth;
    const float before = duck_;
    duck_ += (target - duck_) * (target < duck_ ? kDuckAttack : kDuckRelease);
    const float ramp = 1.0f / static_cast<float>(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Glides from the previous mix's duck to the new one across the frame, as a step in the
        // music's gain would click.
        const float duck = before + (duck_ - before) * static_cast<float>(i + 1) * ramp;
        for (std::size_t side = 0; side < 2; ++side) {
            const std::size_t at = i * 2 + side;
            const float s = music_[at] * music_gain * duck + (effects_[at] + interface_[at]) * effects_gain;
            // The clamp comes before the conversion because summed buses can exceed 1, which would
            // not fit 16 bits: 1.2 becomes 32767.
            mixed[at] = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return mixed;
}

}  // namespace hw

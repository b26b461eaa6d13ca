// Clips, clocks, voices, volumes, spectra and the scene's music player of the runtime's audio service.

#include "engine/audio/audio_service.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/audio/clip_decoder.h"
#include "engine/audio/sound_synth.h"

namespace hw {

namespace {

// Saved settings are found by these exact texts. Changing one makes read_percent miss the stored
// value and fall back to its default.
constexpr std::string_view kMasterKey = "SoundMaster";
constexpr std::string_view kMusicKey = "SoundMusic";
constexpr std::string_view kEffectsKey = "SoundEffects";
constexpr std::string_view kMuteKey = "SoundMute";

/// A stored percentage as a volume; `fallback` when absent or not a whole number 0..100.
float read_percent(const PreferenceStore& store, std::string_view key, float fallback) {
    const std::string text = store.get_string(key);
    int percent = 0;
    // The whole text must be the number: "80" gives 0.8, while "80%", " 80", "80.5" and "101" all
    // give the fallback.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || percent < 0 ||
        percent > 100)
        return fallback;
    return static_cast<float>(percent) / 100.0f;
}

/// Seconds a one-shot may outlive its clip's length before the service drops it unmixed.
constexpr double kVoiceGrace = 0.25;

// NaN needs its own test because std::clamp would pass it through; the old volume stays instead.
float clamp_volume(float wanted, float old) {
    if (std::isnan(wanted)) return old;
    return std::clamp(wanted, 0.0f, 1.0f);
}

// Rounds to the whole percent that read_percent accepts: 0.504 is stored as "50" and comes back as
// 0.5.
std::string percent_text(float volume) {
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f)));
}

}  // namespace

AudioService::AudioService(World& world) : world_(world) {
    read_volumes();
}

std::shared_ptr<const AudioClip> AudioService::load_clip(const std::string& path) {
    // Only successful loads are cached, so a path that failed is decoded, and its error logged,
    // again on the next request.
    if (auto it = clips_by_path_.find(path); it != clips_by_path_.end()) return it->second;
    DecodedClip decoded = decode_clip(path);
    if (!decoded.clip) {
        world_.log().error("audio clip " + decoded.error);
        return nullptr;
    }
    if (!decoded.warning.empty()) world_.log().warning("audio clip " + decoded.warning);
    std::shared_ptr<const AudioClip> clip = std::move(decoded.clip);
    clips_by_path_.emplace(path, clip);
    // Also makes the clip findable by its own name, which is how play_one_shot looks sounds up.
    add_clip(clip);
    return clip;
}

void AudioService::add_clip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    // The latest clip of a name replaces the earlier one. Voices already playing hold their own
    // shared pointer, so the old clip lives until they end.
    clips_by_name_[clip->name] = std::move(clip);
}

// Registered clips come before synthesised ones, so a loaded clip can stand in for a built-in
// sound of the same name. Made sounds are cached, hence the mutable map; names that yield nothing
// are tried again each time.
std::shared_ptr<const AudioClip> AudioService::clip(std::string_view name) const {
    if (auto it = clips_by_name_.find(name); it != clips_by_name_.end()) return it->second;
    std::shared_ptr<const AudioClip> made = synthesize_sound(name);
    if (made) clips_by_name_.emplace(std::string(name), made);
    return made;
}

void AudioService::on_source_played(AudioSource& source) {
    // A play inside a frame before its clocks moved (a scene load) sits out this frame's clock
    // step, so the frame's mix hears it from its start.
    const std::uint64_t now = world_.frame_count();
    // If frame 8 is current but the last begun and ended frame is 7, the clock sits out frame 8. A
    // play after the clocks moved, or after the frame ended, gets 0 and moves at the next step.
    const std::uint64_t sit_out = now != begun_frame_ && now != ended_frame_ ? now : 0;
    const Ref<AudioSource> ref(source);
    // A replayed source keeps its single entry and only renews its sit-out frame; a second entry
    // would advance its clock twice per frame.
    const auto it = std::find(clocked_.begin(), clocked_.end(), ref);
    if (it == clocked_.end()) {
        clocked_.push_back(ref);
        started_frame_.push_back(sit_out);
    } else {
        started_frame_[static_cast<std::size_t>(it - clocked_.begin())] = sit_out;
    }
}

void AudioService::on_frame_end(World& world) {
    ended_frame_ = world.frame_count();
}

void AudioService::on_frame_begin(World& world) {
    const float real = world.unscaled_delta_time();
    const float game = world.delta_time();
    const std::uint64_t frame = world.frame_count();
    // Lets on_source_played see that a play later in this frame comes after the clock step.
    begun_frame_ = frame;
    // Compacts clocked_ and started_frame_ together, since they are matched by index. If the
    // second of three sources has stopped, the third moves to slot 1 and both lists shrink to 2.
    // This also runs while held; only the advance is skipped.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < clocked_.size(); ++i) {
        AudioSource* source = clocked_[i].get();
        if (!source || !source->is_playing()) continue;
        if (!held_ && started_frame_[i] != frame) {
            const float span = follows_game_time(source->bus()) ? game : real;
            source->advance(span * source->pitch());
        }
        // Asked again because the advance may have taken the source past its end.
        if (!source->is_playing()) continue;
        clocked_[kept] = clocked_[i];
        started_frame_[kept] = started_frame_[i];
        ++kept;
    }
    clocked_.resize(kept);
    started_frame_.resize(kept);
    if (held_) return;
    for (AudioVoice& voice : voices_) {
        // Age counts clip seconds, so pitch is included: a 1 s clip at pitch 2 passes the 1.25 s
        // limit after 0.625 s. It is separate from `position`, which only the graph moves.
        voice.age += (follows_game_time(voice.how.bus) ? game : real) * voice.how.pitch;
        if (!voice.loop && voice.clip && voice.age > voice.clip->length_seconds + kVoiceGrace)
            voice.finished = true;
    }
    std::erase_if(voices_, [](const AudioVoice& v) { return v.finished; });
}

void AudioService::on_scene_loaded(World&) {
    read_volumes();
}

void AudioService::read_volumes() {
    const PreferenceStore& store = world_.prefs();
    volumes_.master = read_percent(store, kMasterKey, 1.0f);
    volumes_.music = read_percent(store, kMusicKey, 1.0f);
    volumes_.effects = read_percent(store, kEffectsKey, 1.0f);
    volumes_.muted = store.get_string(kMuteKey) == "1";
}

void AudioService::set_volumes(const SoundVolumes& wanted) {
    SoundVolumes next;
    next.master = clamp_volume(wanted.master, volumes_.master);
    next.music = clamp_volume(wanted.music, volumes_.music);
    next.effects = clamp_volume(wanted.effects, volumes_.effects);
    next.muted = wanted.muted;
    PreferenceStore& store = world_.prefs();
    // Only changed values are written. The comparisons need the old volumes, so volumes_ is
    // replaced last.
    if (next.master != volumes_.master) store.set_string(kMasterKey, percent_text(next.master));
    if (next.music != volumes_.music) store.set_string(kMusicKey, percent_text(next.music));
    if (next.effects != volumes_.effects) store.set_string(kEffectsKey, percent_text(next.effects));
    if (next.muted != volumes_.muted) store.set_string(kMuteKey, next.muted ? "1" : "0");
    volumes_ = next;
}

void AudioService::play_one_shot(std::string_view name, const OneShot& how) {
    std::shared_ptr<const AudioClip> found = clip(name);
    if (!found) {
        // The insert succeeds only the first time, so a missing sound played every frame warns
        // once per name.
        if (unknown_one_shots_.insert(std::string(name)).second)
            world_.log().warning("audio: no sound named \"" + std::string(name) + "\" to play");
        return;
    }
    // Counts only voices that really started; start_voice gives 0 when no slot can be freed.
    if (start_voice(std::move(found), how, false) != 0) ++one_shots_played_[std::string(name)];
}

std::uint64_t AudioService::one_shots_played(std::string_view name) const {
    const auto it = one_shots_played_.find(name);
    return it == one_shots_played_.end() ? 0 : it->second;
}

std::uint64_t AudioService::start_voice(std::shared_ptr<const AudioClip> clip, const OneShot& how,
                                        bool loop) {
    if (!clip) return 0;
    AudioVoice voice;
    // Raised before use, so ids begin at 1 and 0 stays free to mean "not started".
    voice.id = ++next_voice_;
    voice.clip = std::move(clip);
    voice.how = how;
    // NaN gain becomes silence, while NaN pitch becomes normal speed.
    voice.how.gain = std::isnan(how.gain) ? 0.0f : std::clamp(how.gain, 0.0f, 1.0f);
    voice.how.pitch =
        std::isnan(how.pitch) ? 1.0f : std::clamp(how.pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch);
    voice.loop = loop;
    // Voices are appended and erased in order, so the first one-shot found is the oldest. Loops
    // are neither replaced nor refused, so they can exceed the limit; if loops fill every slot, a
    // new one-shot is turned down.
    if (voices_.size() >= kMaxVoices && !loop) {
        const auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](const AudioVoice& v) { return !v.loop; });
        if (oldest == voices_.end()) return 0;
        voices_.erase(oldest);
    }
    voices_.push_back(std::move(voice));
    return voices_.back().id;
}

bool AudioService::update_voice(std::uint64_t id, float gain, float pitch, Vector3 position) {
    for (AudioVoice& voice : voices_) {
        if (voice.id != id) continue;
        // A stopped voice can remain in the list until the next mix or frame, but already counts
        // as ended for its caller.
        if (voice.finished) return false;
        if (!std::isnan(gain)) voice.how.gain = std::clamp(gain, 0.0f, 1.0f);
        if (!std::isnan(pitch))
            voice.how.pitch = std::clamp(pitch, AudioSource::kMinPitch, AudioSource::kMaxPitch);
        // The position is taken whole or not at all; one non-finite coordinate keeps the old
        // place.
        if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
            voice.how.position = position;
        return true;
    }
    return false;
}

void AudioService::stop_voice(std::uint64_t id) {
    // Only marks the voice, leaving the list intact for the graph or on_frame_begin to clean up.
    for (AudioVoice& voice : voices_)
        if (voice.id == id) voice.finished = true;
}

void AudioService::spectrum(const AudioSource& source, std::span<float> bins, int channel, FftWindow window) {
    if (!is_valid_spectrum_size(bins.size())) {
        std::fill(bins.begin(), bins.end(), 0.0f);
        warn(source, "spectrum of " + std::to_string(bins.size()) +
                         " bins refused: the number of bins must be a power of two from 64 to 8192");
        return;
    }
    const AudioClip* clip = source.clip().get();
    // Without a clip, channel 0 counts as valid, so the request gives zeros below without a
    // warning; other channels are refused.
    const int channels = clip ? clip->channels : 1;
    if (channel < 0 || channel >= channels) {
        std::fill(bins.begin(), bins.end(), 0.0f);
        warn(source, "spectrum of channel " + std::to_string(channel) + " refused: the clip has " +
                         std::to_string(channels) + (channels == 1 ? " channel" : " channels"));
        return;
    }
    if (!clip || !source.is_playing() || clip->samples.empty()) {
        std::fill(bins.begin(), bins.end(), 0.0f);
        return;
    }
    // Uses the same precise clock the graph reads, and the source's own volume only: the player's
    // volumes and mute do not change the spectrum.
    analyzer_.analyze(*clip, source.precise_time(), source.volume(), channel, window, bins);
}

MusicPlaylistManager* AudioService::music_playlist() {
    // The handle yields null once the manager is gone, and the search runs again. While it lives,
    // it is returned without a new check that it is active.
    if (MusicPlaylistManager* kept = music_playlist_.get()) return kept;
    for (GameObject* root : world_.scene_roots()) {
        if (!root->active_in_hierarchy()) continue;
        for (MusicPlaylistManager* found : root->get_components_in_children<MusicPlaylistManager>()) {
            // The root being active says nothing about objects further down, so each found
            // manager's own object is checked as well.
            if (!found->game_object().active_in_hierarchy()) continue;
            music_playlist_ = Ref<MusicPlaylistManager>(found);
            return found;
        }
    }
    return nullptr;
}

void AudioService::warn(const AudioSource& source, const std::string& what) const {
    world_.log().warning("audio source on \"" + source.game_object().name() + "\": " + what);
}

}  // namespace hw

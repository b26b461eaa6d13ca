// Clips, clocks, spectra and the scene's music player of the runtime's audio service.

#include "engine/audio/audio_service.h"

#include <algorithm>
#include <utility>

#include "engine/audio/clip_decoder.h"

namespace hw {

std::shared_ptr<const AudioClip> AudioService::load_clip(const std::string& path) {
    // Only successful decodes are kept, so a path that failed is read again, and its error logged
    // again, on the next call.
    if (auto it = clips_by_path_.find(path); it != clips_by_path_.end()) return it->second;
    DecodedClip decoded = decode_clip(path);
    if (!decoded.clip) {
        world_.log().error("audio clip " + decoded.error);
        return nullptr;
    }
    if (!decoded.warning.empty()) world_.log().warning("audio clip " + decoded.warning);
    std::shared_ptr<const AudioClip> clip = std::move(decoded.clip);
    clips_by_path_.emplace(path, clip);
    add_clip(clip);
    return clip;
}

void AudioService::add_clip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return;
    // The move only empties `clip` inside the assignment, after its name has been read for the
    // key. A clip with a name already in the map replaces the earlier one there.
    clips_by_name_[clip->name] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioService::clip(std::string_view name) const {
    auto it = clips_by_name_.find(name);
    return it == clips_by_name_.end() ? nullptr : it->second;
}

void AudioService::on_source_played(AudioSource& source) {
    const Ref<AudioSource> ref(source);
    // A source played again while still listed must not be added twice, or its clock would advance
    // twice per frame.
    if (std::find(clocked_.begin(), clocked_.end(), ref) == clocked_.end()) clocked_.push_back(ref);
}

void AudioService::on_frame_begin(World& world) {
    const float delta = world.unscaled_delta_time();
    // The predicate also does the work of moving the clocks. That is sound because the erase calls
    // it exactly once per element.
    std::erase_if(clocked_, [delta](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        if (!source || !source->is_playing()) return true;
        source->advance(delta);
        // Checked again because the advance may have brought the source to its end; it then leaves
        // the list in this same frame.
        return !source->is_playing();
    });
}

void AudioService::spectrum(const AudioSource& source, std::span<float> bins, int channel, FftWindow window) {
    if (!is_valid_spectrum_size(bins.size())) {
        // Every early exit fills the bins with zeros, so the caller never reads values left from
        // an earlier frame.
        std::fill(bins.begin(), bins.end(), 0.0f);
        warn(source, "spectrum of " + std::to_string(bins.size()) +
                         " bins refused: the number of bins must be a power of two from 64 to 8192");
        return;
    }
    const AudioClip* clip = source.clip().get();
    // A source without a clip counts as mono: channel 0 gives quiet zeros below, while channel 1
    // is refused with a warning.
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
    analyzer_.analyze(*clip, source.precise_time(), source.volume(), channel, window, bins);
}

MusicPlaylistManager* AudioService::music_playlist() {
    // The player found once is kept for as long as its handle resolves, even if its object is
    // switched off later; only after that are the scene roots searched again.
    if (MusicPlaylistManager* kept = music_playlist_.get()) return kept;
    for (GameObject* root : world_.scene_roots()) {
        if (!root->active_in_hierarchy()) continue;
        for (MusicPlaylistManager* found : root->get_components_in_children<MusicPlaylistManager>()) {
            // An active root can still have inactive children, so the object holding the component
            // is tested too.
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

// The scene's music player: track selection, playing in order and the shared instance.

#include "platform/audio/music_playlist_manager.h"

#include <string>

#include "platform/audio/audio.h"

namespace hw {

// Throws MissingReference when either the audio service or the manager is absent, so callers never
// have to test for null.
MusicPlaylistManager& MusicPlaylistManager::instance(World& world) {
    Audio* audio = world.service<Audio>();
    if (!audio) throw MissingReference("no audio service, so no MusicPlaylistManager");
    MusicPlaylistManager* manager = audio->music_playlist();
    if (!manager) throw MissingReference("no MusicPlaylistManager in the scene");
    return *manager;
}

int MusicPlaylistManager::current_track() const {
    // `clips` may have been shortened since the track was chosen, so the stored index is checked
    // on every use.
    return track_ >= 0 && static_cast<std::size_t>(track_) < clips.size() ? track_ : -1;
}

void MusicPlaylistManager::play() {
    play_track(current_track() < 0 ? 0 : track_);
}

void MusicPlaylistManager::play_track(int track) {
    if (clips.empty()) {
        warn("the playlist is empty, nothing to play");
        return;
    }
    if (track < 0 || static_cast<std::size_t>(track) >= clips.size()) {
        warn("track " + std::to_string(track) + " refused: the playlist has tracks 0 to " +
             std::to_string(clips.size() - 1));
        return;
    }
    AudioSource& player = *source;
    track_ = track;
    // An empty slot is only reported; it still becomes the current track, so next() and previous()
    // move on from it.
    if (!clips[static_cast<std::size_t>(track)]) warn("track " + std::to_string(track) + " has no clip");
    player.set_clip(clips[static_cast<std::size_t>(track)]);
    player.play();
    // Read after play(), so that update() reacts only to ends counted from here on.
    seen_end_count_ = player.end_count();
    playing_ = true;
}

void MusicPlaylistManager::next() {
    if (clips.empty()) {
        warn("the playlist is empty, nothing to play");
        return;
    }
    const int current = current_track();
    // Wraps by itself, whatever loop_playlist says: with three tracks, 2 leads to 0. No current
    // track also leads to 0.
    play_track(current < 0 || static_cast<std::size_t>(current) + 1 >= clips.size() ? 0 : current + 1);
}

void MusicPlaylistManager::previous() {
    if (clips.empty()) {
        warn("the playlist is empty, nothing to play");
        return;
    }
    const int current = current_track();
    // From the first track, or from none, this goes to the last one.
    play_track(current <= 0 ? static_cast<int>(clips.size()) - 1 : current - 1);
}

void MusicPlaylistManager::stop() {
    // Cleared even when the source is gone, so that update() does not advance to another track
    // after a stop.
    playing_ = false;
    if (AudioSource* player = source.get()) player->stop();
}

float MusicPlaylistManager::playback_position() const {
    const AudioSource* player = source.get();
    return player ? player->time() : 0.0f;
}

float MusicPlaylistManager::track_length() const {
    const AudioSource* player = source.get();
    return player && player->clip() ? player->clip()->length_seconds : 0.0f;
}

void MusicPlaylistManager::awake() {
    // An assigned source wins, then one on the same object, and only then is a new one added.
    if (!source) {
        if (auto* own = game_object().get_component<AudioSource>())
            source = Ref<AudioSource>(own);
        else
            source = Ref<AudioSource>(game_object().add_component<AudioSource>());
    }
    if (AudioSource* player = source.get()) player->set_bus(AudioBus::kMusic);
}

void MusicPlaylistManager::start() {
    if (play_on_start && !clips.empty()) play();
}

void MusicPlaylistManager::update() {
    if (!playing_) return;
    AudioSource* player = source.get();
    // A changed end count is the sign that the track ran out. It is stored before choosing what
    // follows, so one end advances the list once.
    if (!player || player->end_count() == seen_end_count_) return;
    seen_end_count_ = player->end_count();
    const int current = current_track();
    // After the last track, or when the current index is no longer valid, loop_playlist decides
    // between starting over and falling silent.
    if (current >= 0 && static_cast<std::size_t>(current) + 1 < clips.size())
        play_track(current + 1);
    else if (loop_playlist)
        play_track(0);
    else
        playing_ = false;
}

void MusicPlaylistManager::warn(const std::string& what) const {
    world().log().warning("MusicPlaylistManager on \"" + game_object().name() + "\": " + what);
}

}  // namespace hw

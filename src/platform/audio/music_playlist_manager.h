#pragma once
// The scene's music player: a list of clips played one after another on one audio source.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/handles.h"
#include "platform/script.h"
#include "platform/world.h"

namespace hw {

/// The music playlist manager a scene author places on an object, once per scene (a scene file
/// names it "MusicPlaylistManager"; install_audio registers it). It plays `clips` in order on
/// `source`, moving to the next track when one ends, and back to the first after the last when
/// `loop_playlist` is on. Displays reach it with MusicPlaylistManager::instance(world).
/// Track numbers are 0-based; a bad number or an empty playlist is refused with a warning.
class MusicPlaylistManager final : public Script {
public:
    std::vector<std::shared_ptr<const AudioClip>> clips;  ///< the playlist, in playing order
    Ref<AudioSource> source;    ///< where the music plays; unset: the object's own (added when missing)
    bool play_on_start = true;  ///< starts the first track when the scene starts
    bool loop_playlist = true;  ///< after the last track, starts the first again

    /// The scene's manager: found on the first request, then kept while it lives (see
    /// Audio::music_playlist). Throws MissingReference when the scene has none or the world has no
    /// audio service, so a display without its manager logs one error line per frame.
    static MusicPlaylistManager& instance(World& world);

    /// The current track number (0-based), or -1 when none is selected (also when the playlist
    /// no longer holds the selected number).
    int current_track() const;
    /// The playlist.
    const std::vector<std::shared_ptr<const AudioClip>>& playlist() const { return clips; }
    /// Plays the current track from its start, or the first one when none is selected.
    void play();
    /// Selects track `track` and plays it from its start; a number outside the playlist is refused.
    void play_track(int track);
    /// Plays the next track (the first after the last, or when none is selected).
    void next();
    /// Plays the previous track (the last before the first, or when none is selected).
    void previous();
    /// Stops the music; the current track stays selected.
    void stop();
    /// True while the manager means to play (between play and stop, until the playlist ran out).
    bool playing() const { return playing_; }

    /// The audio source the music plays on; throws MissingReference when it is gone.
    AudioSource& audio_source() const { return *source; }
    /// Playback position in the current track, seconds (0 without a source).
    float playback_position() const;
    /// Length of the clip loaded in the source, seconds; 0 when none is loaded.
    float track_length() const;

    /// Takes the object's own audio source when `source` is unset, and puts it on the music bus.
    void awake();
    /// Plays the first track when `play_on_start` is on.
    void start();
    /// Moves on to the next track when the current one played to its end.
    void update();

    template <class V>
    void fields(V& v) {
        v("clips", clips);
        v("source", source);
        v("play_on_start", play_on_start);
        v("loop_playlist", loop_playlist);
    }

private:
    void warn(const std::string& what) const;

    int track_ = -1;
    std::uint64_t seen_end_count_ = 0;
    bool playing_ = false;
};

}  // namespace hw

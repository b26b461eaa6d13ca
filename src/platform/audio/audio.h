#pragma once
// The audio service as the sources and scripts see it: clips by name, the playback clocks, the
// spectrum analysis and the scene's music player. Installed by the app; found with
// world.service<Audio>().

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/fft_window.h"
#include "platform/math/vector3.h"
#include "platform/world.h"

namespace hw {

class AudioSource;
class MusicPlaylistManager;

/// How a one-shot sound is played: its bus, loudness, pitch and, for a spatial one, where.
struct OneShot {
    AudioBus bus = AudioBus::kEffects;
    float gain = 1.0f;     ///< 0..1
    float pitch = 1.0f;    ///< 0.05..4
    bool spatial = false;  ///< heard from `position` (distance and panning)
    Vector3 position{};    ///< world space, for a spatial one-shot
    float min_distance = 4.0f;
    float max_distance = 150.0f;
};

/// The sound of one World. Playback clocks move at the start of the frame (step 3): music and
/// interface sources by the frame's unscaled delta, so they neither slow down with the time scale
/// nor stop while the game is paused; effects by the frame's game time. A source started during a
/// scene load is not moved in that frame, so its sound starts on its frame. While the sound is
/// held (the window or page is hidden) no clock moves and nothing is heard. Lives as long as its world.
class Audio : public WorldService {
public:
    /// Decodes the sound file at `path` (WAV, FLAC or Ogg Vorbis) and registers it under its file
    /// name without extension. A path loaded before returns the same clip without decoding again.
    /// A file that cannot be read logs one error line naming the path and returns nullptr.
    virtual std::shared_ptr<const AudioClip> load_clip(const std::string& path) = 0;
    /// Registers `clip` under its name (replacing an earlier one of that name); null is ignored.
    virtual void add_clip(std::shared_ptr<const AudioClip> clip) = 0;
    /// The clip registered under `name`, or nullptr (scene files name clips this way).
    virtual std::shared_ptr<const AudioClip> clip(std::string_view name) const = 0;

    /// Called by AudioSource::play(): from the next frame on, the source's clock moves with real
    /// time while it plays. Calling it again for a source already clocked changes nothing.
    virtual void on_source_played(AudioSource& source) = 0;
    /// Fills `bins` with the spectrum of what `source` plays now; see AudioSource::get_spectrum_data.
    virtual void spectrum(const AudioSource& source, std::span<float> bins, int channel,
                          FftWindow window) = 0;

    /// Plays the clip registered under `clip` once, as `how` says, from the next mix on; an
    /// unknown clip name logs one warning per name and plays nothing. One-shots of effects stand
    /// still with game time like effect sources; all one-shots end with their clip.
    virtual void play_one_shot(std::string_view clip, const OneShot& how) = 0;
    /// The player's volumes as applied now.
    virtual SoundVolumes volumes() const = 0;
    /// Applies `volumes` from the next mix on (each clamped to 0..1, NaN keeps the old value) and
    /// keeps them in the progress store.
    virtual void set_volumes(const SoundVolumes& volumes) = 0;
    /// Holds (true) or releases all sound: while held, clocks stand still and the mix is silent.
    virtual void set_held(bool held) = 0;
    /// True while the sound is held.
    virtual bool held() const = 0;

    /// The scene's music player: the one found on the first request, kept while it lives; when it
    /// was removed (a scene load), the scene is searched again. nullptr when the scene has none.
    virtual MusicPlaylistManager* music_playlist() = 0;
};

}  // namespace hw

#pragma once
// The audio service as the sources and scripts see it: clips by name, the playback clocks, the
// spectrum analysis and the scene's music player. Installed by the app; found with
// world.service<Audio>().

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/fft_window.h"
#include "platform/world.h"

namespace hw {

class AudioSource;
class MusicPlaylistManager;

/// The sound of one World. Playback clocks run on real time: every playing source moves on by
/// the frame's unscaled delta at the start of the frame (step 3), so music neither slows down
/// with the time scale nor stops while the game is paused. Lives as long as its world.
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

    /// The scene's music player: the one found on the first request, kept while it lives; when it
    /// was removed (a scene load), the scene is searched again. nullptr when the scene has none.
    virtual MusicPlaylistManager* music_playlist() = 0;
};

}  // namespace hw

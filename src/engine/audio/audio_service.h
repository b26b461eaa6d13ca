#pragma once
// The runtime's audio: decoded clips, playback clocks on real time, spectra and the music player.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/spectrum_analyzer.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/music_playlist_manager.h"
#include "platform/handles.h"
#include "platform/world.h"

namespace hw {

/// The Audio service of the runtime (installed by install_audio). Headless: it produces no sound,
/// it keeps the clocks and answers spectrum requests from the decoded samples, scaled as
/// SpectrumAnalyzer documents (a full-scale sine on a bin centre reads 1 in its bin), times the
/// source's volume. Lives as long as its world, which must outlive it.
class AudioService final : public Audio {
public:
    /// A service for `world` (it writes its warnings and errors to the world's log).
    explicit AudioService(World& world) : world_(world) {}

    std::shared_ptr<const AudioClip> load_clip(const std::string& path) override;
    void add_clip(std::shared_ptr<const AudioClip> clip) override;
    std::shared_ptr<const AudioClip> clip(std::string_view name) const override;
    void on_source_played(AudioSource& source) override;
    /// A bad size or channel logs one warning per call naming the object and gives zeros.
    void spectrum(const AudioSource& source, std::span<float> bins, int channel, FftWindow window) override;
    MusicPlaylistManager* music_playlist() override;

    /// Moves every playing source on by the frame's unscaled delta.
    void on_frame_begin(World& world) override;

    /// Number of sources whose clocks the service is running (stopped ones drop out each frame).
    std::size_t clocked_source_count() const { return clocked_.size(); }

private:
    void warn(const AudioSource& source, const std::string& what) const;

    World& world_;
    SpectrumAnalyzer analyzer_;
    std::vector<Ref<AudioSource>> clocked_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_by_name_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_by_path_;
    Ref<MusicPlaylistManager> music_playlist_;
};

}  // namespace hw

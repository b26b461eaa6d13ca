#pragma once
// The runtime's audio: decoded clips, playback clocks, one-shots and loops, the player's volumes,
// spectra and the music player.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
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

/// A sound the service itself plays, not on a scene object: a one-shot, or a loop that an engine
/// service drives every frame (a car's engine note). The graph moves `position` on as it mixes.
struct AudioVoice {
    std::uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    OneShot how;
    bool loop = false;
    double position = 0.0;  ///< seconds into the clip
    double age = 0.0;       ///< seconds of the voice's clock since it started (kept by the service)
    float left = -1.0f;     ///< gains at the end of the latest mix (-1: none yet)
    float right = -1.0f;
    bool finished = false;  ///< a one-shot past its end, or a stopped loop (dropped at the next mix)
};

/// The Audio service of the runtime (installed by install_audio). It keeps the clocks, the voices
/// and the volumes; the AudioGraph turns them into sound (the window's device, a recording).
/// Spectra come from the decoded samples, scaled as SpectrumAnalyzer documents (a full-scale sine
/// on a bin centre reads 1 in its bin), times the source's volume. The volumes are kept in the
/// progress store under "SoundMaster", "SoundMusic", "SoundEffects" (texts, whole percent) and
/// "SoundMute" ("1" muted); an absent or unreadable value reads as the default (100, not muted).
/// Lives as long as its world, which must outlive it.
class AudioService final : public Audio {
public:
    /// A service for `world` (it writes its warnings and errors to the world's log).
    explicit AudioService(World& world);

    std::shared_ptr<const AudioClip> load_clip(const std::string& path) override;
    void add_clip(std::shared_ptr<const AudioClip> clip) override;
    /// Also finds the game's synthesised sounds (see sound_synth.h), made on their first request.
    std::shared_ptr<const AudioClip> clip(std::string_view name) const override;
    void on_source_played(AudioSource& source) override;
    /// A bad size or channel logs one warning per call naming the object and gives zeros.
    void spectrum(const AudioSource& source, std::span<float> bins, int channel, FftWindow window) override;
    MusicPlaylistManager* music_playlist() override;
    void play_one_shot(std::string_view clip, const OneShot& how) override;
    SoundVolumes volumes() const override { return volumes_; }
    void set_volumes(const SoundVolumes& volumes) override;
    void set_held(bool held) override { held_ = held; }
    bool held() const override { return held_; }

    /// Most voices at once: a new one-shot beyond them replaces the oldest one-shot.
    static constexpr std::size_t kMaxVoices = 64;
    /// Starts a voice of `clip` (looping or once) and returns its id; 0 for a null clip.
    std::uint64_t start_voice(std::shared_ptr<const AudioClip> clip, const OneShot& how, bool loop);
    /// Changes a playing voice's gain, pitch and position (clamped as for a source); false when
    /// the voice has ended.
    bool update_voice(std::uint64_t id, float gain, float pitch, Vector3 position);
    /// Ends a voice (at the next mix); unknown ids are ignored.
    void stop_voice(std::uint64_t id);
    /// Number of one-shots of the sound `name` started so far (tests and tools check what was heard).
    std::uint64_t one_shots_played(std::string_view name) const;
    /// The voices playing now, for the graph.
    std::vector<AudioVoice>& voices() { return voices_; }

    /// Moves every playing source on: music and interface by the frame's unscaled delta, effects
    /// by its game time, times each source's pitch; none while held, and none started in this
    /// frame before the clocks moved (a scene load's sources start on their frame). One-shots age the
    /// same way and are dropped once past their end even when nothing mixes them (a headless run).
    void on_frame_begin(World& world) override;
    /// Notes the frame's end (a source played between frames is clocked by the next one).
    void on_frame_end(World& world) override;
    /// Reads the volumes again from the progress store (another scene may have changed them).
    void on_scene_loaded(World& world) override;

    /// The sources whose clocks the service is running (stopped ones drop out each frame).
    const std::vector<Ref<AudioSource>>& clocked_sources() const { return clocked_; }
    /// Number of sources whose clocks the service is running.
    std::size_t clocked_source_count() const { return clocked_.size(); }

private:
    void warn(const AudioSource& source, const std::string& what) const;
    void read_volumes();

    World& world_;
    SpectrumAnalyzer analyzer_;
    std::vector<Ref<AudioSource>> clocked_;
    std::vector<std::uint64_t> started_frame_;  ///< per clocked source: the frame its clock sits out
    std::uint64_t begun_frame_ = 0;             ///< the latest frame whose clocks moved
    std::uint64_t ended_frame_ = 0;             ///< the latest frame that ended
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_by_path_;
    mutable std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_by_name_;
    mutable std::set<std::string, std::less<>> unknown_one_shots_;
    std::map<std::string, std::uint64_t, std::less<>> one_shots_played_;
    Ref<MusicPlaylistManager> music_playlist_;
    std::vector<AudioVoice> voices_;
    std::uint64_t next_voice_ = 0;
    SoundVolumes volumes_;
    bool held_ = false;
};

}  // namespace hw

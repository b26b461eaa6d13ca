#pragma once
// Audio sources: an object's voice (click sounds, the music player).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/world.h"

namespace hw {

/// Plays one clip from an object. The source counts its plays; the playback clock and the sound
/// itself belong to the audio service (without one, time() only moves when set).
/// Plays on its own when `play_on_awake` is on and the object becomes active (also a copy made by
/// instantiate); deactivating the object stops it.
class AudioSource final : public Component {
public:
    /// The clip played; nullptr for none.
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// Replaces the clip (stops the current one and rewinds).
    void set_clip(std::shared_ptr<const AudioClip> clip) {
        stop();
        clip_ = std::move(clip);
    }
    /// Name of the clip ("" for none).
    std::string clip_name() const { return clip_ ? clip_->name : std::string(); }

    /// Starts the clip at time() (0 after stop(), or where set_time put it); a playing clip
    /// starts again from the beginning. Counted also without a clip, which plays nothing.
    void play() {
        if (playing_) time_ = 0.0f;
        playing_ = clip_ != nullptr;
        ++play_count_;
    }
    /// Stops the clip and rewinds to 0.
    void stop() {
        playing_ = false;
        time_ = 0.0f;
    }
    /// True while the clip plays.
    bool is_playing() const { return playing_; }
    /// Number of play() calls so far (a test or a script checks that a sound was asked for).
    std::uint64_t play_count() const { return play_count_; }

    /// Playback position in the clip, seconds.
    float time() const { return time_; }
    /// Moves the playback position; a negative or non-finite value is refused with a warning,
    /// a value past the clip's length is held at the length.
    void set_time(float seconds) {
        if (!std::isfinite(seconds) || seconds < 0.0f) {
            warn("time " + std::to_string(seconds) + " refused: it must be a finite number >= 0");
            return;
        }
        if (clip_ && clip_->length_seconds > 0.0f && seconds > clip_->length_seconds)
            seconds = clip_->length_seconds;
        time_ = seconds;
    }
    /// Loudness, 0..1 (1 by default).
    float volume() const { return volume_; }
    /// Sets the loudness, clamped to 0..1; NaN is refused with a warning.
    void set_volume(float volume) {
        if (std::isnan(volume)) {
            warn("volume NaN refused");
            return;
        }
        volume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    }
    /// True when the clip starts again at its end.
    bool loop() const { return loop_; }
    /// Switches looping.
    void set_loop(bool loop) { loop_ = loop; }
    /// True when the source plays by itself as its object becomes active.
    bool play_on_awake() const { return play_on_awake_; }
    /// Switches playing on activation.
    void set_play_on_awake(bool play) { play_on_awake_ = play; }

    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<AudioSource>();
        copy->clip_ = clip_;
        copy->volume_ = volume_;
        copy->loop_ = loop_;
        copy->play_on_awake_ = play_on_awake_;
        return copy;
    }
    void on_attached() override {
        if (play_on_awake_ && game_object().active_in_hierarchy()) play();
    }
    void on_active_changed(bool active) override {
        if (!active)
            stop();
        else if (play_on_awake_)
            play();
    }

private:
    void warn(const std::string& what) {
        world().log().warning("audio source on \"" + game_object().name() + "\": " + what);
    }

    std::shared_ptr<const AudioClip> clip_;
    float time_ = 0.0f;
    float volume_ = 1.0f;
    std::uint64_t play_count_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    bool play_on_awake_ = false;
};

}  // namespace hw

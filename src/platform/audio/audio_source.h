#pragma once
// Audio sources: an object's voice (click sounds, the music player).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/fft_window.h"
#include "platform/component.h"
#include "platform/world.h"

namespace hw {

/// Plays one clip from an object. The source counts its plays; the audio service (Audio) moves
/// its playback clock on while it plays (by the unscaled frame time on the music and interface
/// buses, by the game's frame time on the effects bus, both times the pitch) and analyses its
/// sound (without a service, time() only moves when set and the spectrum is silent). At the end of
/// its clip a looping source starts over, another one stops and rewinds. A spatial source is heard
/// from its object's position: quieter with distance and panned toward its side of the listener.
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
        if (playing_) time_ = 0.0;
        playing_ = clip_ != nullptr;
        ++play_count_;
        if (playing_ && attached())
            if (Audio* audio = world().service<Audio>()) audio->on_source_played(*this);
    }
    /// Stops the clip and rewinds to 0.
    void stop() {
        playing_ = false;
        time_ = 0.0;
    }
    /// True while the clip plays.
    bool is_playing() const { return playing_; }
    /// Number of play() calls so far (a test or a script checks that a sound was asked for).
    std::uint64_t play_count() const { return play_count_; }

    /// Playback position in the clip, seconds.
    float time() const { return static_cast<float>(time_); }
    /// Playback position in double precision (what the spectrum analysis reads), seconds.
    double precise_time() const { return time_; }
    /// Number of times the clip played through to its end and stopped (a looping clip never does).
    std::uint64_t end_count() const { return end_count_; }
    /// Moves the playback clock on by `seconds` of real time while the clip plays; called by the
    /// audio service once a frame. At the clip's end a looping source wraps around, another one
    /// stops, rewinds and counts an end; a clip of length 0 ends at its first tick (a looping one
    /// stays at 0). A stopped source, a negative or a non-finite span changes nothing.
    void advance(float seconds) {
        if (!playing_ || !(seconds > 0.0f) || !std::isfinite(seconds)) return;
        time_ += seconds;
        const double length = clip_ ? clip_->length_seconds : 0.0;
        if (time_ < length) return;
        if (loop_) {
            time_ = length > 0.0 ? std::fmod(time_, length) : 0.0;
            return;
        }
        stop();
        ++end_count_;
    }

    /// Fills `bins` with the magnitude spectrum of `channel` (0-based) of what plays now, lowest
    /// frequency first, after weighting the samples with `window`. bins.size() is the number of
    /// bins: a power of two from 64 to 8192, else a warning and all zeros. Bin k covers the
    /// frequency k * rate / (2 * bins.size()). A stopped source, or one without samples, reads as
    /// silence. The scaling is the audio service's (AudioService documents it); without an audio
    /// service the spectrum is silent and one warning says so.
    void get_spectrum_data(std::span<float> bins, int channel, FftWindow window) const {
        if (Audio* audio = attached() ? world().service<Audio>() : nullptr) {
            audio->spectrum(*this, bins, channel, window);
            return;
        }
        std::fill(bins.begin(), bins.end(), 0.0f);
        if (!warned_no_service_ && attached()) {
            warned_no_service_ = true;
            world().log().warning("audio source on \"" + game_object().name() +
                                  "\": no audio service, the spectrum reads as silence");
        }
    }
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
    /// Playback rate and pitch factor, 0.05..4 (1 by default); a script may change it every frame.
    float pitch() const { return pitch_; }
    /// Sets the pitch, clamped to 0.05..4; NaN is refused with a warning.
    void set_pitch(float pitch) {
        if (std::isnan(pitch)) {
            warn("pitch NaN refused");
            return;
        }
        pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
    }
    /// The bus the source is mixed on (Interface by default: real time, no distance).
    AudioBus bus() const { return bus_; }
    /// Moves the source to another bus.
    void set_bus(AudioBus bus) { bus_ = bus; }
    /// True when the source is heard from its object's position (distance and panning).
    bool spatial() const { return spatial_; }
    /// Switches positional hearing.
    void set_spatial(bool spatial) { spatial_ = spatial; }
    /// Metres within which a spatial source plays at full loudness (4 by default).
    float min_distance() const { return min_distance_; }
    /// Metres beyond which a spatial source is silent (150 by default).
    float max_distance() const { return max_distance_; }
    /// Sets both distances; refused with a warning unless 0 < near < far, both finite.
    void set_distances(float near_metres, float far_metres) {
        if (!(near_metres > 0.0f) || !(far_metres > near_metres) || !std::isfinite(far_metres)) {
            warn("distances refused: they must be finite with 0 < near < far");
            return;
        }
        min_distance_ = near_metres;
        max_distance_ = far_metres;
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
        copy->pitch_ = pitch_;
        copy->bus_ = bus_;
        copy->spatial_ = spatial_;
        copy->min_distance_ = min_distance_;
        copy->max_distance_ = max_distance_;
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

    /// Lowest pitch a source plays at.
    static constexpr float kMinPitch = 0.05f;
    /// Highest pitch a source plays at.
    static constexpr float kMaxPitch = 4.0f;

private:
    bool attached() const { return handle_id().table != nullptr; }
    void warn(const std::string& what) {
        world().log().warning("audio source on \"" + game_object().name() + "\": " + what);
    }

    std::shared_ptr<const AudioClip> clip_;
    double time_ = 0.0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float min_distance_ = 4.0f;
    float max_distance_ = 150.0f;
    AudioBus bus_ = AudioBus::kInterface;
    bool spatial_ = false;
    std::uint64_t play_count_ = 0;
    std::uint64_t end_count_ = 0;
    mutable bool warned_no_service_ = false;
    bool playing_ = false;
    bool loop_ = false;
    bool play_on_awake_ = false;
};

}  // namespace hw

#pragma once
// The legacy animation component: named clips on a model, played with cross-fades and per-clip
// speeds, and the service that moves every animation on once a frame.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/enum_names.h"
#include "platform/world.h"

namespace hw {

class Animation;

/// What a clip does when its playback reaches an end.
enum class WrapMode : std::uint8_t {
    kOnce,          ///< stops (and rewinds) at the end; at the start when playing backwards
    kLoop,          ///< starts over at the other end
    kPingPong,      ///< turns round at each end
    kClampForever,  ///< holds the end pose and keeps playing
};

/// Wrap mode names for scene files.
template <>
struct EnumNames<WrapMode> {
    static constexpr std::array<std::pair<WrapMode, std::string_view>, 4> values{
        {{WrapMode::kOnce, "Once"},
         {WrapMode::kLoop, "Loop"},
         {WrapMode::kPingPong, "PingPong"},
         {WrapMode::kClampForever, "ClampForever"}}};
};

/// Which other clips a play or a cross-fade stops.
enum class PlayMode : std::uint8_t {
    kStopSameLayer,  ///< the other clips of the clip's layer
    kStopAll,        ///< every other clip
};

/// One clip of a model as the asset gives it: a name, a length in seconds and a wrap mode.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  ///< seconds, finite and >= 0
    WrapMode wrap_mode = WrapMode::kLoop;
};

/// The playback of one clip on one Animation: where it is (time), how fast it goes (speed), how
/// much it shows (weight) and whether it plays. Owned by its Animation and lives as long as it;
/// look it up by name (Animation::state) rather than keeping it across frames.
class AnimationState {
public:
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// The clip's name.
    const std::string& name() const { return clip_.name; }
    /// The clip's length, seconds.
    float length() const { return clip_.length; }
    /// What playback does at the clip's ends.
    WrapMode wrap_mode() const { return wrap_mode_; }
    /// Changes the wrap mode for this state (the clip asset keeps its own).
    void set_wrap_mode(WrapMode mode) { wrap_mode_ = mode; }
    /// Layer of the clip: plays and cross-fades stop only clips of the same layer (0 at first).
    int layer() const { return layer_; }
    /// Moves the clip to another layer.
    void set_layer(int layer) { layer_ = layer; }

    /// Playback rate: 1 plays forward at real pace, negative values play backwards (1 at first).
    float speed() const { return speed_; }
    /// Sets the playback rate; a non-finite value is refused with a warning. Returns whether it was set.
    bool set_speed(float speed);
    /// Playback position in the clip, seconds from its start (0 to length once wrapped).
    float time() const { return time_; }
    /// Moves the playback position, seconds; a non-finite value is refused with a warning. The
    /// wrap mode applies at the next advance.
    bool set_time(float seconds);
    /// time() / length(), 0 for a clip of length 0.
    float normalized_time() const { return clip_.length > 0.0f ? time_ / clip_.length : 0.0f; }

    /// How much the clip shows, 0 to 1; moves over time while a fade runs.
    float weight() const { return weight_; }
    /// The weight a running fade is heading for (the weight itself when none runs).
    float target_weight() const { return fade_remaining_ > 0.0f ? fade_to_ : weight_; }
    /// True while the clip plays (also while it fades out).
    bool enabled() const { return enabled_; }

private:
    friend class Animation;
    AnimationState(Animation& owner, AnimationClip clip) : owner_(&owner), clip_(std::move(clip)) {
        wrap_mode_ = clip_.wrap_mode;
    }

    Animation* owner_;
    AnimationClip clip_;
    WrapMode wrap_mode_ = WrapMode::kLoop;
    int layer_ = 0;
    float speed_ = 1.0f;
    float time_ = 0.0f;
    float weight_ = 0.0f;
    float fade_from_ = 0.0f;
    float fade_to_ = 0.0f;
    float fade_length_ = 0.0f;
    float fade_remaining_ = 0.0f;
    bool enabled_ = false;
    bool backwards_leg_ = false;   ///< ping-pong: on the way back from the end
    std::uint64_t requested_ = 0;  ///< order of the latest play or cross-fade to this clip
};

/// The legacy animation component of a character model: named clips, each with a playback state.
/// play() and cross_fade() switch clips; the frame's delta time (scaled game time) moves every
/// playing clip's time by delta × speed and runs the fades. The animation service (installed with
/// install_animation) does that once a frame, at the end of the frame, for every animation on an
/// active object; without a service the animation stands still unless advance() is called.
/// Unknown clip names are refused with a warning and change nothing.
class Animation final : public Component {
public:
    /// Cross-fade length used when none is given, seconds.
    static constexpr float kDefaultFadeLength = 0.3f;

    /// Adds a clip, or replaces the clip of the same name (its state keeps its speed, layer and
    /// playback). A negative or non-finite length is refused with a warning (returns nullptr).
    AnimationState* add_clip(AnimationClip clip);
    /// Adds a clip by its parts.
    AnimationState* add_clip(std::string name, float length, WrapMode wrap_mode = WrapMode::kLoop) {
        return add_clip(AnimationClip{std::move(name), length, wrap_mode});
    }
    /// Number of clips.
    std::size_t clip_count() const { return states_.size(); }
    /// Every state, in the order the clips were added.
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }
    /// The state of the clip `name`, or nullptr when the model has no clip of that name.
    AnimationState* state(std::string_view name);
    /// The state of the clip `name`, or nullptr.
    const AnimationState* state(std::string_view name) const;

    /// Plays `name` at full weight at once; the clips `mode` names stop and rewind. A clip that
    /// already plays goes on from where it is. Returns false (with a warning) for an unknown name.
    bool play(std::string_view name, PlayMode mode = PlayMode::kStopSameLayer);
    /// Fades `name` in over `fade_length` seconds while the clips `mode` names fade out and stop
    /// once their weight reaches 0; every weight moves linearly from where it is to its target in
    /// exactly `fade_length`. A clip that already plays goes on from where it is; a stopped one
    /// starts at time 0. A fade length of 0 or less switches at once. Returns false (with a
    /// warning) for an unknown name or a non-finite length.
    bool cross_fade(std::string_view name, float fade_length = kDefaultFadeLength,
                    PlayMode mode = PlayMode::kStopSameLayer);
    /// Stops every clip: weights 0, times rewound.
    void stop();
    /// Stops the clip `name` (warning for an unknown name).
    void stop(std::string_view name);

    /// True while the clip `name` plays (also while it fades out); false for an unknown name.
    bool is_playing(std::string_view name) const;
    /// True while any clip plays.
    bool is_playing() const;
    /// The dominant clip: the playing clip of the highest weight, on equal weights the one asked
    /// for last; nullptr when nothing plays.
    const AnimationState* current() const;
    /// Name of the dominant clip, "" when nothing plays.
    std::string current_name() const;

    /// Moves playback on by `seconds` of game time: every playing clip's time by seconds × speed
    /// (wrapped by its wrap mode), then every running fade. Called by the animation service each
    /// frame; a negative, zero or non-finite span changes nothing.
    void advance(float seconds);

    /// True while the component is switched on (a switched-off animation is not advanced).
    bool enabled() const { return enabled_; }
    /// Switches the component on or off.
    void set_enabled(bool enabled) { enabled_ = enabled; }

    /// A copy of the clips and of each state's settings (wrap mode, layer, speed); the copy
    /// starts with nothing playing.
    std::unique_ptr<Component> clone(const CloneContext& context) const override;
    /// Joins the world's animation service, if one is installed.
    void on_attached() override;

private:
    friend class AnimationState;
    AnimationState* find_or_warn(std::string_view name, std::string_view action);
    void stop_state(AnimationState& state);
    void warn(const std::string& text) const;
    bool stops(const AnimationState& other, const AnimationState& target, PlayMode mode) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::uint64_t next_request_ = 1;
    bool enabled_ = true;
};

/// The service that moves the animations of a world on. Implemented by the engine; installed with
/// install_animation(world). Animation components join it when they are attached.
class AnimationService : public WorldService {
public:
    /// Adds `animation` to the animations advanced each frame; called by Animation::on_attached.
    virtual void track(Animation& animation) = 0;
};

}  // namespace hw

// The legacy animation component: clip states, plays, cross-fades and the advance of time and weights.

#include "platform/animation.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/game_object.h"
#include "platform/world.h"

namespace hw {

namespace {

/// A fade closer than this to its end counts as finished, seconds (float sums of frame times).
constexpr float kFadeTolerance = 1e-6f;

/// Position on a clip of `length` after moving `delta` from `time`, wrapped around its ends.
float looped(float time, float delta, float length) {
    // Needs length > 0, since fmod by zero gives NaN. fmod keeps the sign of its first argument,
    // so a backward move can come out negative and is lifted by one length: time 0.2, delta -0.5
    // and length 1 give -0.3, then 0.7.
    float moved = std::fmod(time + delta, length);
    if (moved < 0.0f) moved += length;
    // Adding the length to a tiny negative value can round to the length itself; returning 0 keeps
    // the result below length.
    return moved >= length ? 0.0f : moved;
}

/// A number in its shortest plain form for warnings ("0.3", "nan").
std::string number_text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

bool AnimationState::set_speed(float speed) {
    // A NaN or infinite speed would pass into time_ at the next advance, so the old speed is kept
    // instead.
    if (!std::isfinite(speed)) {
        owner_->warn("speed " + number_text(speed) + " for clip \"" + name() +
                     "\" refused: it must be finite");
        return false;
    }
    speed_ = speed;
    return true;
}

bool AnimationState::set_time(float seconds) {
    if (!std::isfinite(seconds)) {
        owner_->warn("time " + number_text(seconds) + " for clip \"" + name() +
                     "\" refused: it must be finite");
        return false;
    }
    // The value is not limited to the clip's length here; the next advance wraps, clamps or ends
    // it according to the wrap mode.
    time_ = seconds;
    return true;
}

AnimationState* Animation::add_clip(AnimationClip clip) {
    if (!std::isfinite(clip.length) || clip.length < 0.0f) {
        warn("clip \"" + clip.name + "\" of length " + number_text(clip.length) +
             " refused: the length must be a finite number >= 0");
        return nullptr;
    }
    // A clip of the same name replaces the old one inside the existing state, so pointers to the
    // state stay valid and its speed, layer, weight and time carry on. Only the wrap mode is taken
    // anew from the clip.
    if (AnimationState* existing = state(clip.name)) {
        existing->clip_ = std::move(clip);
        existing->wrap_mode_ = existing->clip_.wrap_mode;
        return existing;
    }
    // Each state is allocated on its own, so the returned pointer survives later growth of
    // states_.
    states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(*this, std::move(clip))));
    return states_.back().get();
}

AnimationState* Animation::state(std::string_view name) {
    for (auto& state : states_)
        if (state->name() == name) return state.get();
    return nullptr;
}

const AnimationState* Animation::state(std::string_view name) const {
    for (const auto& state : states_)
        if (state->name() == name) return state.get();
    return nullptr;
}

// Switches to the clip at full weight at once and cancels its running fade. The target's time is
// left alone, so playing a clip that is already running continues it without a restart, while a
// stopped one begins at the 0 set by stop_state.
bool Animation::play(std::string_view name, PlayMode mode) {
    AnimationState* target = find_or_warn(name, "play");
    if (!target) return false;
    for (auto& other : states_)
        if (stops(*other, *target, mode)) stop_state(*other);
    target->enabled_ = true;
    target->weight_ = 1.0f;
    target->fade_remaining_ = 0.0f;
    // The rising request number lets current() prefer the latest request among equal weights.
    target->requested_ = next_request_++;
    return true;
}

bool Animation::cross_fade(std::string_view name, float fade_length, PlayMode mode) {
    if (!std::isfinite(fade_length)) {
        warn("cross-fade to \"" + std::string(name) + "\" over " + number_text(fade_length) +
             " s refused: the fade length must be finite");
        return false;
    }
    // With no time to fade over, this becomes a hard cut, which also keeps zero out of the
    // division by fade_length_ in advance.
    if (fade_length <= 0.0f) return play(name, mode);
    AnimationState* target = find_or_warn(name, "cross-fade to");
    if (!target) return false;
    // A fade starts from the present weight, so interrupting another causes no jump: a state at
    // 0.4 that is asked back to 1 rises from 0.4. If the weight is already at its goal, no fade
    // runs.
    auto fade = [fade_length](AnimationState& state, float to) {
        state.fade_from_ = state.weight_;
        state.fade_to_ = to;
        state.fade_length_ = fade_length;
        state.fade_remaining_ = state.weight_ == to ? 0.0f : fade_length;
    };
    for (auto& other : states_) {
        if (!other->enabled_ || !stops(*other, *target, mode)) continue;
        // A state without weight is stopped directly. Given to fade at weight 0, it would get no
        // remaining time, and the fade step in advance would skip it and leave it enabled.
        if (other->weight_ <= 0.0f)
            stop_state(*other);
        else
            fade(*other, 0.0f);
    }
    target->enabled_ = true;
    fade(*target, 1.0f);
    target->requested_ = next_request_++;
    return true;
}

void Animation::stop() {
    for (auto& state : states_)
        stop_state(*state);
}

void Animation::stop(std::string_view name) {
    if (AnimationState* state = find_or_warn(name, "stop")) stop_state(*state);
}

bool Animation::is_playing(std::string_view name) const {
    const AnimationState* found = state(name);
    return found && found->enabled_;
}

bool Animation::is_playing() const {
    for (const auto& state : states_)
        if (state->enabled_) return true;
    return false;
}

const AnimationState* Animation::current() const {
    const AnimationState* best = nullptr;
    for (const auto& state : states_) {
        if (!state->enabled_) continue;
        // The heavier state wins and a tie goes to the newer request, so at the midpoint of a
        // cross-fade from 1 to 0 and 0 to 1 the incoming clip is reported.
        if (!best || state->weight_ > best->weight_ ||
            (state->weight_ == best->weight_ && state->requested_ > best->requested_))
            best = state.get();
    }
    return best;
}

std::string Animation::current_name() const {
    const AnimationState* playing = current();
    return playing ? playing->name() : std::string();
}

void Animation::advance(float seconds) {
    if (!std::isfinite(seconds) || !(seconds > 0.0f)) return;
    for (auto& owned : states_) {
        AnimationState& state = *owned;
        if (!state.enabled_) continue;
        // Speed scales the clip's movement only; the fade further down counts plain seconds, so a
        // paused or reversed clip still fades at the normal rate.
        const float delta = seconds * state.speed_;
        const float length = state.clip_.length;
        switch (state.wrap_mode_) {
            case WrapMode::kLoop:
                state.time_ = length > 0.0f ? looped(state.time_, delta, length) : 0.0f;
                break;
            case WrapMode::kPingPong:
                if (length > 0.0f) {
                    // Both legs are laid out as one loop of twice the length. With length 1, time
                    // 0.3 on the way back is position 1.7; moving 0.5 wraps 2.2 to 0.2, which is
                    // on the forward leg again.
                    const float unfolded = state.backwards_leg_ ? 2.0f * length - state.time_ : state.time_;
                    const float moved = looped(unfolded, delta, 2.0f * length);
                    state.backwards_leg_ = moved > length;
                    state.time_ = state.backwards_leg_ ? 2.0f * length - moved : moved;
                } else {
                    state.time_ = 0.0f;
                }
                break;
            case WrapMode::kClampForever: {
                const float moved = state.time_ + delta;
                // The state stays enabled at either end and holds its pose until it is stopped or
                // faded out.
                state.time_ = moved < 0.0f ? 0.0f : (moved > length ? length : moved);
                break;
            }
            case WrapMode::kOnce: {
                const float moved = state.time_ + delta;
                // The end depends on direction: forward play stops at the length, backward play at
                // 0. With a delta of 0 neither test holds, so a clip at speed 0 stays enabled.
                if ((delta > 0.0f && moved >= length) || (delta < 0.0f && moved <= 0.0f)) {
                    stop_state(state);
                    // Continues the loop over states, skipping the fade step, because stop_state
                    // has already cleared weight and fade.
                    continue;
                }
                state.time_ = moved;
                break;
            }
        }
        if (state.fade_remaining_ <= 0.0f) continue;
        state.fade_remaining_ -= seconds;
        // Frame times summed as floats may miss zero slightly, so a tiny rest counts as done. The
        // weight is then set to the exact goal, and a state that reached 0 is stopped and rewound.
        if (state.fade_remaining_ <= kFadeTolerance) {
            state.fade_remaining_ = 0.0f;
            state.weight_ = state.fade_to_;
            if (state.weight_ <= 0.0f) stop_state(state);
        } else {
            // For a fade from 1 to 0 over 0.4 s with 0.1 s left, t is 0.75 and the weight is 0.25.
            const float t = 1.0f - state.fade_remaining_ / state.fade_length_;
            state.weight_ = state.fade_from_ + (state.fade_to_ - state.fade_from_) * t;
        }
    }
}

// Copies the clips and their settings but no playback: time, weight, fades and requests are not
// carried over. add_clip cannot refuse here, because each clip passed the same length check when
// it was first added.
std::unique_ptr<Component> Animation::clone(const CloneContext&) const {
    auto copy = std::make_unique<Animation>();
    for (const auto& state : states_) {
        AnimationState* copied = copy->add_clip(state->clip_);
        copied->wrap_mode_ = state->wrap_mode_;
        copied->layer_ = state->layer_;
        copied->speed_ = state->speed_;
    }
    copy->enabled_ = enabled_;
    return copy;
}

void Animation::on_attached() {
    // Without a service nothing tracks the component yet; AnimationClock::adopt_scene picks up
    // such animations when it is installed later.
    if (AnimationService* service = world().service<AnimationService>()) service->track(*this);
}

AnimationState* Animation::find_or_warn(std::string_view name, std::string_view action) {
    if (AnimationState* found = state(name)) return found;
    warn("no clip named \"" + std::string(name) + "\" to " + std::string(action));
    return nullptr;
}

// Also rewinds, so the next play starts at 0 on the forward leg. Speed, layer and wrap mode are
// kept, and the other fade fields may stay stale because they are read only while fade_remaining_
// is above 0.
void Animation::stop_state(AnimationState& state) {
    state.enabled_ = false;
    state.weight_ = 0.0f;
    state.time_ = 0.0f;
    state.fade_remaining_ = 0.0f;
    state.backwards_leg_ = false;
}

void Animation::warn(const std::string& text) const {
    // Without a handle table the warning is dropped before world() and game_object() are used.
    if (handle_id().table == nullptr) return;
    world().log().warning("Animation on \"" + game_object().name() + "\": " + text);
}

bool Animation::stops(const AnimationState& other, const AnimationState& target, PlayMode mode) const {
    // The target never stops itself; the others stop if they share its layer, or on every layer
    // with kStopAll.
    return &other != &target && (mode == PlayMode::kStopAll || other.layer_ == target.layer_);
}

}  // namespace hw

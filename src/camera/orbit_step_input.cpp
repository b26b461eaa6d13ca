/*
 * Gathers per-frame input between physics steps, so that a step sees what happened since the
 * previous one, however many frames lie between. take() folds in the current frame and empties the
 * store; after_frame() folds only frames in which no step ran, with taken_frame_ telling them
 * apart. Within a frame, take() must therefore come before after_frame(), or that frame is folded
 * twice. Both need a call to one of them in each frame, since a gap discards what was gathered.
 */
#include "camera/orbit_step_input.h"

#include <algorithm>

namespace hw {

namespace {

constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

}  // namespace

// --- mouse ------------------------------------------------------------------------------------

void MouseStepGatherer::forget_missed_frames(World& world) {
    // Last seen in frame 10, a call in frame 11 keeps the pending input, while one in frame 12
    // drops it as stale.
    if (seen_frame_ + 1 < world.frame_count()) pending_ = MouseStep{};
    seen_frame_ = world.frame_count();
}

void MouseStepGatherer::fold(const Input& input, KeyCode zoom_in, KeyCode zoom_out) {
    const bool left = input.get_mouse_button(kLeftButton);
    const bool right = input.get_mouse_button(kRightButton);
    // The button-down test counts a press even if the button no longer reads as held in this
    // frame.
    pending_.left_held = pending_.left_held || left || input.get_mouse_button_down(kLeftButton);
    pending_.right_held = pending_.right_held || right || input.get_mouse_button_down(kRightButton);
    // Pointer travel with no button down is left out, so a drag does not start with a jump. Drag
    // frames add up: 0.2 and 0.3 give the step 0.5.
    if (left || right) {
        pending_.mouse_x += input.get_axis("Mouse X");
        pending_.mouse_y += input.get_axis("Mouse Y");
    }
    const float wheel = input.get_axis("Mouse ScrollWheel");
    pending_.wheel_out = pending_.wheel_out || wheel < 0.0f;
    pending_.wheel_in = pending_.wheel_in || wheel > 0.0f;
    pending_.zoom_out_pressed = pending_.zoom_out_pressed || input.get_key_down(zoom_out);
    pending_.zoom_in_pressed = pending_.zoom_in_pressed || input.get_key_down(zoom_in);
}

MouseStep MouseStepGatherer::take(World& world, const Input& input, KeyCode zoom_in, KeyCode zoom_out) {
    forget_missed_frames(world);
    // When several steps run in one frame, only the first folds it; the later ones get no motion
    // or presses a second time.
    if (taken_frame_ != world.frame_count()) {
        fold(input, zoom_in, zoom_out);
        taken_frame_ = world.frame_count();
    }
    MouseStep step = pending_;
    pending_ = MouseStep{};
    // A second step in the same frame finds the store empty, so the buttons are read again;
    // otherwise a drag would look released.
    step.left_held = step.left_held || input.get_mouse_button(kLeftButton);
    step.right_held = step.right_held || input.get_mouse_button(kRightButton);
    return step;
}

void MouseStepGatherer::after_frame(World& world, const Input& input, KeyCode zoom_in, KeyCode zoom_out) {
    forget_missed_frames(world);
    if (taken_frame_ != world.frame_count()) fold(input, zoom_in, zoom_out);
}

// --- touches ----------------------------------------------------------------------------------

void TouchStepGatherer::forget_missed_frames(World& world) {
    if (seen_frame_ + 1 < world.frame_count()) {
        fingers_.clear();
        landing_spread_.reset();
    }
    seen_frame_ = world.frame_count();
}

void TouchStepGatherer::fold(const Input& input) {
    const int count = input.touch_count();
    bool landed = false;
    for (int i = 0; i < count; ++i) {
        const Touch touch = input.touch(i);
        // Matched by finger id, since a finger's index can change when another one lifts.
        auto known = std::find_if(fingers_.begin(), fingers_.end(),
                                  [&](const Finger& f) { return f.latest.finger_id == touch.finger_id; });
        if (touch.phase == TouchPhase::kBegan) {
            // An id that lands again before a step was taken replaces its older entry, along with
            // that entry's unreported motion.
            if (known != fingers_.end()) fingers_.erase(known);
            fingers_.push_back(Finger{touch, true, false, {}});
            if (i < 2) landed = true;
            continue;
        }
        if (known == fingers_.end()) {
            // A finger first met while already down joins without a landing and is not reported as
            // kBegan.
            fingers_.push_back(Finger{touch, false, false, {}});
            known = fingers_.end() - 1;
        }
        known->latest = touch;
        // Testing the delta as well keeps motion that arrives with another phase, such as the last
        // stretch of a lifting finger.
        if (touch.phase == TouchPhase::kMoved || touch.delta_position != Vector2::kZero) {
            known->moved = true;
            known->motion += touch.delta_position;
        }
    }
    if (landed && count == 2) landing_spread_ = distance(input.touch(0).position, input.touch(1).position);
}

TouchStep TouchStepGatherer::take(World& world, const Input& input) {
    forget_missed_frames(world);
    if (taken_frame_ != world.frame_count()) {
        fold(input);
        taken_frame_ = world.frame_count();
    }
    TouchStep step;
    step.landing_spread = landing_spread_;
    landing_spread_.reset();
    std::vector<Finger> kept;
    for (Finger& finger : fingers_) {
        Touch seen = finger.latest;
        const bool down = seen.phase != TouchPhase::kEnded && seen.phase != TouchPhase::kCancelled;
        seen.delta_position = Vector2::kZero;
        // A landing outranks motion, so the step that reports kBegan carries a zero delta.
        if (finger.began) {
            seen.phase = TouchPhase::kBegan;
        } else if (finger.moved) {
            seen.phase = TouchPhase::kMoved;
            seen.delta_position = finger.motion;
        } else if (down) {
            // The stored phase may still be kBegan or kMoved from a frame already reported;
            // passing it on would repeat the landing or the move.
            seen.phase = TouchPhase::kStationary;
        }
        step.touches.push_back(seen);
        // A lifted finger is reported this one time and then forgotten.
        if (!down) continue;
        Finger next{finger.latest, false, false, {}};
        // Motion hidden behind the landing is carried over: a finger that lands and drags 12 px
        // before the step gives kBegan now and kMoved with 12 px in the next one.
        if (finger.began && finger.moved) {
            next.moved = true;
            next.motion = finger.motion;
        }
        kept.push_back(next);
    }
    fingers_ = std::move(kept);
    return step;
}

void TouchStepGatherer::after_frame(World& world, const Input& input) {
    forget_missed_frames(world);
    if (taken_frame_ != world.frame_count()) fold(input);
}

}  // namespace hw

// The per-frame input snapshot: device changes applied in order, then the frame's flags, axes
// and touch phases.

#include "engine/input/input_service.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"

namespace hw {

namespace {

bool finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Callers pass a container and a predicate. An empty list gives false, so a binding without keys
// or mouse buttons contributes nothing to a button or axis.
template <class List, class Pred>
bool any_of(const List& list, Pred pred) {
    return std::any_of(list.begin(), list.end(), pred);
}

}  // namespace

// The later initialisers read settings_, not the moved-from parameter, so settings_ must stay
// declared before axes_, buttons_ and mouse_position_ in the class. Entry i of axes_ and buttons_
// holds the state for binding i, and both are sized here to keep that pairing. With the default
// 1280 by 720 screen the pointer starts at (640, 360).
InputService::InputService(World& world, InputSettings settings)
    : world_(world),
      settings_(std::move(settings)),
      axes_(settings_.axes.size()),
      buttons_(settings_.buttons.size()),
      mouse_position_(screen_centre()) {}

// --- reads ------------------------------------------------------------------------------------

float InputService::get_axis(std::string_view name) const {
    // An unknown name gives null after a one-time warning, and the read falls back to 0 so a
    // script with a misspelt axis keeps running.
    const AxisState* axis = find_axis(name);
    return axis ? axis->value : 0.0f;
}

float InputService::get_axis_raw(std::string_view name) const {
    const AxisState* axis = find_axis(name);
    return axis ? axis->raw : 0.0f;
}

bool InputService::get_button(std::string_view name) const {
    const ButtonState* button = find_button(name);
    return button && button->held;
}

bool InputService::get_button_down(std::string_view name) const {
    const ButtonState* button = find_button(name);
    return button && button->down;
}

bool InputService::get_button_up(std::string_view name) const {
    const ButtonState* button = find_button(name);
    return button && button->up;
}

bool InputService::get_key(KeyCode key) const {
    // The range check must come first, because operator[] on a bitset does not check its index.
    return key_in_range(key) && keys_held_[static_cast<std::size_t>(key)];
}

bool InputService::get_key_down(KeyCode key) const {
    return key_in_range(key) && keys_down_[static_cast<std::size_t>(key)];
}

bool InputService::get_key_up(KeyCode key) const {
    return key_in_range(key) && keys_up_[static_cast<std::size_t>(key)];
}

bool InputService::get_mouse_button(int button) const {
    // A mouse button counts as held through the device or through the stick drag. The two are kept
    // apart so that letting go of one does not end a hold by the other.
    return mouse_button_in_range(button) &&
           (mouse_held_[static_cast<std::size_t>(button)] || stick_holds(static_cast<std::size_t>(button)));
}

bool InputService::get_mouse_button_down(int button) const {
    return mouse_button_in_range(button) && mouse_down_[static_cast<std::size_t>(button)];
}

bool InputService::get_mouse_button_up(int button) const {
    return mouse_button_in_range(button) && mouse_up_[static_cast<std::size_t>(button)];
}

// While locked, the centre is computed from the current screen size and the stored position is not
// consulted.
Vector2 InputService::mouse_position() const {
    return cursor_locked_ ? screen_centre() : mouse_position_;
}

void InputService::set_cursor_locked(bool locked) {
    cursor_locked_ = locked;
    // The stored position is moved too, so after unlocking the pointer carries on from the centre
    // rather than from where it was before the lock.
    if (locked) mouse_position_ = screen_centre();
}

Touch InputService::touch(int index) const {
    // An index without a touch logs a warning on each call, unlike the name and key reads, which
    // warn once per text. The caller gets a default Touch.
    if (const Touch* found = touches_.at(index)) return *found;
    world_.log().warning("Input: no touch " + std::to_string(index) + " (touch count is " +
                         std::to_string(touches_.count()) + ")");
    return Touch{};
}

// --- snapshot ---------------------------------------------------------------------------------

void InputService::on_frame_begin(World& world) {
    // Only the one-frame flags and sums are cleared. The held sets, direct_held and held_at carry
    // over, since a device reports a change once and not on every frame it lasts.
    keys_down_.reset();
    keys_up_.reset();
    mouse_down_.reset();
    mouse_up_.reset();
    for (ButtonState& button : buttons_)
        button.direct_down = button.direct_up = false;
    mouse_motion_ = Vector2::kZero;
    scroll_notches_ = 0.0f;
    touches_.begin_frame();

    // Swapping with the emptied due_ takes the queued changes and leaves pending_ empty for the
    // next frame. The timeline then appends to due_, so queued changes are applied before the
    // timeline's, and on a conflict such as two values for one axis the timeline's wins.
    due_.clear();
    due_.swap(pending_);
    timeline_.advance(world.unscaled_delta_time(), due_);
    for (const InputChange& change : due_)
        apply(change);

    touches_.end_frame();
    // The order matters from here. The stick drag reads the held_at values the changes just set,
    // then adds pointer motion and mouse flags. Buttons read those flags and axes read that
    // motion, so both updates must follow it.
    apply_stick_drag(world.unscaled_delta_time());
    update_buttons();
    update_axes(world.unscaled_delta_time());
}

void InputService::play(InputTimeline timeline) {
    // Assigning a new player drops the old timeline along with its clock, frame count and record
    // of changes already given.
    timeline_ = InputTimelinePlayer(std::move(timeline));
}

// Only presses, wheel turns, real motion and landing touches count as use, so letting go of a key
// does not switch the device. Named buttons and axes do not reveal their device, so their sender
// adds a kDeviceUsed change.
void InputService::note_device(const InputChange& change) {
    using Kind = InputChange::Kind;
    switch (change.kind) {
        case Kind::kKeyDown:
        case Kind::kMouseButtonDown:
        case Kind::kScroll:
            last_device_ = InputDevice::kKeyboard;
            return;
        case Kind::kMouseMove:
            // A move of (0, 0) is no sign that the player touched the mouse, so it leaves the last
            // device alone.
            if (change.point != Vector2::kZero) last_device_ = InputDevice::kKeyboard;
            return;
        case Kind::kTouchBegin:
            last_device_ = InputDevice::kTouch;
            return;
        case Kind::kDeviceUsed:
            // The code arrives as a plain int, so it is checked against the first and last
            // accepted devices before the cast to the enum.
            if (change.code >= static_cast<int>(InputDevice::kKeyboard) &&
                change.code <= static_cast<int>(InputDevice::kTouch))
                last_device_ = static_cast<InputDevice>(change.code);
            else
                world_.log().warning("Input: no device " + std::to_string(change.code));
            return;
        default:
            return;
    }
}

void InputService::apply(const InputChange& change) {
    using Kind = InputChange::Kind;
    note_device(change);
    switch (change.kind) {
        case Kind::kKeyDown:
        case Kind::kKeyUp:
            // set_key indexes the bitsets unchecked, so this is the guard for queued and timeline
            // codes. Reads have their own in key_in_range.
            if (change.code < 0 || change.code >= kKeyCodeCount) {
                world_.log().warning("Input: key code " + std::to_string(change.code) + " is outside 0.." +
                                     std::to_string(kKeyCodeCount - 1));
                return;
            }
            set_key(change.code, change.kind == Kind::kKeyDown);
            return;
        case Kind::kButtonDown:
        case Kind::kButtonUp:
            apply_button(change);
            return;
        case Kind::kAxisSet:
        case Kind::kAxisRelease:
            apply_axis(change);
            return;
        case Kind::kMouseMove:
        case Kind::kMousePosition:
        case Kind::kMouseButtonDown:
        case Kind::kMouseButtonUp:
        case Kind::kScroll:
            apply_mouse(change);
            return;
        case Kind::kTouchBegin:
        case Kind::kTouchMove:
        case Kind::kTouchEnd:
        case Kind::kTouchCancel:
            apply_touch(change);
            return;
        case Kind::kCursorLock:
            set_cursor_locked(change.flag);
            return;
        case Kind::kDeviceUsed:
            return;
    }
}

void InputService::apply_button(const InputChange& change) {
    const int index = button_index(change.name);
    if (index < 0) {
        world_.log().warning("Input: no button named \"" + change.name + "\"");
        return;
    }
    ButtonState& button = buttons_[static_cast<std::size_t>(index)];
    const bool down = change.kind == InputChange::Kind::kButtonDown;
    // A repeated press or release changes nothing and raises no flag. A press and a release in one
    // frame are both real changes, so direct_down and direct_up are both set while direct_held
    // ends false.
    if (button.direct_held == down) return;
    button.direct_held = down;
    (down ? button.direct_down : button.direct_up) = true;
}

void InputService::apply_axis(const InputChange& change) {
    const int index = axis_index(change.name);
    if (index < 0) {
        world_.log().warning("Input: no axis named \"" + change.name + "\"");
        return;
    }
    AxisState& axis = axes_[static_cast<std::size_t>(index)];
    if (change.kind == InputChange::Kind::kAxisRelease) {
        // With held_at empty the axis goes back to its binding, and a key axis eases on from the
        // value it was held at. Released at 0.8 with no keys down, gravity 3 and a frame of 0.1 s,
        // it reads 0.5.
        axis.held_at.reset();
    } else if (std::isfinite(change.value)) {
        axis.held_at = change.value;
    } else {
        world_.log().warning("Input: axis \"" + change.name + "\" set to a value that is not finite");
    }
}

void InputService::apply_mouse(const InputChange& change) {
    Log& log = world_.log();
    using Kind = InputChange::Kind;
    if (change.kind == Kind::kMouseMove || change.kind == Kind::kMousePosition) {
        // Motion is summed into mouse_motion_ and the position, so a single NaN would stay in the
        // position for later frames. It is turned away here.
        if (!finite(change.point)) {
            log.warning(change.kind == Kind::kMouseMove ? "Input: pointer motion is not finite"
                                                        : "Input: pointer position is not finite");
            return;
        }
        if (change.kind == Kind::kMousePosition) {
            // Placing the pointer adds no motion, so the pointer axes do not jump.
            mouse_position_ = change.point;
            return;
        }
        mouse_motion_ += change.point;
        // A locked pointer stays put, yet its motion is still summed above, so the mouse axes keep
        // working while the cursor is locked.
        if (!cursor_locked_) mouse_position_ += change.point;
    } else if (change.kind == Kind::kScroll) {
        if (!std::isfinite(change.value)) {
            log.warning("Input: wheel turn is not finite");
            return;
        }
        scroll_notches_ += change.value;
    } else {
        if (change.code < 0 || change.code >= kMouseButtonCount) {
            log.warning("Input: no mouse button " + std::to_string(change.code) +
                        " (buttons are 0, 1 and 2)");
            return;
        }
        set_mouse_button(change.code, change.kind == Kind::kMouseButtonDown);
    }
}

void InputService::apply_touch(const InputChange& change) {
    Log& log = world_.log();
    using Kind = InputChange::Kind;
    if (change.kind == Kind::kTouchEnd || change.kind == Kind::kTouchCancel) {
        // The flag tells whether the change carries a position. A missing or non-finite one is
        // passed as null, and the touch is still ended.
        const bool with_position = change.flag && finite(change.point);
        touches_.end(change.code, with_position ? &change.point : nullptr, change.kind == Kind::kTouchCancel,
                     log);
        return;
    }
    if (!finite(change.point)) {
        log.warning("Input: touch position of finger " + std::to_string(change.code) + " is not finite");
        return;
    }
    if (change.kind == Kind::kTouchBegin)
        touches_.begin(change.code, change.point, log);
    else
        touches_.move(change.code, change.point, log);
}

void InputService::set_key(int code, bool down) {
    const auto index = static_cast<std::size_t>(code);
    if (keys_held_[index] == down) return;
    keys_held_[index] = down;
    (down ? keys_down_ : keys_up_)[index] = true;
}

void InputService::set_mouse_button(int button, bool down) {
    const auto index = static_cast<std::size_t>(button);
    if (mouse_held_[index] == down) return;
    mouse_held_[index] = down;
    // While the stick drag holds this button, the device's press or release does not change what
    // scripts see as held, so no flag is raised. stick_drag_ still has last frame's value here. If
    // the stick is let go in the same frame, apply_stick_drag raises the release itself.
    if (!stick_holds(index)) (down ? mouse_down_ : mouse_up_)[index] = true;
}

// Runs once per frame after the changes are applied. It compares this frame's stick with the last
// one to raise the press and release flags of the drag's mouse button.
void InputService::apply_stick_drag(float dt) {
    const StickDrag& drag = settings_.stick_drag;
    auto held = [this](const std::string& name) {
        const AxisState* axis = find_axis(name);
        // Only a value set directly on the axis counts as a stick. It is clamped to -1..1, so a
        // larger setting cannot drag faster than full tilt.
        return axis && axis->held_at && std::isfinite(*axis->held_at)
                   ? std::clamp(*axis->held_at, -1.0f, 1.0f)
                   : 0.0f;
    };
    const Vector2 stick{held(drag.x_axis), held(drag.y_axis)};
    const bool was = stick_drag_;
    const bool valid = drag.mouse_button >= 0 && drag.mouse_button < kMouseButtonCount;
    stick_drag_ = valid && stick != Vector2::kZero;
    // Half tilt across at 500 pixels per second over 0.02 s adds 5 pixels, which a scale of 0.1
    // turns into 0.5 on the mouse axis. The position is left alone, and a zero or non-finite delta
    // adds nothing.
    if (stick_drag_ && std::isfinite(dt) && dt > 0.0f) mouse_motion_ += stick * (drag.pixels_per_second * dt);
    if (!valid || was == stick_drag_) return;
    const auto index = static_cast<std::size_t>(drag.mouse_button);
    // If the real button is already down, the stick starting or stopping does not alter the held
    // state, so no flag is raised.
    if (!mouse_held_[index]) (stick_drag_ ? mouse_down_ : mouse_up_)[index] = true;
}

void InputService::update_buttons() {
    // Returns a predicate that refers to the given bitset. Codes in a binding are range-checked
    // silently, so a bad one counts as not pressed.
    auto key_flag = [](const std::bitset<kKeyCodeCount>& bits) {
        return [&bits](KeyCode key) {
            const int code = static_cast<int>(key);
            return code >= 0 && code < kKeyCodeCount && bits[static_cast<std::size_t>(code)];
        };
    };
    auto mouse_flag = [](const std::bitset<kMouseButtonCount>& bits) {
        return [&bits](int button) {
            return button >= 0 && button < kMouseButtonCount && bits[static_cast<std::size_t>(button)];
        };
    };
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonBinding& binding = settings_.buttons[i];
        ButtonState& state = buttons_[i];
        state.held = state.direct_held || any_of(binding.keys, key_flag(keys_held_)) ||
                     any_of(binding.mouse_buttons, mouse_flag(mouse_held_));
        state.down = state.direct_down || any_of(binding.keys, key_flag(keys_down_)) ||
                     any_of(binding.mouse_buttons, mouse_flag(mouse_down_));
        // A release shows only once nothing in this expression's held state remains. Letting go of
        // left Ctrl while mouse button 0 is down keeps "Fire1" held and its up flag false.
        state.up = !state.held && (state.direct_up || any_of(binding.keys, key_flag(keys_up_)) ||
                                   any_of(binding.mouse_buttons, mouse_flag(mouse_up_)));
    }
}

void InputService::update_axes(float dt) {
    auto held = [this](KeyCode key) {
        const int code = static_cast<int>(key);
        return code >= 0 && code < kKeyCodeCount && keys_held_[static_cast<std::size_t>(code)];
    };
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const AxisBinding& binding = settings_.axes[i];
        AxisState& axis = axes_[i];
        // A directly set value overrides keys and pointer alike, with no easing, until it is
        // released.
        if (axis.held_at) {
            axis.value = axis.raw = *axis.held_at;
            continue;
        }
        switch (binding.source) {
            case AxisSource::kKeys: {
                // Opposite keys held together cancel to 0, and the axis then falls back by gravity
                // as if no key were down.
                const float target = (any_of(binding.positive, held) ? 1.0f : 0.0f) -
                                     (any_of(binding.negative, held) ? 1.0f : 0.0f);
                axis.raw = target;
                if (target != 0.0f) {
                    // The product is negative only when the value and the target lie on opposite
                    // sides of 0. From -0.6 with +1 held, snap drops the value to 0, and a 0.1 s
                    // frame at sensitivity 3 brings it to 0.3. Without snap it would reach only
                    // -0.3.
                    if (binding.snap && axis.value * target < 0.0f) axis.value = 0.0f;
                    axis.value = move_towards(axis.value, target, binding.sensitivity * dt);
                } else {
                    axis.value = move_towards(axis.value, 0.0f, binding.gravity * dt);
                }
                break;
            }
            case AxisSource::kMouseX:
                // Pointer and wheel axes are rebuilt from this frame's sum, so they drop to 0 in a
                // frame without motion.
                axis.value = axis.raw = mouse_motion_.x * binding.scale;
                break;
            case AxisSource::kMouseY:
                axis.value = axis.raw = mouse_motion_.y * binding.scale;
                break;
            case AxisSource::kMouseScroll:
                axis.value = axis.raw = scroll_notches_ * binding.scale;
                break;
        }
    }
}

// --- lookups ----------------------------------------------------------------------------------

int InputService::axis_index(std::string_view name) const {
    // A linear search by exact, case-sensitive name. If two bindings share a name, the first one
    // answers.
    for (std::size_t i = 0; i < settings_.axes.size(); ++i)
        if (settings_.axes[i].name == name) return static_cast<int>(i);
    return -1;
}

int InputService::button_index(std::string_view name) const {
    for (std::size_t i = 0; i < settings_.buttons.size(); ++i)
        if (settings_.buttons[i].name == name) return static_cast<int>(i);
    return -1;
}

const InputService::AxisState* InputService::find_axis(std::string_view name) const {
    const int index = axis_index(name);
    // The pointer leads into axes_, which keeps its size after construction, and null means no
    // such name.
    if (index >= 0) return &axes_[static_cast<std::size_t>(index)];
    warn_once("Input: no axis named \"" + std::string(name) + "\"");
    return nullptr;
}

const InputService::ButtonState* InputService::find_button(std::string_view name) const {
    const int index = button_index(name);
    if (index >= 0) return &buttons_[static_cast<std::size_t>(index)];
    warn_once("Input: no button named \"" + std::string(name) + "\"");
    return nullptr;
}

bool InputService::key_in_range(KeyCode key) const {
    const int code = static_cast<int>(key);
    if (code >= 0 && code < kKeyCodeCount) return true;
    warn_once("Input: key code " + std::to_string(code) + " is outside 0.." +
              std::to_string(kKeyCodeCount - 1));
    return false;
}

bool InputService::mouse_button_in_range(int button) const {
    if (button >= 0 && button < kMouseButtonCount) return true;
    warn_once("Input: no mouse button " + std::to_string(button) + " (buttons are 0, 1 and 2)");
    return false;
}

// The full text is the key, so each different name or code gets its own single warning. Scripts
// read input every frame and would otherwise flood the log. warned_ is mutable because the const
// reads end up here.
void InputService::warn_once(std::string text) const {
    if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
    world_.log().warning(text);
    // The text is moved only after the log call has used it.
    warned_.push_back(std::move(text));
}

}  // namespace hw

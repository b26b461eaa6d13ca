#pragma once
// One change of the input devices (a key going down, the pointer moving, a finger landing), as
// queued by tests or read from a timeline and applied at the next frame's snapshot.

#include <string>
#include <string_view>

#include "platform/input.h"
#include "platform/math/vector2.h"

namespace hw {

/// A device change. `code` is the key code, mouse button or finger; `name` the button or axis;
/// `point` the pointer motion or position, or the touch position; `value` the axis value or
/// wheel notches; `flag` the lock state, or for a touch end whether `point` is given.
struct InputChange {
    enum class Kind {
        kKeyDown,
        kKeyUp,
        kButtonDown,
        kButtonUp,
        kAxisSet,
        kAxisRelease,
        kMouseMove,
        kMousePosition,
        kMouseButtonDown,
        kMouseButtonUp,
        kScroll,
        kTouchBegin,
        kTouchMove,
        kTouchEnd,
        kTouchCancel,
        kCursorLock,
        kDeviceUsed,
    };

    Kind kind = Kind::kKeyDown;
    int code = 0;
    std::string name;
    Vector2 point;
    float value = 0.0f;
    bool flag = false;

    /// A key goes down.
    static InputChange key_down(KeyCode key) {
        return {Kind::kKeyDown, static_cast<int>(key), {}, {}, 0, false};
    }
    /// A key is let go.
    static InputChange key_up(KeyCode key) { return {Kind::kKeyUp, static_cast<int>(key), {}, {}, 0, false}; }
    /// A named button goes down by itself (not through its keys).
    static InputChange button_down(std::string_view button) {
        return {Kind::kButtonDown, 0, std::string(button), {}, 0, false};
    }
    /// A named button pressed by button_down is let go.
    static InputChange button_up(std::string_view button) {
        return {Kind::kButtonUp, 0, std::string(button), {}, 0, false};
    }
    /// An axis is held at `value` (its keys or pointer ignored) until released.
    static InputChange axis_set(std::string_view axis, float value) {
        return {Kind::kAxisSet, 0, std::string(axis), {}, value, false};
    }
    /// An axis returns to its keys or pointer, starting from its current value.
    static InputChange axis_release(std::string_view axis) {
        return {Kind::kAxisRelease, 0, std::string(axis), {}, 0, false};
    }
    /// The pointer moves by `delta` pixels (feeds "Mouse X" / "Mouse Y").
    static InputChange mouse_move(Vector2 delta) { return {Kind::kMouseMove, 0, {}, delta, 0, false}; }
    /// The pointer is placed at `position` pixels without motion.
    static InputChange mouse_position(Vector2 position) {
        return {Kind::kMousePosition, 0, {}, position, 0, false};
    }
    /// A mouse button goes down.
    static InputChange mouse_button_down(int button) {
        return {Kind::kMouseButtonDown, button, {}, {}, 0, false};
    }
    /// A mouse button is let go.
    static InputChange mouse_button_up(int button) {
        return {Kind::kMouseButtonUp, button, {}, {}, 0, false};
    }
    /// The wheel turns by `notches` (positive away from the player).
    static InputChange scroll(float notches) { return {Kind::kScroll, 0, {}, {}, notches, false}; }
    /// A finger lands at `position`.
    static InputChange touch_begin(int finger, Vector2 position) {
        return {Kind::kTouchBegin, finger, {}, position, 0, false};
    }
    /// A finger moves to `position`.
    static InputChange touch_move(int finger, Vector2 position) {
        return {Kind::kTouchMove, finger, {}, position, 0, false};
    }
    /// A finger is lifted where it is.
    static InputChange touch_end(int finger) { return {Kind::kTouchEnd, finger, {}, {}, 0, false}; }
    /// A finger is lifted at `position`.
    static InputChange touch_end(int finger, Vector2 position) {
        return {Kind::kTouchEnd, finger, {}, position, 0, true};
    }
    /// The system takes a touch away.
    static InputChange touch_cancel(int finger) { return {Kind::kTouchCancel, finger, {}, {}, 0, false}; }
    /// The pointer lock is set from outside the game (the player or the system).
    static InputChange cursor_lock(bool locked) { return {Kind::kCursorLock, 0, {}, {}, 0, locked}; }
    /// The player used a device whose changes do not tell it themselves (a gamepad's axes, the
    /// on-screen controls' fingers): `code` is the InputDevice.
    static InputChange device_used(InputDevice device) {
        return {Kind::kDeviceUsed, static_cast<int>(device), {}, {}, 0, false};
    }
};

}  // namespace hw

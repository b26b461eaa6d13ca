#pragma once
// The bindings behind the named axes and buttons, and the scales of the pointer axes.

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math/vector2.h"

namespace hw {

/// What drives a named axis.
enum class AxisSource {
    kKeys,         ///< eases toward +1 / -1 while positive / negative keys are held, back to 0 after
    kMouseX,       ///< horizontal pointer motion of the frame, pixels times `scale`
    kMouseY,       ///< vertical pointer motion of the frame (up positive), pixels times `scale`
    kMouseScroll,  ///< wheel notches of the frame (away from the player positive) times `scale`
};

/// One named axis. Key axes move toward their target by `sensitivity` units per second of real
/// time and fall back to 0 by `gravity` units per second; with `snap` a key of the opposite
/// direction first drops the value to 0.
struct AxisBinding {
    std::string name;
    AxisSource source = AxisSource::kKeys;
    std::vector<KeyCode> negative;  ///< keys pushing toward -1 (key axes)
    std::vector<KeyCode> positive;  ///< keys pushing toward +1 (key axes)
    float sensitivity = 3.0f;       ///< units per second toward the target (key axes)
    float gravity = 3.0f;           ///< units per second back to 0 (key axes)
    bool snap = true;               ///< reversing direction starts from 0 (key axes)
    float scale = 0.1f;             ///< axis units per pixel or notch (pointer axes)
};

/// One named button: held while any of its keys or mouse buttons is held.
struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<int> mouse_buttons;
};

/// A held stick that drags like the mouse: while either of its two axes is held away from 0 (a
/// gamepad's right stick), the pointer axes move by the stick times `pixels_per_second` per second
/// of real time and `mouse_button` reads as held, so an orbit camera turns as under a mouse drag.
/// The pointer's position stays where it is.
struct StickDrag {
    std::string x_axis = "Look X";     ///< across, right positive
    std::string y_axis = "Look Y";     ///< up and down, up positive
    int mouse_button = 1;              ///< the button the drag holds (1: the right one, turning for good)
    float pixels_per_second = 500.0f;  ///< pointer motion at full tilt
};

/// Everything the input service is configured with.
struct InputSettings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;
    StickDrag stick_drag;
    /// Screen size in pixels: the pointer starts at its centre and is held there while locked.
    Vector2 screen_size{1280.0f, 720.0f};

    /// The game's bindings: "Horizontal" (A/D, left/right arrows), "Vertical" (S/W, down/up
    /// arrows), "Mouse X", "Mouse Y" and "Mouse ScrollWheel" (0.1 per pixel or notch), "Look X" and
    /// "Look Y" (a gamepad's right stick, dragging as the right mouse button does), and the
    /// buttons "Jump" (Space), "Fire1" (left Ctrl, mouse 0), "Fire2" (left Alt, mouse 1),
    /// "Fire3" (left Shift, mouse 2), "Submit" (Return), "Cancel" (Escape).
    static InputSettings defaults();
};

}  // namespace hw

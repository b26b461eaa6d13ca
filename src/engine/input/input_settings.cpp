// The game's default input bindings.

#include "engine/input/input_settings.h"

namespace hw {

// Builds the bindings from scratch on each call, so a caller can change its copy freely. Fields
// not set here keep the defaults of AxisBinding and StickDrag.
InputSettings InputSettings::defaults() {
    InputSettings settings;
    AxisBinding horizontal;
    horizontal.name = "Horizontal";
    horizontal.negative = {KeyCode::kA, KeyCode::kLeftArrow};
    horizontal.positive = {KeyCode::kD, KeyCode::kRightArrow};
    AxisBinding vertical;
    vertical.name = "Vertical";
    vertical.negative = {KeyCode::kS, KeyCode::kDownArrow};
    vertical.positive = {KeyCode::kW, KeyCode::kUpArrow};
    AxisBinding mouse_x;
    mouse_x.name = "Mouse X";
    mouse_x.source = AxisSource::kMouseX;
    AxisBinding mouse_y;
    mouse_y.name = "Mouse Y";
    mouse_y.source = AxisSource::kMouseY;
    AxisBinding wheel;
    wheel.name = "Mouse ScrollWheel";
    wheel.source = AxisSource::kMouseScroll;
    AxisBinding look_x;  // a gamepad's right stick across and up; no keys
    // With no source or keys set, this is a key axis that rests at 0 until a value is set on it.
    // The name must match StickDrag's x_axis, or the stick would not drag.
    look_x.name = "Look X";
    AxisBinding look_y;
    look_y.name = "Look Y";
    settings.axes = {horizontal, vertical, mouse_x, mouse_y, wheel, look_x, look_y};
    // Each row gives name, keys, then mouse buttons, and empty braces mean no mouse button.
    settings.buttons = {
        {"Jump", {KeyCode::kSpace}, {}},     {"Fire1", {KeyCode::kLeftControl}, {0}},
        {"Fire2", {KeyCode::kLeftAlt}, {1}}, {"Fire3", {KeyCode::kLeftShift}, {2}},
        {"Submit", {KeyCode::kReturn}, {}},  {"Cancel", {KeyCode::kEscape}, {}},
        {"Reset", {KeyCode::kR}, {}},
    };
    return settings;
}

}  // namespace hw

#pragma once
// The screen the interface is laid out on: its size, its safe area and how big a CSS pixel is.

#include "platform/math/vector2.h"

namespace hw {

class World;

/// Pixels at each edge of the screen that a notch, rounded corners or a system bar may cover.
struct ScreenInsets {
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
};

/// The screen of one world, as the window, the page or a layout check sets it.
struct UiScreen {
    Vector2 size{1280.0f, 720.0f};       ///< pixels, origin bottom-left
    ScreenInsets safe;                   ///< pixels kept clear of interface (children of scaled canvases)
    Vector2 reference{1280.0f, 720.0f};  ///< what a canvas without a CanvasScaler is laid out on, fitted
    float css_scale = 1.0f;              ///< device pixels per CSS pixel (2.625 on many phones)
};

/// The world's current screen: its UiService's, else the input settings' screen size (1280 x 720
/// by default).
UiScreen screen_of(const World& world);

}  // namespace hw

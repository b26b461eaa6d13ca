#pragma once
// Window pixels to the game's screen pixels and back. The game lays its interface out on a
// reference screen (the input settings' screen size, 1280 x 720 by default) with the origin at the
// bottom-left corner; the window has its origin at the top-left. The reference screen is scaled
// uniformly to fit the window and centred in it, so the interface keeps its proportions.

#include <algorithm>
#include <cmath>

#include "platform/math/vector2.h"

namespace hw::view {

/// How one window size maps onto the reference screen. A plain value: make one per frame or per
/// event with the current window size; both sizes below 1 pixel are taken as 1.
struct ScreenMapping {
    Vector2 window_size{1280.0f, 720.0f};     ///< window pixels, origin top-left
    Vector2 reference_size{1280.0f, 720.0f};  ///< game screen pixels, origin bottom-left

    /// Window pixels per reference pixel (the same along both axes).
    float scale() const {
        const Vector2 w = safe(window_size), r = safe(reference_size);
        return std::min(w.x / r.x, w.y / r.y);
    }
    /// Where the reference screen's bottom-left corner lies, in window pixels from the window's
    /// bottom-left corner (the margin left and below when the aspects differ).
    Vector2 offset() const {
        const Vector2 w = safe(window_size), r = safe(reference_size);
        const float s = scale();
        return {(w.x - r.x * s) * 0.5f, (w.y - r.y * s) * 0.5f};
    }
    /// The game screen point (pixels, origin bottom-left) under window point `window_pixel`
    /// (pixels, origin top-left). Points in the margins map outside 0..reference_size.
    Vector2 window_to_screen(Vector2 window_pixel) const {
        const Vector2 w = safe(window_size);
        const float s = scale();
        const Vector2 o = offset();
        return {(window_pixel.x - o.x) / s, (w.y - window_pixel.y - o.y) / s};
    }
    /// The window point (pixels, origin top-left) where game screen point `screen_pixel` is drawn.
    Vector2 screen_to_window(Vector2 screen_pixel) const {
        const Vector2 w = safe(window_size);
        const float s = scale();
        const Vector2 o = offset();
        return {screen_pixel.x * s + o.x, w.y - (screen_pixel.y * s + o.y)};
    }
    /// The window point from the window's bottom-left corner (as OpenGL counts pixels) where
    /// game screen point `screen_pixel` is drawn.
    Vector2 screen_to_framebuffer(Vector2 screen_pixel) const {
        const float s = scale();
        const Vector2 o = offset();
        return {screen_pixel.x * s + o.x, screen_pixel.y * s + o.y};
    }

private:
    static Vector2 safe(Vector2 size) {
        return {std::isfinite(size.x) && size.x >= 1.0f ? size.x : 1.0f,
                std::isfinite(size.y) && size.y >= 1.0f ? size.y : 1.0f};
    }
};

}  // namespace hw::view

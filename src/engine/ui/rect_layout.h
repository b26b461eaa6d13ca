#pragma once
// Laying out interface rectangles: anchors, pivots and canvas scalers to screen pixels.

#include "engine/ui/ui_screen.h"
#include "platform/ui/rect_transform.h"

namespace hw {

class GameObject;

/// Where one interface object lies, in the canvas units of its canvas and on the screen.
struct LaidOutRect {
    ScreenRect units;          ///< the rectangle in canvas units (origin at the canvas's corner)
    Vector2 pivot_point;       ///< the pivot in canvas units
    float scale = 1.0f;        ///< screen pixels per canvas unit
    Vector2 origin;            ///< where the canvas's (0, 0) lies on the screen, pixels
    bool scaled_root = false;  ///< the object is a canvas root with a CanvasScaler

    /// The rectangle in screen pixels.
    ScreenRect pixels() const {
        return ScreenRect{origin.x + units.x * scale, origin.y + units.y * scale, units.width * scale,
                          units.height * scale};
    }
};

/// Lays out `rect` (and its ancestors) on `screen`. A canvas root with a CanvasScaler covers the
/// screen; a root without one is laid out on the screen's reference size, scaled uniformly to fit
/// and centred, as it always was.
LaidOutRect lay_out(const RectTransform& rect, const UiScreen& screen);

/// True when `object` is a full-screen panel's backdrop: it has a parent, is stretched over the
/// whole of it (anchors (0, 0) and (1, 1), size 0 x 0 or more) and shows a visible Image. What is
/// drawn under a shown backdrop takes no clicks, and the touch pedals hide while one shows.
bool is_full_screen_backdrop(const GameObject& object);

/// The screen's safe area inside `canvas` (a scaled root's rectangle), canvas units.
ScreenRect safe_area_of(const LaidOutRect& canvas, const UiScreen& screen);

}  // namespace hw

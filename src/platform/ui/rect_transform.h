#pragma once
// The rectangle an interface object covers on the screen.

#include <memory>

#include "platform/component.h"
#include "platform/math/vector2.h"

namespace hw {

/// An axis-aligned rectangle on the screen, in pixels from the bottom-left corner.
struct ScreenRect {
    float x = 0.0f;       ///< left edge
    float y = 0.0f;       ///< bottom edge
    float width = 0.0f;   ///< pixels, >= 0
    float height = 0.0f;  ///< pixels, >= 0

    /// True when `point` lies inside: left and bottom edges included, right and top excluded, so
    /// an empty rectangle contains nothing and two rectangles side by side never share a point.
    constexpr bool contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

/// Size, pivot and anchors of an interface object.
///
/// Without anchors (the default) the object's pivot stands at its parent's pivot plus its local
/// position, in canvas units: moving the object moves the rectangle. With anchors, `anchor_min`
/// and `anchor_max` mark points of the parent's rectangle (0..1 of its width and height); on an
/// axis where they meet, the pivot stands at that point plus the local position and `size` is the
/// width (or height); on an axis where they differ the rectangle stretches between them, `size`
/// is added to that span (0 fills it, -40 leaves 20 each side) and the local position shifts it.
/// A screen-space canvas root with a CanvasScaler covers the whole screen; its children are laid
/// out inside the screen's safe area unless they turn `safe_area` off (backdrops, dimming).
/// Scale and rotation are ignored for layout and hit tests.
class RectTransform final : public Component {
public:
    RectTransform() = default;

    /// Width and height in canvas units (100 x 100 by default); on a stretched axis, what is
    /// added to the span between the anchors.
    Vector2 size() const { return size_; }
    /// Sets width and height; a non-finite value, or a negative one on an axis that does not
    /// stretch, is refused with a warning.
    void set_size(Vector2 size);
    /// The point the rectangle is placed and sized by: (0, 0) bottom-left, (1, 1) top-right.
    Vector2 pivot() const { return pivot_; }
    /// Moves the pivot, each coordinate clamped to 0..1; non-finite is refused with a warning.
    void set_pivot(Vector2 pivot);
    /// True when the object is anchored to its parent's rectangle (set_anchors was called).
    bool has_anchors() const { return anchored_; }
    /// The lower-left anchor, 0..1 of the parent's rectangle ((0, 0) while not anchored).
    Vector2 anchor_min() const { return anchor_min_; }
    /// The upper-right anchor, 0..1 of the parent's rectangle ((0, 0) while not anchored).
    Vector2 anchor_max() const { return anchor_max_; }
    /// Anchors the object to its parent's rectangle. Each coordinate must lie in 0..1 and `max`
    /// must not lie below `min`; anything else is refused with a warning and nothing changes.
    void set_anchors(Vector2 min, Vector2 max);
    /// Drops the anchors: the object is placed by its parent's pivot again.
    void clear_anchors() { anchored_ = false, anchor_min_ = anchor_max_ = Vector2{}; }
    /// True (the default) when, as a child of a scaled canvas root, the object is laid out inside
    /// the screen's safe area; false lets it reach the screen's edges.
    bool safe_area() const { return safe_area_; }
    /// Sets safe_area().
    void set_safe_area(bool inside) { safe_area_ = inside; }
    /// The pivot's position relative to its anchors (or its parent's pivot), canvas units (x
    /// and y of the local position).
    Vector2 anchored_position() const;
    /// Places the pivot relative to its anchors (or its parent's pivot), canvas units (keeps the
    /// local z).
    void set_anchored_position(Vector2 position);
    /// The pivot's position on the screen, pixels.
    Vector2 screen_position() const;
    /// The rectangle covered on the screen, pixels, laid out for the world's current screen.
    ScreenRect screen_rect() const;
    /// Screen pixels per canvas unit of the canvas this object lies on (1 on an unscaled canvas
    /// that fits the screen exactly).
    float canvas_scale() const;
    /// True when the screen point (pixels) lies inside screen_rect(); used for click hit tests.
    bool contains(Vector2 screen_point) const { return screen_rect().contains(screen_point); }

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

private:
    Vector2 size_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchor_min_{};
    Vector2 anchor_max_{};
    bool anchored_ = false;
    bool safe_area_ = true;
};

}  // namespace hw

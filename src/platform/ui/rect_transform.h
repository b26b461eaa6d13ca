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

/// Size and pivot of an interface object. The object's own placement is its pivot's position:
/// on the screen-space canvas x and y of the world position are screen pixels, so moving the
/// object moves the rectangle. Scale and rotation are ignored for hit tests.
class RectTransform final : public Component {
public:
    RectTransform() = default;

    /// Width and height in pixels (100 x 100 by default).
    Vector2 size() const { return size_; }
    /// Sets width and height; a negative or non-finite value is refused with a warning.
    void set_size(Vector2 size);
    /// The point the rectangle is placed and sized by: (0, 0) bottom-left, (1, 1) top-right.
    Vector2 pivot() const { return pivot_; }
    /// Moves the pivot, each coordinate clamped to 0..1; non-finite is refused with a warning.
    void set_pivot(Vector2 pivot);
    /// The pivot's position relative to the parent, pixels (x and y of the local position).
    Vector2 anchored_position() const;
    /// Places the pivot relative to the parent, pixels (keeps the local z).
    void set_anchored_position(Vector2 position);
    /// The pivot's position on the screen, pixels (x and y of the world position).
    Vector2 screen_position() const;
    /// The rectangle covered on the screen.
    ScreenRect screen_rect() const;
    /// True when the screen point (pixels) lies inside screen_rect(); used for click hit tests.
    bool contains(Vector2 screen_point) const { return screen_rect().contains(screen_point); }

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

private:
    Vector2 size_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace hw

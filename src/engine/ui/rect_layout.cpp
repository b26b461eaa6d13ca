// Anchors, pivots and canvas scalers to screen pixels.

#include "engine/ui/rect_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_service.h"
#include "engine/ui/ui_service.h"
#include "platform/game_object.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"

namespace hw {

namespace {

// Finds where an interface rectangle lies on the screen. lay_out climbs through the parents until
// one has no RectTransform above it, fixes the scale and pixel origin there, and on the way back
// places each rectangle in units inside the one above. Pixels come only at the end, from those
// units with the shared scale and origin. screen_of supplies the screen to lay out for, and
// safe_area_of narrows a canvas for children that ask for it.
float at_least_one(float side) {
    return std::isfinite(side) && side >= 1.0f ? side : 1.0f;
}

/// Lays one axis of an anchored rectangle out in `lo`..`lo + span` of its parent.
void anchor_axis(float lo, float span, float anchor_min, float anchor_max, float pivot, float size,
                 float offset, float& start, float& length, float& pivot_at) {
    // With both anchors at 1 in a span of 800, size 100, pivot 1 and offset -20, the pivot lands
    // on 780, the length is 100 and the start is 680.
    const float from = lo + span * anchor_min;
    const float to = lo + span * anchor_max;
    // An inset larger than the span gives length 0, not a negative one.
    length = std::max(0.0f, (to - from) + size);
    pivot_at = from + (to - from) * pivot + offset;
    start = pivot_at - pivot * length;
}

}  // namespace

UiScreen screen_of(const World& world) {
    if (const UiService* ui = world.service<UiService>()) return ui->screen();
    UiScreen screen;
    // The cast gives null both without an input service and with one of another class; the screen
    // then keeps its defaults. Only the size is taken from input, not the safe insets or the
    // reference.
    if (const auto* input = dynamic_cast<const InputService*>(world.service<Input>()))
        screen.size = input->settings().screen_size;
    return screen;
}

bool is_full_screen_backdrop(const GameObject& object) {
    if (object.parent() == nullptr) return false;
    const auto* rect = object.get_component<RectTransform>();
    // A negative size would leave a strip of the parent uncovered, so it does not count as full
    // screen.
    if (!rect || !rect->has_anchors() || rect->anchor_min() != Vector2{0.0f, 0.0f} ||
        rect->anchor_max() != Vector2{1.0f, 1.0f} || rect->size().x < 0.0f || rect->size().y < 0.0f)
        return false;
    const auto* image = object.get_component<Image>();
    return image != nullptr && image->color().a > 0.0f;
}

ScreenRect safe_area_of(const LaidOutRect& canvas, const UiScreen& screen) {
    // The insets are in pixels and the canvas in units, hence the division: 90 pixels at scale 1.5
    // take 60 units.
    const float s = canvas.scale > 0.0f ? canvas.scale : 1.0f;
    const float left = std::max(0.0f, screen.safe.left) / s, right = std::max(0.0f, screen.safe.right) / s;
    const float bottom = std::max(0.0f, screen.safe.bottom) / s, top = std::max(0.0f, screen.safe.top) / s;
    ScreenRect area = canvas.units;
    area.x += left;
    area.y += bottom;
    // Insets wider than the canvas leave an empty area instead of a negative width.
    area.width = std::max(0.0f, area.width - left - right);
    area.height = std::max(0.0f, area.height - bottom - top);
    return area;
}

LaidOutRect lay_out(const RectTransform& rect, const UiScreen& screen) {
    const GameObject& object = rect.game_object();
    const GameObject* parent = object.parent();
    const RectTransform* parent_rect = parent ? parent->get_component<RectTransform>() : nullptr;
    const Vector2 size = rect.size(), pivot = rect.pivot();
    LaidOutRect out;
    if (parent_rect == nullptr) {
        const Vector2 screen_size{at_least_one(screen.size.x), at_least_one(screen.size.y)};
        // A scaled canvas fills the screen whatever its own size and position: 1920 x 1080 pixels
        // at scale 1.5 give 1280 x 720 units.
        if (const CanvasScaler* scaler = object.get_component<CanvasScaler>()) {
            out.scale = scaler->scale_for(screen_size);
            out.scaled_root = true;
            out.units = ScreenRect{0.0f, 0.0f, screen_size.x / out.scale, screen_size.y / out.scale};
            out.pivot_point = Vector2{out.units.width * pivot.x, out.units.height * pivot.y};
            return out;
        }
        const Vector2 reference{at_least_one(screen.reference.x), at_least_one(screen.reference.y)};
        // The smaller ratio fits the whole reference on the screen, and the rest is split evenly.
        // A 2400 x 1080 screen with a 1920 x 1080 reference gives scale 1 and an origin 240 pixels
        // from the left.
        out.scale = std::min(screen_size.x / reference.x, screen_size.y / reference.y);
        out.origin = Vector2{(screen_size.x - reference.x * out.scale) * 0.5f,
                             (screen_size.y - reference.y * out.scale) * 0.5f};
        const Vector3 at = object.position();
        out.pivot_point = Vector2{at.x, at.y};
        out.units = ScreenRect{at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
        return out;
    }
    const LaidOutRect above = lay_out(*parent_rect, screen);
    out.scale = above.scale;
    out.origin = above.origin;
    // Only direct children of a scaled canvas can ask for the safe area; deeper rectangles get it
    // through their parent's units.
    const ScreenRect area = above.scaled_root && rect.safe_area() ? safe_area_of(above, screen) : above.units;
    if (rect.has_anchors()) {
        const Vector2 amin = rect.anchor_min(), amax = rect.anchor_max(), offset = rect.anchored_position();
        anchor_axis(area.x, area.width, amin.x, amax.x, pivot.x, size.x, offset.x, out.units.x,
                    out.units.width, out.pivot_point.x);
        anchor_axis(area.y, area.height, amin.y, amax.y, pivot.y, size.y, offset.y, out.units.y,
                    out.units.height, out.pivot_point.y);
        return out;
    }
    Vector2 base = above.pivot_point;
    if (above.scaled_root) {
        const Vector2 root_pivot = parent_rect->pivot();
        // The canvas's own pivot point ignores the safe area, so it is worked out again within
        // `area`. For a canvas 800 wide with a left inset of 40 and pivot 0.5, the base moves from
        // 400 to 420.
        base = Vector2{area.x + area.width * root_pivot.x, area.y + area.height * root_pivot.y};
    }
    const Vector3 offset = object.position() - parent->position();
    out.pivot_point = Vector2{base.x + offset.x, base.y + offset.y};
    // A negative size has a meaning only between separate anchors, so here it counts as 0.
    const Vector2 extent{std::max(0.0f, size.x), std::max(0.0f, size.y)};
    out.units = ScreenRect{out.pivot_point.x - pivot.x * extent.x, out.pivot_point.y - pivot.y * extent.y,
                           extent.x, extent.y};
    return out;
}

}  // namespace hw

// The interface's plain widgets: labels, images, pictures and their rectangles.

#include <cmath>

#include "engine/ui/component_warning.h"
#include "engine/ui/rect_layout.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hw {

// Holds the checked setters, the copying and the screen queries of the plain widgets. A setter
// that refuses a value logs a warning and keeps the old one; some ranges are clamped silently
// instead. The screen queries keep no result: each call runs lay_out with the world's present
// screen, so they follow a resize or a moved parent at once. Each clone builds a fresh component
// and copies the fields directly, past the setters, so a field added to a class must be added to
// its clone too.
void Text::set_font_size(int points) {
    if (points < 1) {
        warn_component(*this, "text", "font size " + std::to_string(points) + " refused: it must be >= 1");
        return;
    }
    font_size_ = points;
}

std::unique_ptr<Component> Text::clone(const CloneContext&) const {
    auto copy = std::make_unique<Text>(text_);
    copy_graphic_to(*copy);
    copy->font_size_ = font_size_;
    return copy;
}

void Image::set_fill_amount(float amount) {
    // NaN fails every comparison, so clamping cannot be relied on to bring it into range. Other
    // values are clamped: 1.5 becomes 1.
    if (std::isnan(amount)) {
        warn_component(*this, "image", "fill amount NaN refused");
        return;
    }
    fill_amount_ = clamp01(amount);
}

std::unique_ptr<Component> Image::clone(const CloneContext&) const {
    auto copy = std::make_unique<Image>(sprite_);
    copy_graphic_to(*copy);
    copy->fill_amount_ = fill_amount_;
    return copy;
}

std::unique_ptr<Component> RawImage::clone(const CloneContext&) const {
    auto copy = std::make_unique<RawImage>();
    copy_graphic_to(*copy);
    copy->texture_ = texture_;
    return copy;
}

// On an axis whose two anchors differ, the size is added to the span between them, so a negative
// value is an inset: -40 across a parent 800 wide gives 760. Anchors must therefore be set before
// a negative size, or it is refused.
void RectTransform::set_size(Vector2 size) {
    const bool stretches_x = anchored_ && anchor_min_.x != anchor_max_.x;
    const bool stretches_y = anchored_ && anchor_min_.y != anchor_max_.y;
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || (size.x < 0.0f && !stretches_x) ||
        (size.y < 0.0f && !stretches_y)) {
        warn_component(*this, "rect transform",
                       "size (" + std::to_string(size.x) + ", " + std::to_string(size.y) +
                           ") refused: width and height must be finite numbers >= 0");
        return;
    }
    size_ = size;
}

void RectTransform::set_pivot(Vector2 pivot) {
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
        warn_component(*this, "rect transform", "non-finite pivot refused");
        return;
    }
    pivot_ = Vector2{clamp01(pivot.x), clamp01(pivot.y)};
}

// Equal anchors are allowed and pin the rectangle to a point. Everything is checked before
// anything is stored, so the pair never changes by halves.
void RectTransform::set_anchors(Vector2 min, Vector2 max) {
    const auto unit = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; };
    if (!unit(min.x) || !unit(min.y) || !unit(max.x) || !unit(max.y) || max.x < min.x || max.y < min.y) {
        warn_component(
            *this, "rect transform",
            "anchors refused: each coordinate must lie in 0..1 and the upper-right one must not lie "
            "below or left of the lower-left one");
        return;
    }
    anchor_min_ = min;
    anchor_max_ = max;
    // Switches lay_out from placing by object position to placing by anchors.
    anchored_ = true;
}

// The offset has no field of its own; it is the object's local x and y, so moving the object moves
// the rectangle.
Vector2 RectTransform::anchored_position() const {
    Vector3 local = game_object().local_position();
    return Vector2{local.x, local.y};
}

void RectTransform::set_anchored_position(Vector2 position) {
    GameObject& object = game_object();
    // Keeps z, which the interface position does not cover.
    object.set_local_position(Vector3{position.x, position.y, object.local_position().z});
}

Vector2 RectTransform::screen_position() const {
    const LaidOutRect laid = lay_out(*this, screen_of(world()));
    // Layout units become pixels by scaling first and then adding the origin: pivot 50 at scale 2
    // with origin 100 lands on 200.
    return Vector2{laid.origin.x + laid.pivot_point.x * laid.scale,
                   laid.origin.y + laid.pivot_point.y * laid.scale};
}

ScreenRect RectTransform::screen_rect() const {
    return lay_out(*this, screen_of(world())).pixels();
}

float RectTransform::canvas_scale() const {
    return lay_out(*this, screen_of(world())).scale;
}

std::unique_ptr<Component> RectTransform::clone(const CloneContext&) const {
    auto copy = std::make_unique<RectTransform>();
    copy->size_ = size_;
    copy->pivot_ = pivot_;
    copy->anchor_min_ = anchor_min_;
    copy->anchor_max_ = anchor_max_;
    // Without this flag the copy would hold the anchors but be laid out as if it had none.
    copy->anchored_ = anchored_;
    copy->safe_area_ = safe_area_;
    return copy;
}

void CanvasScaler::set_reference_resolution(Vector2 size) {
    // Sides of at least 1 keep the divisions and logarithms in scale_for defined.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 1.0f || size.y < 1.0f) {
        warn_component(*this, "canvas scaler", "reference resolution refused: each side must be at least 1");
        return;
    }
    reference_ = size;
}

void CanvasScaler::set_match(float match) {
    if (std::isnan(match)) {
        warn_component(*this, "canvas scaler", "match NaN refused");
        return;
    }
    match_ = clamp01(match);
}

// Blends the two ratios by their logarithms, so doubling and halving cancel out. With a 1000 x
// 1000 reference, a 2000 x 500 screen and match 0.5 the scale is 1, where a plain average would
// give 1.25. Match 0 follows the width alone, 1 the height alone.
float CanvasScaler::scale_for(Vector2 screen) const {
    // A side that is not finite or is below 1 counts as 1, which keeps the logarithm finite.
    const float w = std::isfinite(screen.x) && screen.x >= 1.0f ? screen.x : 1.0f;
    const float h = std::isfinite(screen.y) && screen.y >= 1.0f ? screen.y : 1.0f;
    const float by_width = std::log(w / reference_.x), by_height = std::log(h / reference_.y);
    return std::exp(by_width + (by_height - by_width) * match_);
}

std::unique_ptr<Component> CanvasScaler::clone(const CloneContext&) const {
    auto copy = std::make_unique<CanvasScaler>();
    copy->reference_ = reference_;
    copy->match_ = match_;
    copy->landscape_ = landscape_;
    return copy;
}

}  // namespace hw

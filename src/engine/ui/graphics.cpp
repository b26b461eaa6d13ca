// The interface's plain widgets: labels, images, pictures and their rectangles.

#include <cmath>

#include "engine/ui/component_warning.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hw {

// Guards the settings of the interface's widgets and copies them for cloning. Setters turn down
// bad input with a logged warning and keep the old value, while fractions outside 0..1 are clamped
// silently. A RectTransform holds only size and pivot; its position is read from and written to
// the game object, so the rectangle follows the object.
void Text::set_font_size(int points) {
    if (points < 1) {
        warn_component(*this, "text", "font size " + std::to_string(points) + " refused: it must be >= 1");
        return;
    }
    font_size_ = points;
}

std::unique_ptr<Component> Text::clone(const CloneContext&) const {
    // The fields are assigned directly, not through setters: their values were already checked
    // when the source took them.
    auto copy = std::make_unique<Text>(text_);
    copy_graphic_to(*copy);
    copy->font_size_ = font_size_;
    return copy;
}

void Image::set_fill_amount(float amount) {
    if (std::isnan(amount)) {
        warn_component(*this, "image", "fill amount NaN refused");
        return;
    }
    // Infinities pass the NaN test and end at 0 or 1 here.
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

void RectTransform::set_size(Vector2 size) {
    // One bad component refuses the whole size, so width and height change together or not at all.
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.0f || size.y < 0.0f) {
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
    // Finite values are pulled into range: (1.5, -0.2) becomes (1, 0).
    pivot_ = Vector2{clamp01(pivot.x), clamp01(pivot.y)};
}

Vector2 RectTransform::anchored_position() const {
    Vector3 local = game_object().local_position();
    return Vector2{local.x, local.y};
}

void RectTransform::set_anchored_position(Vector2 position) {
    GameObject& object = game_object();
    // The depth is read back and kept, since a 2D position says nothing about z.
    object.set_local_position(Vector3{position.x, position.y, object.local_position().z});
}

Vector2 RectTransform::screen_position() const {
    Vector3 world = game_object().position();
    return Vector2{world.x, world.y};
}

ScreenRect RectTransform::screen_rect() const {
    Vector2 at = screen_position();
    // The pivot is the fraction of the size lying left of and below the position: at (100, 50)
    // with size 40 x 20 and pivot (0.5, 0.5) the corner is (80, 40).
    return ScreenRect{at.x - pivot_.x * size_.x, at.y - pivot_.y * size_.y, size_.x, size_.y};
}

std::unique_ptr<Component> RectTransform::clone(const CloneContext&) const {
    auto copy = std::make_unique<RectTransform>();
    copy->size_ = size_;
    copy->pivot_ = pivot_;
    return copy;
}

}  // namespace hw

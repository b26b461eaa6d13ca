// Slider values kept inside their range on every change.

#include <cmath>
#include <string>

#include "engine/ui/component_warning.h"
#include "platform/ui/slider.h"

namespace hw {

// Keeps a slider's value inside its range by passing each new value, and the old one after a
// change of range or rounding, through one limiting step. The range may run backward, with the
// minimum above the maximum. The fill colour lives on the linked graphic while there is one,
// otherwise in the slider itself.
float Slider::limited(float value) const {
    if (whole_numbers_) value = std::round(value);
    const float low = min_ < max_ ? min_ : max_;
    const float high = min_ < max_ ? max_ : min_;
    // Clamping comes after rounding, so the range has the last word.
    return clamp(value, low, high);
}

void Slider::warn(const char* what, float value) const {
    warn_component(*this, "slider", std::string(what) + " " + std::to_string(value) + " refused");
}

void Slider::set_value(float value) {
    if (std::isnan(value)) {
        warn("value", value);
        return;
    }
    value_ = limited(value);
}

float Slider::normalized_value() const {
    return inverse_lerp(min_, max_, value_);
}

void Slider::set_normalized_value(float fraction) {
    if (std::isnan(fraction)) {
        warn("normalized value", fraction);
        return;
    }
    // The fraction follows the range's direction: from 10 to 0, a fraction of 0.25 gives 7.5.
    value_ = limited(lerp(min_, max_, clamp01(fraction)));
}

void Slider::set_min_value(float minimum) {
    if (!std::isfinite(minimum)) {
        warn("minimum", minimum);
        return;
    }
    min_ = minimum;
    // A narrower range moves the value at once: 2 becomes 5 when the minimum rises to 5 below a
    // maximum of 10.
    value_ = limited(value_);
}

void Slider::set_max_value(float maximum) {
    if (!std::isfinite(maximum)) {
        warn("maximum", maximum);
        return;
    }
    max_ = maximum;
    value_ = limited(value_);
}

void Slider::set_whole_numbers(bool whole) {
    whole_numbers_ = whole;
    value_ = limited(value_);
}

Color Slider::fill_color() const {
    if (Graphic* graphic = fill_.get()) return graphic->color();
    return own_fill_color_;
}

void Slider::set_fill_color(Color color) {
    if (Graphic* graphic = fill_.get())
        graphic->set_color(color);
    else
        own_fill_color_ = color;
}

std::unique_ptr<Component> Slider::clone(const CloneContext&) const {
    auto copy = std::make_unique<Slider>();
    copy->min_ = min_;
    copy->max_ = max_;
    copy->value_ = value_;
    copy->whole_numbers_ = whole_numbers_;
    // The copy still refers to the source's graphic until remap_refs passes the reference through
    // the clone context.
    copy->fill_ = fill_;
    copy->own_fill_color_ = own_fill_color_;
    return copy;
}

void Slider::remap_refs(const CloneContext& context) {
    context.remap(fill_);
}

}  // namespace hw

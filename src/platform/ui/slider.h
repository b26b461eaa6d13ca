#pragma once
// Sliders: health bars, playback position bars, colour pickers.

#include <memory>

#include "platform/component.h"
#include "platform/handles.h"
#include "platform/math/color.h"
#include "platform/ui/graphic.h"

namespace hw {

/// A value between a minimum and a maximum, drawn as a filled bar. The value is kept inside the
/// range on every write, and again whenever a bound or the whole-numbers option changes; with
/// whole numbers it is rounded (halves away from zero) before it is limited. Bounds may be set in
/// either order: the value stays between the lower and the higher of the two. NaN (and, for the
/// bounds, infinity) is refused with a warning and changes nothing.
class Slider final : public Component {
public:
    /// The current value (0 by default), always within the range.
    float value() const { return value_; }
    /// Sets the value, limited to the range; NaN is refused with a warning.
    void set_value(float value);
    /// The value as a fraction of the range, 0..1 (0 when minimum equals maximum).
    float normalized_value() const;
    /// Sets the value from a fraction of the range (clamped to 0..1; NaN refused).
    void set_normalized_value(float fraction);
    /// The lower end (0 by default).
    float min_value() const { return min_; }
    /// Sets the lower end and limits the value again; non-finite is refused with a warning.
    void set_min_value(float minimum);
    /// The upper end (1 by default).
    float max_value() const { return max_; }
    /// Sets the upper end and limits the value again; non-finite is refused with a warning.
    void set_max_value(float maximum);
    /// True when the value is kept to whole numbers.
    bool whole_numbers() const { return whole_numbers_; }
    /// Switches whole numbers on or off (on rounds the current value at once).
    void set_whole_numbers(bool whole);

    /// The bar's fill graphic (the coloured part of a health bar); may be unset.
    const Ref<Graphic>& fill() const { return fill_; }
    /// Sets the bar's fill graphic.
    void set_fill(Ref<Graphic> fill) { fill_ = fill; }
    /// Colour of the fill: the fill graphic's colour when it is set, else the slider's own.
    Color fill_color() const;
    /// Colours the fill graphic when it is set, else keeps the colour on the slider itself.
    void set_fill_color(Color color);

    std::unique_ptr<Component> clone(const CloneContext& context) const override;
    void remap_refs(const CloneContext& context) override;

private:
    float limited(float value) const;
    void warn(const char* what, float value) const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_numbers_ = false;
    Ref<Graphic> fill_;
    Color own_fill_color_ = Color::kWhite;
};

}  // namespace hw

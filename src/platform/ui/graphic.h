#pragma once
// The common part of everything the interface draws: a tint colour.

#include "platform/component.h"
#include "platform/math/color.h"

namespace hw {

/// Base of the interface's visible widgets (Text, Image, RawImage): a colour the widget is drawn
/// with. Headless runs only keep it; buttons and sliders recolour it.
class Graphic : public Component {
public:
    /// The widget's colour (white by default), channels 0..1.
    Color color() const { return color_; }
    /// Sets the widget's colour; stored as given.
    void set_color(Color color) { color_ = color; }

protected:
    Graphic() = default;
    /// Copies the base settings into a clone.
    void copy_graphic_to(Graphic& copy) const { copy.color_ = color_; }

private:
    Color color_ = Color::kWhite;
};

}  // namespace hw

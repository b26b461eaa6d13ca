#pragma once
// The sun of a scene: a directional light shining along its object's forward axis.

#include <memory>

#include "platform/component.h"
#include "platform/math/color.h"

namespace hw {

/// A directional light: the sun shines along its object's forward (+z) axis, in `color` times
/// `intensity`. The window draws the first enabled light on an active object as the sun (its
/// shadows, the sky's sun disc and the fog's glow); a scene without one gets a default day sun.
class Light final : public Component {
public:
    /// False switches the light off (true by default).
    bool enabled() const { return enabled_; }
    /// Switches the light on or off.
    void set_enabled(bool enabled) { enabled_ = enabled; }
    /// Colour of the light (white by default).
    Color color() const { return color_; }
    /// Sets the colour.
    void set_color(Color color) { color_ = color; }
    /// Brightness factor, 0 or more (1 by default).
    float intensity() const { return intensity_; }
    /// Sets the brightness; negative or non-finite values are refused (false) and change nothing.
    bool set_intensity(float intensity) {
        if (!(intensity >= 0.0f) || intensity > 1e6f) return false;
        intensity_ = intensity;
        return true;
    }

    /// A copy of the settings.
    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<Light>();
        copy->enabled_ = enabled_;
        copy->color_ = color_;
        copy->intensity_ = intensity_;
        return copy;
    }

private:
    bool enabled_ = true;
    Color color_ = Color::kWhite;
    float intensity_ = 1.0f;
};

}  // namespace hw

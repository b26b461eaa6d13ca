#pragma once
// Images of the interface: icons, bars, button faces.

#include <memory>
#include <string>

#include "platform/ui/graphic.h"

namespace hw {

/// A sprite drawn in a colour, optionally filled only partly (a radial or bar fill). The sprite
/// is named, the drawing is the renderer's business.
class Image final : public Graphic {
public:
    Image() = default;
    /// An image of the sprite `sprite`.
    explicit Image(std::string sprite) : sprite_(std::move(sprite)) {}

    /// Name of the sprite drawn ("" for a plain rectangle).
    const std::string& sprite() const { return sprite_; }
    /// Replaces the sprite.
    void set_sprite(std::string sprite) { sprite_ = std::move(sprite); }
    /// Fraction drawn, 0..1 (1 by default).
    float fill_amount() const { return fill_amount_; }
    /// Sets the fraction drawn, clamped to 0..1; NaN is refused with a warning.
    void set_fill_amount(float amount);

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

private:
    std::string sprite_;
    float fill_amount_ = 1.0f;
};

}  // namespace hw

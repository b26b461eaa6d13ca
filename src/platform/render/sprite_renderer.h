#pragma once
// Sprites drawn in the world (the music screen's circles and background).

#include <memory>
#include <string>

#include "platform/math/color.h"
#include "platform/render/renderer.h"

namespace hw {

/// A renderer drawing one named sprite tinted by a colour; the tint is the sprite's own, so
/// setting it never touches a shared material.
class SpriteRenderer final : public Renderer {
public:
    SpriteRenderer() = default;
    /// The tint (white by default).
    Color color() const { return color_; }
    /// Sets the tint; stored as given.
    void set_color(Color color) { color_ = color; }
    /// Name of the sprite drawn.
    const std::string& sprite() const { return sprite_; }
    /// Replaces the sprite.
    void set_sprite(std::string sprite) { sprite_ = std::move(sprite); }

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

private:
    Color color_ = Color::kWhite;
    std::string sprite_;
};

}  // namespace hw

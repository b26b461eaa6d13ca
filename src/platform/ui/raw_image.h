#pragma once
// Pictures shown as they are (an advert's landscape image).

#include <memory>
#include <string>

#include "platform/ui/graphic.h"

namespace hw {

/// A picture (a texture by name or address) drawn in a colour; "" shows nothing.
class RawImage final : public Graphic {
public:
    RawImage() = default;
    /// Name or address of the picture shown ("" for none).
    const std::string& texture() const { return texture_; }
    /// Replaces the picture.
    void set_texture(std::string texture) { texture_ = std::move(texture); }

    std::unique_ptr<Component> clone(const CloneContext& context) const override;

private:
    std::string texture_;
};

}  // namespace hw

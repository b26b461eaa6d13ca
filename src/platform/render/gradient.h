#pragma once
// Colour gradients over 0..1 (a health bar from red to green).

#include <span>
#include <vector>

#include "platform/math/color.h"

namespace hw {

/// A colour key: red, green and blue at a position 0..1 (the key's alpha is ignored).
struct GradientColorKey {
    Color color;
    float time = 0.0f;
};

/// An alpha key: an alpha at a position 0..1.
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

/// A colour over 0..1 made of colour keys and alpha keys, blended linearly between neighbouring
/// keys and held constant before the first and after the last. Colour and alpha are evaluated
/// separately: no colour keys gives white, no alpha keys gives alpha 1. A plain value, copied with
/// the scripts' fields.
class Gradient {
public:
    Gradient() = default;
    /// A gradient with the given keys (see set_keys; invalid keys leave it empty).
    Gradient(std::vector<GradientColorKey> color_keys, std::vector<GradientAlphaKey> alpha_keys) {
        set_keys(std::move(color_keys), std::move(alpha_keys));
    }

    /// Replaces the keys, sorted by time (keys at the same time keep their order: the later one
    /// holds from that time on). Returns false and changes nothing when a time lies outside 0..1
    /// or any value is NaN.
    bool set_keys(std::vector<GradientColorKey> color_keys, std::vector<GradientAlphaKey> alpha_keys);
    /// The colour keys, sorted by time.
    std::span<const GradientColorKey> color_keys() const { return color_keys_; }
    /// The alpha keys, sorted by time.
    std::span<const GradientAlphaKey> alpha_keys() const { return alpha_keys_; }
    /// The colour at `t`, clamped to 0..1 (NaN counts as 0).
    Color evaluate(float t) const;

private:
    std::vector<GradientColorKey> color_keys_;
    std::vector<GradientAlphaKey> alpha_keys_;
};

}  // namespace hw

#pragma once
// Which pairs of physics layers may touch.

#include <array>
#include <cstdint>

#include "platform/math/layer_mask.h"

namespace hw::bullet {

/// The layer collision table: symmetric, every pair allowed at first.
class LayerTable {
public:
    LayerTable() { masks_.fill(0xFFFFFFFFu); }

    /// True when colliders on layers `a` and `b` (valid layers) may touch.
    bool collide(int a, int b) const {
        if (!LayerMask::is_valid_layer(a) || !LayerMask::is_valid_layer(b)) return false;
        return (masks_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
    }
    /// The layers that `layer` may touch.
    LayerMask touched_by(int layer) const {
        if (!LayerMask::is_valid_layer(layer)) return LayerMask::nothing();
        return LayerMask::from_bits(masks_[static_cast<std::size_t>(layer)]);
    }
    /// Allows or forbids the pair both ways; the caller has checked the layers.
    void set(int a, int b, bool collide) {
        auto set_bit = [collide](std::uint32_t& mask, int bit) {
            const std::uint32_t flag = std::uint32_t{1} << bit;
            mask = collide ? (mask | flag) : (mask & ~flag);
        };
        set_bit(masks_[static_cast<std::size_t>(a)], b);
        set_bit(masks_[static_cast<std::size_t>(b)], a);
    }

private:
    std::array<std::uint32_t, LayerMask::kLayerCount> masks_{};
};

}  // namespace hw::bullet

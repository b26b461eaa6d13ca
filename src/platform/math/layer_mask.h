#pragma once
// The set of physics layers a physics query may hit.

#include <cstdint>
#include <initializer_list>

namespace hw {

/// A set of physics layers 0..31 stored as 32 bits (bit n set means layer n is in the set); empty by
/// default. Layers outside 0..31 are never members and are ignored when adding or removing.
class LayerMask {
public:
    /// Number of physics layers.
    static constexpr int kLayerCount = 32;

    /// The empty set.
    constexpr LayerMask() = default;

    /// The set whose bit n stands for layer n.
    static constexpr LayerMask from_bits(std::uint32_t raw) { return LayerMask(raw); }
    /// The set of the listed layers; layers outside 0..31 are skipped.
    static constexpr LayerMask from_layers(std::initializer_list<int> layers) {
        LayerMask mask;
        for (const int layer : layers)
            mask = mask.with(layer);
        return mask;
    }
    /// Every layer.
    static constexpr LayerMask everything() { return LayerMask(0xFFFFFFFFu); }
    /// No layer.
    static constexpr LayerMask nothing() { return LayerMask(); }

    /// True when layer is a valid index 0..31.
    static constexpr bool is_valid_layer(int layer) { return layer >= 0 && layer < kLayerCount; }

    /// The raw bits.
    constexpr std::uint32_t bits() const { return bits_; }
    /// True when no layer is in the set.
    constexpr bool empty() const { return bits_ == 0; }
    /// True when layer is in the set; false for any layer outside 0..31.
    constexpr bool contains(int layer) const { return is_valid_layer(layer) && (bits_ & bit(layer)) != 0; }
    /// This set plus layer; unchanged for a layer outside 0..31.
    constexpr LayerMask with(int layer) const {
        return is_valid_layer(layer) ? LayerMask(bits_ | bit(layer)) : *this;
    }
    /// This set minus layer; unchanged for a layer outside 0..31.
    constexpr LayerMask without(int layer) const {
        return is_valid_layer(layer) ? LayerMask(bits_ & ~bit(layer)) : *this;
    }

    /// Union.
    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.bits_ | b.bits_); }
    /// Intersection.
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.bits_ & b.bits_); }
    /// Layers in exactly one of the two sets.
    friend constexpr LayerMask operator^(LayerMask a, LayerMask b) { return LayerMask(a.bits_ ^ b.bits_); }
    /// Every layer not in the set.
    friend constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.bits_); }
    /// Union in place.
    constexpr LayerMask& operator|=(LayerMask o) { return *this = *this | o; }
    /// Intersection in place.
    constexpr LayerMask& operator&=(LayerMask o) { return *this = *this & o; }
    /// Symmetric difference in place.
    constexpr LayerMask& operator^=(LayerMask o) { return *this = *this ^ o; }
    /// Same layers.
    friend constexpr bool operator==(LayerMask, LayerMask) = default;

private:
    constexpr explicit LayerMask(std::uint32_t raw) : bits_(raw) {}
    /// The bit of a valid layer; callers check is_valid_layer first.
    static constexpr std::uint32_t bit(int layer) { return std::uint32_t{1} << layer; }

    std::uint32_t bits_ = 0;
};

}  // namespace hw

#pragma once
// Names of the physics layers as scene files spell them.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/layer_mask.h"

namespace hw {

/// Names of layers 0..31 ("" for an unnamed layer). Starts with the built-in names: 0 "Default",
/// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the game names the others.
class LayerNames {
public:
    LayerNames() {
        names_[0] = "Default";
        names_[1] = "TransparentFX";
        names_[2] = "Ignore Raycast";
        names_[4] = "Water";
        names_[5] = "UI";
    }
    /// Names layer `layer` (0..31; others are ignored).
    void set(int layer, std::string name) {
        if (LayerMask::is_valid_layer(layer)) names_[static_cast<std::size_t>(layer)] = std::move(name);
    }
    /// The name of `layer`, or "" when it has none (or is outside 0..31).
    std::string_view name(int layer) const {
        return LayerMask::is_valid_layer(layer) ? std::string_view(names_[static_cast<std::size_t>(layer)])
                                                : std::string_view();
    }
    /// The layer named `name`, or nothing.
    std::optional<int> find(std::string_view name) const {
        if (name.empty()) return std::nullopt;
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return static_cast<int>(i);
        return std::nullopt;
    }

private:
    std::array<std::string, LayerMask::kLayerCount> names_;
};

}  // namespace hw

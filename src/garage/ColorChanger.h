#pragma once
// The garage's colour control: paints the selected car's material.

#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/script.h"

namespace hw {

/// Sets the colour of the material of the car selected under "CarID" to one of the garage's
/// colours. The colour is not stored: it lasts as long as the material. Bound to the colour
/// controls by the scene author.
class ColorChanger final : public Script {
public:
    std::vector<Color> CarColor;                         ///< the colours offered, by colour number
    std::vector<std::shared_ptr<Material>> CarMaterial;  ///< the cars' materials by car index

    /// Paints the selected car's material with colour number `id`; a number outside CarColor is
    /// refused with a warning.
    void SetColor(int id);

    /// The operation the colour controls bind to (the colour number as argument).
    template <class O>
    static void operations(O& o) {
        o("SetColor", &ColorChanger::SetColor);
    }

    template <class V>
    void fields(V& v) {
        v("CarColor", CarColor);
        v("CarMaterial", CarMaterial);
    }

private:
    bool warned_index_ = false;
};

}  // namespace hw

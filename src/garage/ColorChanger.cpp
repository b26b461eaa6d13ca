/*
 * Recolours the selected car's material. The stored selection is read again on every call, so a
 * newly browsed car is picked up without a link to the car browser.
 */
#include "garage/ColorChanger.h"

#include <string>

#include "garage/car_index.h"
#include "platform/handles.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void ColorChanger::SetColor(int id) {
    const int car =
        garage::usable_car_index(world().log(), "ColorChanger", progress::selected_car(world().prefs()),
                                 CarMaterial.size(), warned_index_);
    if (car < 0) return;
    if (id < 0 || static_cast<std::size_t>(id) >= CarColor.size()) {
        world().log().warning("ColorChanger: colour " + std::to_string(id) + " is not in the list of " +
                              std::to_string(CarColor.size()) + " colours");
        return;
    }
    // The material is held by shared pointer, so the colour is set on that object itself and
    // reaches every other holder of it.
    const std::shared_ptr<Material>& material = CarMaterial[static_cast<std::size_t>(car)];
    if (!material) throw MissingReference("CarMaterial[" + std::to_string(car) + "] is not set");
    material->set_color(CarColor[static_cast<std::size_t>(id)]);
}

}  // namespace hw

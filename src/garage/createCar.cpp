/*
 * Spawns the stored car once, at awake.
 */
#include "garage/createCar.h"

#include "garage/car_index.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void createCar::awake() {
    const int usable = garage::usable_car_index(
        world().log(), "createCar", progress::selected_car(world().prefs()), Cars.size(), warned_index_);
    Id = usable < 0 ? 0 : usable;
    // Tests usable rather than Id, which is already 0 for an empty list and would index past its
    // end.
    if (usable < 0) return;
    world().instantiate(Cars[static_cast<std::size_t>(Id)], point->position(), point->rotation());
}

}  // namespace hw

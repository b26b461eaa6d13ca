/*
 * Picks the one parking level to show from the choice that parking::start_level() stored before
 * loading the scene.
 */
#include "levels/levelsparkingscen.h"

#include <cstddef>

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

/// Parking levels 1 to 10, in level order.
constexpr ObjectRef levelsparkingscen::*kLevels[] = {
    &levelsparkingscen::l1, &levelsparkingscen::l2, &levelsparkingscen::l3, &levelsparkingscen::l4,
    &levelsparkingscen::l5, &levelsparkingscen::l6, &levelsparkingscen::l7, &levelsparkingscen::l8,
    &levelsparkingscen::l9, &levelsparkingscen::l10};

}  // namespace

void levelsparkingscen::awake() {
    const int chosen = progress::parking_choice(world().prefs());
    if (chosen < progress::kFirstParkingLevel) return;
    // A stored 4 gives index 3, which is l4.
    const auto at = static_cast<std::size_t>(chosen - progress::kFirstParkingLevel);
    // A stored 11 gives index 10, equal to the table size, and leaves the levels as the scene has
    // them.
    if (at >= std::size(kLevels)) return;
    for (std::size_t i = 0; i < std::size(kLevels); ++i)
        if (i != at) (this->*kLevels[i])->set_active(false);
    (this->*kLevels[at])->set_active(true);
}

}  // namespace hw

/*
 * Carries a menu's level choice into the next scene by storing it before the load.
 */
#include "levels/parking_start.h"

#include "progress/progress_keys.h"

namespace hw::parking {

void start_level(World& world, int level, const ObjectRef& loading) {
    progress::choose_parking(world.prefs(), level);
    world.load_scene(kParkingScene);
    loading->set_active(true);
}

}  // namespace hw::parking

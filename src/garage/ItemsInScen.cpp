/*
 * Clears the value stored under kNosKey at each scene start.
 */
#include "garage/ItemsInScen.h"

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void ItemsInScen::start() {
    world().prefs().set_int(progress::kNosKey, 0);
}

}  // namespace hw

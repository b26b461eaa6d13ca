/*
 * Sets the starting visibility of three scene objects, one of them depending on a stored flag.
 */
#include "levels/onandof.h"

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void onandof::start() {
    if (progress::int_flag(world().prefs(), progress::kHiddenObjectKey)) carone->set_active(false);
    seaportof->set_active(false);
    seador->set_active(false);
}

}  // namespace hw

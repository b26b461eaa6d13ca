/*
 * Writes the flag to the world's preferences on every exit, whichever collider left.
 */
#include "levels/trigersea.h"

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void trigersea::on_trigger_exit(Collider& /*other*/) {
    progress::set_int_flag(world().prefs(), progress::kSkipCameraIntroKey, false);
}

}  // namespace hw

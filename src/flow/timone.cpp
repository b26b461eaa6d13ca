/*
 * Switches the world's time scale between running and stopped.
 */
#include "flow/timone.h"

#include "platform/world.h"

namespace hw {

void timone::timeone() {
    world().set_time_scale(1.0f);
}

void timone::timezero() {
    world().set_time_scale(0.0f);
}

}  // namespace hw

/*
 * Switches the mission from waiting to running with fixed on and off states, without keeping any
 * state of its own.
 */
#include "levels/checpointstart.h"

#include "levels/player_tag.h"

namespace hw {

void checpointstart::on_trigger_stay(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    startA->set_active(false);
    checpointA->set_active(true);
    timer->set_active(true);
    flash->set_active(true);
}

}  // namespace hw

/*
 * Swaps two door objects on trigger events, so that after either event just one of them is active.
 */
#include "garage/dorgarage.h"

#include "platform/physics/collider.h"

namespace hw {

void dorgarage::on_trigger_enter(Collider& other) {
    if (!other.game_object().compare_tag("Player")) return;
    dorOPEN->set_active(true);
    dorclose->set_active(false);
}

void dorgarage::on_trigger_exit(Collider&) {
    dorOPEN->set_active(false);
    dorclose->set_active(true);
}

}  // namespace hw

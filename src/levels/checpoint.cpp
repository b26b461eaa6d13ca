/*
 * Writes the same fixed states on every call, so no once-only guard is needed.
 */
#include "levels/checpoint.h"

#include "levels/player_tag.h"

namespace hw {

void checpoint::on_trigger_stay(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    a->set_active(false);
    b->set_active(true);
    flash->set_active(true);
}

}  // namespace hw

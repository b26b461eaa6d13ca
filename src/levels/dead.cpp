/*
 * Switches four objects on the player's entry and leaves time scale and score untouched.
 */
#include "levels/dead.h"

#include "levels/player_tag.h"

namespace hw {

void dead::on_trigger_enter(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    a->set_active(false);
    b->set_active(true);
    c->set_active(true);
    camera->set_active(true);
}

}  // namespace hw

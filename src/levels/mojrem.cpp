/*
 * Keeps the pursuit display and the stored wanted flag in step, with show_pursuit() shared by the
 * scene start and the trigger.
 */
#include "levels/mojrem.h"

#include "levels/player_tag.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void mojrem::start() {
    if (progress::int_flag(world().prefs(), progress::kWantedKey)) {
        show_pursuit();
        return;
    }
    // Here notfalse keeps the state the scene gave it; in this class only mojremazad() switches it
    // on.
    not_->set_active(false);
    poliss->set_active(false);
    stars->set_active(false);
}

void mojrem::on_trigger_enter(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    progress::set_int_flag(world().prefs(), progress::kWantedKey, true);
    show_pursuit();
}

void mojrem::mojremazad() {
    not_->set_active(false);
    poliss->set_active(false);
    stars->set_active(false);
    notfalse->set_active(true);
    progress::set_int_flag(world().prefs(), progress::kWantedKey, false);
}

void mojrem::show_pursuit() {
    not_->set_active(true);
    poliss->set_active(true);
    stars->set_active(true);
    notfalse->set_active(false);
}

}  // namespace hw

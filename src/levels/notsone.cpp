/*
 * Shows a notice until a stored flag marks it dismissed, then reveals the level.
 */
#include "levels/notsone.h"

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void notsone::start() {
    if (progress::text_flag(world().prefs(), progress::kNoticeDismissedKey)) {
        levels->set_active(true);
        world().destroy(game_object());
    }
    // Also reached after the destroy() above, so this object must outlive that call.
    b2->add_listener(*this, &notsone::dismiss);
}

void notsone::dismiss() {
    progress::set_text_flag(world().prefs(), progress::kNoticeDismissedKey);
    camera->set_active(false);
    levels->set_active(true);
    canvas->set_active(false);
    world().destroy(game_object());
}

}  // namespace hw

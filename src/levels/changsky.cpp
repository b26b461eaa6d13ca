/*
 * Swaps sky, lights and triggers in one step; the lights and triggers change even when the world
 * has no render settings for the sky.
 */
#include "levels/changsky.h"

#include "levels/player_tag.h"
#include "platform/render/render_settings.h"
#include "platform/world.h"

namespace hw {

void changsky::on_trigger_stay(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    if (RenderSettings* render = world().service<RenderSettings>()) {
        render->set_skybox(skyMat);
    } else if (!warned_no_sky_) {
        // Limits the warning to one per script, since this handler can run on every physics step.
        warned_no_sky_ = true;
        world().log().warning("changsky on \"" + game_object().name() +
                              "\": no render settings in this world, the sky stays as it is");
    }
    thislight->set_active(true);
    otherlight->set_active(false);
    thistriger->set_active(false);
    othertriger->set_active(true);
}

}  // namespace hw

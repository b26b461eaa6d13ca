/*
 * Enter and exit write opposite states to the two canvases and to the time scale, which the whole
 * world shares.
 */
#include "levels/checpointlevelsall.h"

#include "levels/player_tag.h"
#include "platform/world.h"

namespace hw {
namespace {

// At 0.02, one second of game time takes 50 real seconds.
constexpr float kMissionAreaTimeScale = 0.02f;
constexpr float kNormalTimeScale = 1.0f;

}  // namespace

void checpointlevelsall::on_trigger_enter(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    world().set_time_scale(kMissionAreaTimeScale);
    canvasasli->set_active(false);
    canvas->set_active(true);
}

void checpointlevelsall::on_trigger_exit(Collider&) {
    world().set_time_scale(kNormalTimeScale);
    canvasasli->set_active(true);
    canvas->set_active(false);
}

}  // namespace hw

/*
 * Settles a finished mission in one pass: score, stored coins, screens, unlock, then slow motion.
 */
#include "levels/finishing.h"

#include "levels/player_tag.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

constexpr float kFinishedTimeScale = 0.05f;

}  // namespace

void finishing::on_trigger_stay(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    if (game_object().removal_pending()) return;
    GameController& score = *ManagerScre;
    // Must precede the payment, which takes the whole running score: with 100 already there and a
    // `scoreValue` of 200, add_coins receives 300.
    score.AddScore(scoreValue);
    world().destroy(game_object());
    progress::add_coins(world().prefs(), score.AllScore);
    asli->set_active(false);
    thislevel->set_active(false);
    finish->set_active(true);
    timer->set_active(false);
    thislevelchecpoint->set_active(false);
    progress::unlock(world().prefs(), NexLevelName);
    world().set_time_scale(kFinishedTimeScale);
}

}  // namespace hw

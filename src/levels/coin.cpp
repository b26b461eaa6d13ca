/*
 * Pays for a touched coin once, with the object's own pending removal serving as the already-paid
 * mark.
 */
#include "levels/coin.h"

#include <cstdint>

#include "levels/player_tag.h"
#include "platform/audio/play_sound.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

constexpr std::int32_t kCoinValue = 100;

}  // namespace

void coin::on_trigger_stay(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    if (game_object().removal_pending()) return;
    // Goes straight to the stored balance, not through GameController's running score, so finish
    // triggers don't pay these coins again.
    progress::add_coins(world().prefs(), kCoinValue);
    play_sound(world(), "coin", AudioBus::kEffects, 0.8f);
    world().destroy(game_object());
    world().instantiate(coinnot);
}

}  // namespace hw

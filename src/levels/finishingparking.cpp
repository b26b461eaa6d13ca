#include "levels/finishingparking.h"

#include <string_view>

#include "levels/player_tag.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

constexpr float kParkedTimeScale = 0.1f;
constexpr std::string_view kFinishTag = "finish";
constexpr std::string_view kTimerTag = "timer";
constexpr std::string_view kPlayingScreenTag = "Asli";

/// Fills `field` with the first active object tagged `tag` when it holds no live object; when
/// none is found the field stays as it was.
void find_when_missing(World& world, ObjectRef& field, std::string_view tag) {
    if (field) return;
    if (GameObject* found = world.find_with_tag(tag)) field = *found;
}

}  // namespace

void finishingparking::start() {
    find_when_missing(world(), finish, kFinishTag);
    find_when_missing(world(), timer, kTimerTag);
    find_when_missing(world(), asli, kPlayingScreenTag);
}

void finishingparking::on_trigger_stay(Collider& other) {
    if (!level_triggers::is_player(other)) return;
    if (game_object().removal_pending()) return;
    GameController& score = *ManagerScre;
    score.AddScore(scoreValue);
    world().destroy(game_object());
    progress::add_coins(world().prefs(), score.AllScore);
    asli->set_active(false);
    finish->set_active(true);
    timer->set_active(false);
    progress::unlock(world().prefs(), NexLevelName);
    world().set_time_scale(kParkedTimeScale);
}

}  // namespace hw

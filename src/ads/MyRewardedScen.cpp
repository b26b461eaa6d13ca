// The rewarded placement that pays 5000 coins.

#include "ads/MyRewardedScen.h"

#include "ads/rewarded_calls.h"
#include "platform/ads/placement_callback.h"
#include "platform/audio/play_sound.h"
#include "progress/progress_keys.h"

namespace hw {

namespace {

constexpr float kFirstRequest = 1.0f;
constexpr float kRequestPeriod = 3.0f;
constexpr std::int32_t kRewardCoins = 5000;

}  // namespace

void MyRewardedScen::start() {
    invoke_repeating(&MyRewardedScen::Show1, kFirstRequest, kRequestPeriod);
}

void MyRewardedScen::Show1() {
    request_rewarded(*this);
}

// Leaves `on` and `off` as they are, unlike show_rewarded_with_reward; here they change only when
// a request from Show1() is answered.
void MyRewardedScen::Show() {
    World& game = world();
    AdNetwork& network = ad_network(game);
    // The callbacks may run after this script is gone, so they capture this reference instead of
    // `this` and reach the fields through with_live_script.
    Ref<MyRewardedScen> self = ref_as<MyRewardedScen>();
    network.ShowRewarded(
        network.responses().latest<MyRewardedScen>(),
        [&game, self](const AdResponse& response) {
            game.log().info("onOpenAd " + response.zone_id);
            with_live_script(self, [](MyRewardedScen& s) { s.eroor->set_active(true); });
        },
        [&game, self, once = RewardOnce(), name = script_type().name](const AdResponse& response) {
            // Must precede the payment: two reports of one video add 5000 coins, not 10000. Each
            // Show() makes a new RewardOnce, so the next video can pay again.
            if (!once.first(game, name)) return;
            game.log().info(" onReward" + response.zone_id);
            // Paid outside with_live_script because it needs only the world; inside, a reward
            // reported after a scene change would be lost.
            progress::add_coins(game.prefs(), kRewardCoins);
            play_sound(game, "reward", AudioBus::kInterface, 0.9f);
            with_live_script(self, [](MyRewardedScen& s) {
                s.sucses->set_active(true);
                s.eroor->set_active(false);
            });
        },
        [&game](const AdResponse& response) { game.log().info("onCloseAd  " + response.zone_id); },
        [&game, self](const AdShowError& error) {
            game.log().info("onError " + error.message);
            with_live_script(self, [](MyRewardedScen& s) { s.eroor->set_active(true); });
        });
}

}  // namespace hw

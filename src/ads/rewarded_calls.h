#pragma once
// The parts the rewarded placements share: the request with its ready and not-ready looks, and the
// show of the death and game-over placements.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_network.h"
#include "platform/ads/placement_callback.h"
#include "platform/world.h"

namespace hw {

/// The reward of one shown video: the network may report it more than once, but a video watched
/// pays once. Made for each show and captured by its reward callback; first() is true for the first
/// report only, and every later report writes one warning naming the placement.
class RewardOnce {
public:
    /// True for the first report of this show; later reports log a warning and give false.
    bool first(World& game, std::string_view placement) const {
        if (!*paid_) {
            *paid_ = true;
            return true;
        }
        game.log().warning(std::string(placement) +
                           ": the network reported the reward of the same video again; it was given once");
        return false;
    }

private:
    std::shared_ptr<bool> paid_ = std::make_shared<bool>(false);
};

/// Requests a rewarded video for the rewarded zone on behalf of placement P (a script with the
/// ObjectRef fields `on` and `off`, its show button's ready and not-ready looks). A response logs
/// "on response <id>", switches `off` off and `on` on, and becomes P's remembered id; a failure
/// switches `on` off and `off` on. The switching is skipped when P is gone by then.
template <class Placement>
void request_rewarded(Placement& placement) {
    World& game = placement.world();
    AdNetwork& network = ad_network(game);
    Ref<Placement> self = placement.template ref_as<Placement>();
    network.RequestRewarded(
        network.ids().rewarded_zone,
        [&game, &network, self](const AdResponse& response) {
            game.log().info("on response " + response.response_id);
            with_live_script(self, [](Placement& p) {
                p.off->set_active(false);
                p.on->set_active(true);
            });
            network.responses().template remember<Placement>(response.response_id);
        },
        [self](const AdRequestError&) {
            with_live_script(self, [](Placement& p) {
                p.on->set_active(false);
                p.off->set_active(true);
            });
        });
}

/// Shows P's remembered video for the death and game-over placements (P has the ObjectRef fields
/// `on`, `off`, `sucses` and `eroor`). Opening and failing show the not-ready look and `eroor`
/// and hide `sucses`; closing shows the not-ready look; the reward logs " onReward<zone>" and
/// then runs P's own `reward`, for the first report of the shown video only (RewardOnce). Log lines are
/// written even when P is gone; the rest is skipped.
template <class Placement>
void show_rewarded_with_reward(Placement& placement, void (Placement::*reward)()) {
    World& game = placement.world();
    AdNetwork& network = ad_network(game);
    Ref<Placement> self = placement.template ref_as<Placement>();
    auto not_ready = [](Placement& p, bool failed) {
        p.off->set_active(true);
        p.on->set_active(false);
        if (!failed) return;
        p.eroor->set_active(true);
        p.sucses->set_active(false);
    };
    network.ShowRewarded(
        network.responses().template latest<Placement>(),
        [&game, self, not_ready](const AdResponse& response) {
            game.log().info("onOpenAd " + response.zone_id);
            with_live_script(self, [&](Placement& p) { not_ready(p, true); });
        },
        [&game, self, reward, once = RewardOnce(),
         name = placement.script_type().name](const AdResponse& response) {
            if (!once.first(game, name)) return;
            game.log().info(" onReward" + response.zone_id);
            with_live_script(self, [reward](Placement& p) { (p.*reward)(); });
        },
        [&game, self, not_ready](const AdResponse& response) {
            game.log().info("onCloseAd  " + response.zone_id);
            with_live_script(self, [&](Placement& p) { not_ready(p, false); });
        },
        [&game, self, not_ready](const AdShowError& error) {
            game.log().info("onError " + error.message);
            with_live_script(self, [&](Placement& p) { not_ready(p, true); });
        });
}

}  // namespace hw

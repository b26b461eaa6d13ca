#pragma once
// The request and show of an interstitial placement, shared by InterstitialScene and
// InterstitialSceneme (their callbacks are the same and touch no scene object).

#include "platform/ads/ad_network.h"
#include "platform/script.h"
#include "platform/world.h"

namespace hw {

/// Requests an interstitial for the interstitial zone on behalf of placement class P: the response
/// is logged as "on response <id>" and becomes P's remembered id; a failure is logged as
/// "Error <message>". Called from P's own hooks; throws when the world has no ad network.
template <class Placement>
void request_interstitial(Script& placement) {
    World& game = placement.world();
    AdNetwork& network = ad_network(game);
    network.RequestInterstitial(
        network.ids().interstitial_zone,
        [&game, &network](const AdResponse& response) {
            game.log().info("on response " + response.response_id);
            network.responses().remember<Placement>(response.response_id);
        },
        [&game](const AdRequestError& error) { game.log().info("Error " + error.message); });
}

/// Shows the interstitial P remembered last (none before its first response) and logs its
/// opening ("onOpenAd <zone>"), closing ("onCloseAd <zone>") or failure ("onError <message>").
template <class Placement>
void show_interstitial(Script& placement) {
    World& game = placement.world();
    AdNetwork& network = ad_network(game);
    network.ShowInterstitial(
        network.responses().latest<Placement>(),
        [&game](const AdResponse& response) { game.log().info("onOpenAd " + response.zone_id); },
        [&game](const AdResponse& response) { game.log().info("onCloseAd " + response.zone_id); },
        [&game](const AdShowError& error) { game.log().info("onError " + error.message); });
}

}  // namespace hw

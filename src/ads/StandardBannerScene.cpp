// The standard banner placement.

#include "ads/StandardBannerScene.h"

#include <string>

#include "ads/banner_status.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/placement_callback.h"

namespace hw {

namespace {

/// The network's codes for the banner's size and its place on the screen.
constexpr int kBannerSize = 1;
constexpr int kHorizontalGravity = 2;
constexpr int kVerticalGravity = 5;

}  // namespace

// Sets the loading text at once; the callbacks clear it on response or failure, so it stays up for
// as long as neither has arrived.
void StandardBannerScene::Request() {
    loadStatus->set_text(std::string(banner_status::kLoading));
    World& game = world();
    AdNetwork& network = ad_network(game);
    Ref<StandardBannerScene> self = ref_as<StandardBannerScene>();
    network.RequestStandardBanner(
        network.ids().standard_banner_zone, kBannerSize,
        [&game, &network, self](const AdResponse& response) {
            game.log().info("on response " + response.response_id);
            with_live_script(self, [](StandardBannerScene& s) {
                s.loadStatus->set_text("");
                s.adStatus->set_text(std::string(banner_status::kLoaded));
            });
            // Stored under the class rather than in the script, so it is kept even when the script
            // is gone and the block above is skipped.
            network.responses().remember<StandardBannerScene>(response.response_id);
        },
        [&game, self](const AdRequestError& error) {
            // A failure leaves adStatus and the remembered id alone: after one good response and
            // one failed request, the bullet still stands and Show() uses the first id.
            with_live_script(self, [](StandardBannerScene& s) { s.loadStatus->set_text(""); });
            game.log().info("Error " + error.message);
        });
}

// Reads the id at the moment of the call, so a request still under way has no effect on it. The
// bullet goes out only when the network reports the opening; on an error it stays.
void StandardBannerScene::Show() {
    World& game = world();
    AdNetwork& network = ad_network(game);
    Ref<StandardBannerScene> self = ref_as<StandardBannerScene>();
    network.ShowStandardBanner(
        network.responses().latest<StandardBannerScene>(), kHorizontalGravity, kVerticalGravity,
        [&game, self](const AdResponse& response) {
            with_live_script(self, [](StandardBannerScene& s) { s.adStatus->set_text(""); });
            game.log().info("onOpenAd " + response.zone_id);
        },
        [&game](const AdShowError& error) { game.log().info("onError " + error.message); });
}

// Takes no id, unlike Show() and Destroy(): the call goes to the network's standard banner as
// such, and the labels and remembered id do not change.
void StandardBannerScene::Hide() {
    ad_network(world()).HideStandardBanner();
}

void StandardBannerScene::Display() {
    ad_network(world()).DisplayStandardBanner();
}

// Picks the banner by the id remembered last, which a response arriving after Show() replaces. The
// id is not cleared here.
void StandardBannerScene::Destroy() {
    AdNetwork& network = ad_network(world());
    network.DestroyStandardBanner(network.responses().latest<StandardBannerScene>());
}

}  // namespace hw

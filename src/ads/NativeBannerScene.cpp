// The native banner placement.

#include "ads/NativeBannerScene.h"

#include <string>

#include "ads/banner_status.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/placement_callback.h"

namespace hw {

// Loads a native banner in two steps that the scene's controls start: Request() obtains a response
// id, and Show() turns the remembered id into content that fill() puts into the scene's elements.
// The id passes between them through the network's responses, keyed by this class, not through a
// field. Both calls return before their outcome is handled in callbacks, which touch the labels
// only while the script is alive.
void NativeBannerScene::Request() {
    loadStatus->set_text(std::string(banner_status::kLoading));
    World& game = world();
    AdNetwork& network = ad_network(game);
    Ref<NativeBannerScene> self = ref_as<NativeBannerScene>();
    network.RequestNativeBanner(
        network.ids().native_banner_zone,
        [&game, &network, self](const AdResponse& response) {
            game.log().info("On Response " + response.response_id);
            with_live_script(self, [](NativeBannerScene& s) {
                s.loadStatus->set_text("");
                s.adStatus->set_text(std::string(banner_status::kLoaded));
            });
            // Outside the live-script check, so a response that arrives after the scene is gone
            // still becomes the id the next Show() uses.
            network.responses().remember<NativeBannerScene>(response.response_id);
        },
        [&game, self](const AdRequestError& error) {
            // Only the loading text is cleared. An id and bullet from an earlier response stay, so
            // Show() still asks for that earlier banner.
            with_live_script(self, [](NativeBannerScene& s) { s.loadStatus->set_text(""); });
            game.log().info("Error " + error.message);
        });
}

void NativeBannerScene::Show() {
    World& game = world();
    AdNetwork& network = ad_network(game);
    Ref<NativeBannerScene> self = ref_as<NativeBannerScene>();
    network.ShowNativeBanner(
        network.responses().latest<NativeBannerScene>(), *this,
        [&game, self](const NativeBannerContent& content) {
            with_live_script(self, [](NativeBannerScene& s) { s.adStatus->set_text(""); });
            game.log().info("onOpenAd " + content.zone_id);
            with_live_script(self, [&content](NativeBannerScene& s) { s.fill(content); });
        },
        [&game](const AdShowError& error) { game.log().info("onError " + error.message); });
}

// Runs only from Show()'s content callback while the script is alive, and uses all six element
// refs, so the scene has to fill each of them. Texts and picture are set first, then the objects
// carrying them are registered with the same content.
void NativeBannerScene::fill(const NativeBannerContent& content) {
    adHeadline->set_text(content.title);
    adCallToAction->set_text(content.call_to_action_text);
    adBody->set_text(content.description);
    adImage->set_texture(content.landscape_image);
    content.RegisterImagePart(adImage->game_object());
    content.RegisterHeadlinePart(adHeadline->game_object());
    content.RegisterCallToActionPart(adCallToAction->game_object());
    content.RegisterBodyPart(adBody->game_object());
    content.RegisterBodyPart(adStatus->game_object());
    content.RegisterBodyPart(loadStatus->game_object());
}

}  // namespace hw

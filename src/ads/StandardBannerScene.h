#pragma once
// The standard banner placement: a banner the network draws over the game.

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/text.h"

namespace hw {

/// Requests, shows, hides, displays again and destroys the standard banner when the scene's
/// controls call it; reports progress in two status labels. Nothing runs by itself. The latest
/// response id is shared by every StandardBannerScene of the world and survives scene loads.
class StandardBannerScene final : public Script {
public:
    /// Shows "(Loading Ad...)" and requests a banner of size code 1 for the standard banner zone.
    void Request();
    /// Shows the remembered banner at horizontal gravity 2, vertical gravity 5.
    void Show();
    /// Hides the banner on screen.
    void Hide();
    /// Displays the hidden banner again.
    void Display();
    /// Destroys the remembered banner.
    void Destroy();

    /// The scene author's labels (not public, filled by the scene).
    /// The operations the scene's controls bind to.
    template <class O>
    static void operations(O& o) {
        o("Request", &StandardBannerScene::Request);
        o("Show", &StandardBannerScene::Show);
        o("Hide", &StandardBannerScene::Hide);
        o("Display", &StandardBannerScene::Display);
        o("Destroy", &StandardBannerScene::Destroy);
    }

    template <class V>
    void fields(V& v) {
        v("loadStatus", loadStatus);
        v("adStatus", adStatus);
    }

private:
    Ref<Text> loadStatus;  ///< "(Loading Ad...)" while a request is under way, else ""
    Ref<Text> adStatus;    ///< a bullet while a banner is loaded, "" once it is shown
};

}  // namespace hw

#pragma once
// The native banner placement: an advert drawn by the game's own interface elements.

#include "platform/ads/ad_records.h"
#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace hw {

/// Requests and shows a native banner when the scene's controls call it: puts the advert's title,
/// call to action, description and landscape picture into its elements and registers them (and
/// both status labels) as the advert's clickable parts. Nothing runs by itself. The latest
/// response id is shared by every NativeBannerScene of the world and survives scene loads.
class NativeBannerScene final : public Script {
public:
    /// Shows "(Loading Ad...)" and requests a native banner for the native banner zone.
    void Request();
    /// Loads the remembered banner's content with this script as the owner of the loading work.
    void Show();

    /// The scene author's elements (not public, filled by the scene).
    /// The operations the scene's controls bind to.
    template <class O>
    static void operations(O& o) {
        o("Request", &NativeBannerScene::Request);
        o("Show", &NativeBannerScene::Show);
    }

    template <class V>
    void fields(V& v) {
        v("adImage", adImage);
        v("adHeadline", adHeadline);
        v("adCallToAction", adCallToAction);
        v("adBody", adBody);
        v("adStatus", adStatus);
        v("loadStatus", loadStatus);
    }

private:
    void fill(const NativeBannerContent& content);

    Ref<RawImage> adImage;     ///< the advert's landscape picture
    Ref<Text> adHeadline;      ///< the advert's title
    Ref<Text> adCallToAction;  ///< the advert's call to action
    Ref<Text> adBody;          ///< the advert's description
    Ref<Text> adStatus;        ///< a bullet while a banner is loaded, "" once it is shown
    Ref<Text> loadStatus;      ///< "(Loading Ad...)" while a request is under way, else ""
};

}  // namespace hw

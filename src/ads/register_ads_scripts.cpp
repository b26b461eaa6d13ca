// The advert placement scripts by name.

#include "ads/register_ads_scripts.h"

#include "ads/InterstitialScene.h"
#include "ads/InterstitialSceneme.h"
#include "ads/MyRewardedScen.h"
#include "ads/MyRewardedScendead.h"
#include "ads/MyRewardedScengarage.h"
#include "ads/NativeBannerScene.h"
#include "ads/StandardBannerScene.h"

namespace hw {

// Ties each of the seven advert placement classes to a name in the registry. The names are plain
// strings, separate from the types: renaming a class does not change its registered name, and a
// new placement needs its own line here.
void register_ads_scripts(ScriptRegistry& registry) {
    registry.add<InterstitialScene>("InterstitialScene");
    registry.add<InterstitialSceneme>("InterstitialSceneme");
    registry.add<MyRewardedScen>("MyRewardedScen");
    registry.add<MyRewardedScendead>("MyRewardedScendead");
    registry.add<MyRewardedScengarage>("MyRewardedScengarage");
    registry.add<StandardBannerScene>("StandardBannerScene");
    registry.add<NativeBannerScene>("NativeBannerScene");
}

}  // namespace hw

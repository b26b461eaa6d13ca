#pragma once
// An interstitial placement that keeps an advert loaded; a control of the scene shows it.

#include "platform/script.h"

namespace hw {

/// Requests an interstitial 1 s after it starts and then every 3 s of game time, for as long as
/// its scene lives; Show() is bound to a control. The latest response id is shared by every
/// InterstitialScene of the world and survives scene loads.
class InterstitialScene final : public Script {
public:
    /// Arms the request schedule.
    void start();
    /// Requests an interstitial for the interstitial zone.
    void Request();
    /// Shows the latest requested interstitial (with none before the first response).
    void Show();

    /// The operations the scene's controls bind to.
    template <class O>
    static void operations(O& o) {
        o("Request", &InterstitialScene::Request);
        o("Show", &InterstitialScene::Show);
    }
};

}  // namespace hw

#pragma once
// An interstitial placement that requests and shows on its own schedule.

#include "platform/script.h"

namespace hw {

/// Requests an interstitial and shows one 1 s after it starts and then every 3 s of game time, for
/// as long as its scene lives; Show() can also be bound to a control. The latest response id is
/// shared by every InterstitialSceneme of the world (not with InterstitialScene) and survives
/// scene loads.
class InterstitialSceneme final : public Script {
public:
    /// Arms the request schedule, then the show schedule.
    void start();
    /// Requests an interstitial for the interstitial zone.
    void Request();
    /// Shows the latest requested interstitial (with none before the first response).
    void Show();

    /// The operations the scene's controls bind to.
    template <class O>
    static void operations(O& o) {
        o("Request", &InterstitialSceneme::Request);
        o("Show", &InterstitialSceneme::Show);
    }
};

}  // namespace hw

#pragma once
// The start-up scene's script: starts the ad network for the whole run and leaves for the next scene.

#include <string>

#include "platform/script.h"

namespace hw {

/// Starts the ad network when its scene starts (application key, consent granted, network log
/// level 3) and offers ChangeScenes to the scene's controls. No fields, no state: a second start
/// of the scene starts the network again.
class FirstScene final : public Script {
public:
    /// Scene start: StartNetwork with the key from the settings, then SetConsent(true), then
    /// SetLogLevel(3), without waiting for the start's answer. The answer only writes a log line
    /// (it may arrive after the scene is gone).
    void start();
    /// Loads the scene `sceneName` in place of all current ones (from the next frame); called by
    /// a control of the start-up scene. An unknown name is the engine's error.
    void ChangeScenes(const std::string& sceneName);

    /// The operation the start-up scene's controls bind to.
    template <class O>
    static void operations(O& o) {
        o("ChangeScenes", &FirstScene::ChangeScenes);
    }
};

}  // namespace hw

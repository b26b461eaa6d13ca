#pragma once
// The loading screen's timed load of the main map.

#include "platform/script.h"
#include "platform/sequence.h"

namespace hw {

/// Brings in "DemoGlobalMap" from the loading screen: waits 3 s of game time after the scene
/// starts, then loads the map in the background with activation held back, and lets it activate
/// as soon as the load reports exactly 0.9. Lives as long as the loading scene.
class LoadController final : public Script {
public:
    /// Scene start: begins the timed load.
    void start();

    /// The class has no fields for scene files.
    template <class V>
    void fields(V&) {}

private:
    Sequence load_main_map();
};

}  // namespace hw

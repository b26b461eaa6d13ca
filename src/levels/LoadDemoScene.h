#pragma once
// Scene changes bound to scene controls.

#include <string_view>

#include "platform/script.h"

namespace hw {

/// Public operations for the scene's controls: load a scene by name, and raise "scenchang" so the
/// camera timer skips its intro the next time its scene starts.
class LoadDemoScene final : public Script {
public:
    /// Asks for the scene `scene_name` in place of the current ones (applied at the start of the
    /// next frame; an unknown name is logged by the engine and changes nothing).
    void LoadScene(std::string_view scene_name);
    /// Stores "scenchang" as 1.
    void scenchangtrue();

    /// The operations the scene's controls bind to.
    template <class O>
    static void operations(O& o) {
        o("LoadScene", &LoadDemoScene::LoadScene);
        o("scenchangtrue", &LoadDemoScene::scenchangtrue);
    }
};

}  // namespace hw

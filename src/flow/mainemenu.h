#pragma once
// The main menu's exit button.

#include "platform/audio/audio_source.h"
#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/button.h"

namespace hw {

/// Wires the main menu's exit button: a click plays `click` and quits the application at once.
/// Sets normal speed (time scale 1) when the main menu starts. Lives with the main menu scene.
class mainemenu final : public Script {
public:
    Ref<Button> exit;        ///< quits the application
    ObjectRef loading;       ///< loading cover of the menu (kept for the scene; not used here)
    Ref<AudioSource> click;  ///< click sound of the exit button

    /// Scene start: time scale 1, then registers the exit handler.
    void start();

    /// Lists the public fields for scene files, in declared order.
    template <class V>
    void fields(V& v) {
        v("exit", exit);
        v("loading", loading);
        v("click", click);
    }

private:
    void quit_game();
};

}  // namespace hw

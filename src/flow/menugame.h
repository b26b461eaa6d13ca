#pragma once
// The buttons of a level's pause, game-over, death and finish panels.

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/button.h"

namespace hw {

/// Wires the ten buttons of a level's four panels: pause and resume switch between the playing
/// screen (time scale 1) and the pause panel (time scale 0); every restart reloads the current
/// scene and every leave loads "garage", both after showing `loading` and setting time scale 1.
/// Sets time scale 1 when the level starts. Lives with the level scene.
class menugame final : public Script {
public:
    Ref<Button> stopb;             ///< pause
    Ref<Button> resumeb;           ///< resume from the pause panel
    Ref<Button> restartb;          ///< restart from the pause panel
    Ref<Button> mainmenub;         ///< leave to the garage from the pause panel
    Ref<Button> restartgameover;   ///< restart from the game-over panel
    Ref<Button> mainmenugameover;  ///< leave to the garage from the game-over panel
    Ref<Button> restartdead;       ///< restart from the death panel
    Ref<Button> mainmenudead;      ///< leave to the garage from the death panel
    Ref<Button> restartfinish;     ///< restart from the finish panel
    Ref<Button> mainmenufinish;    ///< leave to the garage from the finish panel
    ObjectRef menu;                ///< the pause panel
    ObjectRef asli;                ///< the main playing screen
    ObjectRef loading;             ///< cover shown while a scene loads

    /// Scene start: time scale 1, then registers one handler on each button in field order.
    void start();

    /// Lists the public fields for scene files, in declared order.
    template <class V>
    void fields(V& v) {
        v("stopb", stopb);
        v("resumeb", resumeb);
        v("restartb", restartb);
        v("mainmenub", mainmenub);
        v("restartgameover", restartgameover);
        v("mainmenugameover", mainmenugameover);
        v("restartdead", restartdead);
        v("mainmenudead", mainmenudead);
        v("restartfinish", restartfinish);
        v("mainmenufinish", mainmenufinish);
        v("menu", menu);
        v("asli", asli);
        v("loading", loading);
    }

private:
    void pause_level();
    void resume_level();
    void restart_level();
    void leave_to_garage();
};

}  // namespace hw

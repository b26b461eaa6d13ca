#pragma once
// The rewarded placement of the game-over panel.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Keeps a rewarded video requested (1 s after start, then every 2 s of game time) with a ready or
/// not-ready look on its show button. A watched video closes the game-over panel, brings back the
/// main playing screen and sets the time scale to 0 (a control such as the resume button starts
/// time again). The latest response id is shared by every MyRewardedScengarage of the world and
/// survives scene loads.
class MyRewardedScengarage final : public Script {
public:
    ObjectRef on;        ///< show button, ready look
    ObjectRef off;       ///< show button, not-ready look
    ObjectRef sucses;    ///< reward notice
    ObjectRef eroor;     ///< notice shown when the video opens or fails, hidden when it pays
    ObjectRef asli;      ///< main playing screen
    ObjectRef gameover;  ///< game-over panel

    /// Arms the request schedule.
    void start();
    /// Shows the latest requested video (with none before the first response); bound to a button.
    void Show();

    /// The operation a button of the scene binds to.
    template <class O>
    static void operations(O& o) {
        o("Show", &MyRewardedScengarage::Show);
    }

    template <class V>
    void fields(V& v) {
        v("on", on);
        v("off", off);
        v("sucses", sucses);
        v("eroor", eroor);
        v("asli", asli);
        v("gameover", gameover);
    }

private:
    void Show1();
    void back_to_play();
};

}  // namespace hw

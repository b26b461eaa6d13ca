#pragma once
// The rewarded placement that gives a second chance after the player's death.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Keeps a rewarded video requested (1 s after start, then every 2 s of game time) with a ready or
/// not-ready look on its show button. A watched video removes the crashed vehicle and its camera
/// (1 s later), restores time scale 1, switches on the replacement set `gizmozgarage` and removes
/// its own buttons (1 s later), so the chance is given once per scene. The latest response id is
/// shared by every MyRewardedScendead of the world and survives scene loads.
class MyRewardedScendead final : public Script {
public:
    ObjectRef on;            ///< show button, ready look
    ObjectRef off;           ///< show button, not-ready look
    ObjectRef sucses;        ///< reward notice
    ObjectRef eroor;         ///< notice shown when the video opens or fails, hidden when it pays
    ObjectRef vmkcar;        ///< the player's vehicle; looked up by the tag "Player" when not set
    ObjectRef gizmozgarage;  ///< the replacement set switched on by the reward
    ObjectRef vmkcamera;     ///< the vehicle camera; looked up by the tag "VmkCamera" when not set
    ObjectRef deadnot;       ///< the death notice

    /// Fills a missing vehicle or camera by tag, then arms the request schedule.
    void start();
    /// Shows the latest requested video (with none before the first response); bound to a button.
    void Show();

    /// The operation a button of the scene binds to.
    template <class O>
    static void operations(O& o) {
        o("Show", &MyRewardedScendead::Show);
    }

    template <class V>
    void fields(V& v) {
        v("on", on);
        v("off", off);
        v("sucses", sucses);
        v("eroor", eroor);
        v("vmkcar", vmkcar);
        v("gizmozgarage", gizmozgarage);
        v("vmkcamera", vmkcamera);
        v("deadnot", deadnot);
    }

private:
    void Show1();
    void second_chance();
};

}  // namespace hw

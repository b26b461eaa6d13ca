#pragma once
// The rewarded placement that pays coins.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Keeps a rewarded video requested (1 s after start, then every 3 s of game time) with a ready or
/// not-ready look on its show button, and pays 5000 coins into "AllScore" once for each video
/// shown and watched, however often the network reports it (also when the report arrives after
/// the scene is gone). The latest
/// response id is shared by every MyRewardedScen of the world and survives scene loads.
class MyRewardedScen final : public Script {
public:
    ObjectRef on;      ///< show button, ready look
    ObjectRef off;     ///< show button, not-ready look
    ObjectRef sucses;  ///< reward notice
    ObjectRef eroor;   ///< notice shown when the video opens or fails, hidden when it pays

    /// Arms the request schedule.
    void start();
    /// Shows the latest requested video (with none before the first response); bound to a button.
    void Show();

    /// The operation a button of the scene binds to.
    template <class O>
    static void operations(O& o) {
        o("Show", &MyRewardedScen::Show);
    }

    template <class V>
    void fields(V& v) {
        v("on", on);
        v("off", off);
        v("sucses", sucses);
        v("eroor", eroor);
    }

private:
    void Show1();
};

}  // namespace hw

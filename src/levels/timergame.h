#pragma once
// The time limit of a mission.

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/text.h"

namespace hw {

/// The mission clock: counts `timeLeft` down in game time while its object is active and shows
/// it in `startText`. Once it is below zero the mission fails: the playing screen, the clock and
/// the finish go off, the failure marker and the game-over panel come on, this mission's objects
/// go off and time slows to 0.05, every frame while the object stays active. The count is never
/// reset; a fresh count needs a fresh scene.
class timergame final : public Script {
public:
    ObjectRef gameover;        ///< the game-over panel
    ObjectRef finish;          ///< the finish object
    ObjectRef timer;           ///< the mission-clock object
    ObjectRef levelschecpoin;  ///< shown when the mission fails
    ObjectRef thislevel;       ///< this mission's objects
    ObjectRef asli;            ///< the main playing screen
    float timeLeft = 3.0f;     ///< seconds left, counting down in game time
    Ref<Text> startText;       ///< the label showing the whole seconds left

    /// Every frame while active: counts down, shows the digits, and fails the mission below zero.
    void update();

    template <class V>
    void fields(V& v) {
        v("gameover", gameover);
        v("finish", finish);
        v("timer", timer);
        v("levelschecpoin", levelschecpoin);
        v("thislevel", thislevel);
        v("asli", asli);
        v("timeLeft", timeLeft);
        v("startText", startText);
    }
};

}  // namespace hw

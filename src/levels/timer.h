#pragma once
// The start countdown of a level: three, two, one, go.

#include <string>

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/text.h"

namespace hw {

/// Counts `timeLeft` down in game time and shows it in `startText` every frame. Below 1 s the go
/// objects and the main playing screen are shown and the digits hidden; below -1 s the
/// countdown's own object `timer1` is switched off. Runs while its object is active, and does
/// nothing in a frame where game time stands still (time scale 0: a pause).
class timer final : public Script {
public:
    ObjectRef adadtext;     ///< the digits object
    ObjectRef timer1;       ///< the countdown's own object
    ObjectRef asli;         ///< the main playing screen
    ObjectRef go;           ///< the go object
    ObjectRef gotext;       ///< the go text object
    float timeLeft = 3.0f;  ///< seconds left, counting down in game time
    Ref<Text> startText;    ///< the label showing the whole seconds left

    /// Every frame: counts down, shows the digits and switches the objects at the thresholds.
    void update();

    template <class V>
    void fields(V& v) {
        v("adadtext", adadtext);
        v("timer1", timer1);
        v("asli", asli);
        v("go", go);
        v("gotext", gotext);
        v("timeLeft", timeLeft);
        v("startText", startText);
    }

private:
    std::string beeped_;  ///< the digits the latest beep was for
    bool went_ = false;   ///< the go sound was played
};

}  // namespace hw

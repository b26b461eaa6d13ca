#pragma once
// The on-foot character's animation driver: follows the clip the controller asks for with a
// cross-fade on the model's animation and applies the playback speed it wants.

#include <string>
#include <utility>

#include "platform/animation.h"
#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Sits on the character object beside its controller; `model` is the object whose Animation holds
/// the clips. The controller writes the wanted clip into Action (taken up by the next frame's
/// update with a 0.3 s cross-fade that stops the other clips of the layer) and calls SetSpeed every
/// frame. Without a model or an animation on it, it warns once and stays inert for good.
class SimpleRpgAnimator final : public Script {
public:
    ObjectRef model;  ///< the character model carrying the Animation with the clips

    /// Scene start: warns and switches the driver off when the model or its animation is missing.
    void start();
    /// Every frame: cross-fades to the wanted clip when it differs from the one last faded to.
    void update();

    /// The clip the controller wants ("" until it asks).
    const std::string& Action() const { return _action; }
    /// Records the wanted clip; the cross-fade happens at the next update.
    void Action(std::string action) { _action = std::move(action); }
    /// Sets the playback speed of the clip last faded to (not the one just asked for) to `n`, when
    /// the driver works, the model has that clip and its speed differs from `n`.
    void SetSpeed(float n);

    /// The operations offered to the controllers and to controls.
    template <class O>
    static void operations(O& o) {
        o("Action", static_cast<void (SimpleRpgAnimator::*)(std::string)>(&SimpleRpgAnimator::Action));
        o("SetSpeed", &SimpleRpgAnimator::SetSpeed);
    }

    template <class V>
    void fields(V& v) {
        v("model", model);
    }

private:
    Animation* animation();

    bool _active = true;
    std::string _action;
    std::string _animation;
};

}  // namespace hw

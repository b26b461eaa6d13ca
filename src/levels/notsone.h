#pragma once
// A notice shown once, until the player dismisses it.

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/ui/button.h"

namespace hw {

/// A one-time notice with its own camera and canvas. Once dismissed with `b2` ("not1" stored as
/// "1") it shows `levels` and removes its own object at every later scene start.
class notsone final : public Script {
public:
    Ref<Button> b2;    ///< the dismiss button
    ObjectRef canvas;  ///< the notice's canvas
    ObjectRef camera;  ///< the notice's camera
    ObjectRef levels;  ///< the level's objects, shown once the notice is gone

    /// When the scene starts: removes itself when already dismissed, and binds `b2`.
    void start();

    template <class V>
    void fields(V& v) {
        v("b2", b2);
        v("canvas", canvas);
        v("camera", camera);
        v("levels", levels);
    }

private:
    void dismiss();
};

}  // namespace hw

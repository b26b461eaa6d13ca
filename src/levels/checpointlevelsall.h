#pragma once
// The area around a mission: time nearly stands still and the mission's canvas is shown.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// When the player enters the trigger on its object: time scale 0.02 and the mission canvas in
/// place of the main one. When any collider leaves (no tag test, so another collider leaving
/// undoes it even with the player still inside): time scale 1 and the main canvas back.
class checpointlevelsall final : public Script {
public:
    ObjectRef canvas;      ///< the mission canvas
    ObjectRef canvasasli;  ///< the main canvas

    /// Acts only on the player.
    void on_trigger_enter(Collider& other);
    /// Acts on every collider that leaves.
    void on_trigger_exit(Collider& other);

    template <class V>
    void fields(V& v) {
        v("canvas", canvas);
        v("canvasasli", canvasasli);
    }
};

}  // namespace hw

#pragma once
// A death trigger of a mission.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// When the player enters the trigger on its object: hides `a` and shows `b`, `c` and `camera`
/// (as the scenes use it: the playing screen goes, the death panel and its camera come). Other
/// colliders are ignored.
class dead final : public Script {
public:
    ObjectRef a;       ///< hidden when the player dies
    ObjectRef b;       ///< shown when the player dies
    ObjectRef c;       ///< shown when the player dies
    ObjectRef camera;  ///< shown when the player dies

    /// Acts only on the player.
    void on_trigger_enter(Collider& other);

    template <class V>
    void fields(V& v) {
        v("a", a);
        v("b", b);
        v("c", c);
        v("camera", camera);
    }
};

}  // namespace hw

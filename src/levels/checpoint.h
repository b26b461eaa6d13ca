#pragma once
// One checkpoint of a mission course.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// While the player stays in the trigger on its object: hides this checkpoint, shows the next
/// one and the flash. Harmless to repeat; other colliders are ignored.
class checpoint final : public Script {
public:
    ObjectRef a;      ///< this checkpoint's object
    ObjectRef b;      ///< the next object to show
    ObjectRef flash;  ///< the short flash overlay

    /// Every physics step a collider stays inside; acts only on the player.
    void on_trigger_stay(Collider& other);

    template <class V>
    void fields(V& v) {
        v("a", a);
        v("b", b);
        v("flash", flash);
    }
};

}  // namespace hw

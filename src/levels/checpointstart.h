#pragma once
// The start trigger of a mission.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// While the player stays in the trigger on its object: hides the start marker and shows the
/// first checkpoint, the mission timer object (which starts the clock) and the flash. Harmless to
/// repeat; other colliders are ignored.
class checpointstart final : public Script {
public:
    ObjectRef checpointA;  ///< the first checkpoint
    ObjectRef startA;      ///< the start marker
    ObjectRef timer;       ///< the mission timer object
    ObjectRef flash;       ///< the short flash overlay

    /// Every physics step a collider stays inside; acts only on the player.
    void on_trigger_stay(Collider& other);

    template <class V>
    void fields(V& v) {
        v("checpointA", checpointA);
        v("startA", startA);
        v("timer", timer);
        v("flash", flash);
    }
};

}  // namespace hw

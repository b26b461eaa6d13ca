#pragma once
// The garage door: open while the player is inside its trigger.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// Opens the door when a collider tagged "Player" enters the trigger on its object and closes it
/// when any collider leaves (no tag test), so another collider leaving closes it on the player.
class dorgarage final : public Script {
public:
    ObjectRef dorclose;  ///< the closed door
    ObjectRef dorOPEN;   ///< the open door

    /// Opens the door for the player.
    void on_trigger_enter(Collider& other);
    /// Closes the door for any collider.
    void on_trigger_exit(Collider& other);

    template <class V>
    void fields(V& v) {
        v("dorclose", dorclose);
        v("dorOPEN", dorOPEN);
    }
};

}  // namespace hw

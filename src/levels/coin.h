#pragma once
// A coin pick-up.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// While the player stays in the trigger on its object, once: adds 100 coins to the stored
/// balance, asks for its own object's removal (at the end of the frame) and makes a copy of the
/// `coinnot` notice where the template itself is placed. The removal is asked for before the copy
/// so that a missing notice template costs the notice only, never a second payout. Once its
/// removal is pending it pays no more, even when further physics steps of the same frame report
/// the player again.
class coin final : public Script {
public:
    ObjectRef coinnot;  ///< template of the pick-up notice

    /// Every physics step a collider stays inside; acts only on the player.
    void on_trigger_stay(Collider& other);

    template <class V>
    void fields(V& v) {
        v("coinnot", coinnot);
    }
};

}  // namespace hw

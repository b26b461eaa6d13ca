#pragma once
// One of a pair of triggers that switch the scene between two sky-and-light set-ups.

#include <memory>

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/render/material.h"
#include "platform/script.h"

namespace hw {

/// While the player stays in the trigger on its object: the sky becomes `skyMat`, this set-up's
/// light comes on and the other's goes off, this trigger goes off and the other one comes on (so
/// two of them, each naming the other, take turns). Other colliders change nothing.
class changsky final : public Script {
public:
    std::shared_ptr<Material> skyMat;  ///< the sky of this set-up
    ObjectRef thislight;               ///< this set-up's light
    ObjectRef otherlight;              ///< the other set-up's light
    ObjectRef thistriger;              ///< this trigger's object
    ObjectRef othertriger;             ///< the other set-up's trigger object

    /// Every physics step a collider stays inside; acts only on the player.
    void on_trigger_stay(Collider& other);

    template <class V>
    void fields(V& v) {
        v("skyMat", skyMat);
        v("thislight", thislight);
        v("otherlight", otherlight);
        v("thistriger", thistriger);
        v("othertriger", othertriger);
    }

private:
    bool warned_no_sky_ = false;
};

}  // namespace hw

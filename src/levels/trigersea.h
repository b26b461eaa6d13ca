#pragma once
// Clears the scene-change flag when something leaves the sea trigger.

#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// When any collider leaves the trigger on its object (the player or not), stores "scenchang" as 0,
/// so the camera timer plays its intro at the next start of its scene.
class trigersea final : public Script {
public:
    /// A collider left the trigger: lowers "scenchang".
    void on_trigger_exit(Collider& other);
};

}  // namespace hw

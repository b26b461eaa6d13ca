#pragma once
// Tells the driving events of the hits the player's car takes.

#include "platform/handles.h"
#include "platform/physics/collision.h"
#include "platform/script.h"

namespace hw {

/// Placed on a drivable car beside its VehicleController. A collision with anything solid that
/// is not the ground under the wheels raises a DriveEvents Hit at the next fixed step, with the
/// collision's impulse (mass times the closing speed along the contact normal) and the speed
/// the car lost in it, when that loss reaches `minSpeedLost` km/h.
class CarImpacts final : public Script {
public:
    float minSpeedLost = 8.0f;  ///< km/h a hit must cost before it is told

    void fixed_update();
    void on_collision_enter(Collision& collision);

    template <class V>
    void fields(V& v) {
        v("minSpeedLost", minSpeedLost);
    }

private:
    float speed_before_ = 0.0f;  ///< m/s at the previous fixed step
    bool pending_ = false;       ///< a hit happened in the latest physics step
    float impulse_ = 0.0f;
    Vector3 where_;
};

}  // namespace hw

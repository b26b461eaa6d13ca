#pragma once
// The console's hands on the wheel: the vehicle autopilot's controls applied to the player's car.

#include "engine/input/input_service.h"
#include "engine/vehicle/autopilot.h"
#include "platform/math/vector3.h"
#include "platform/world.h"

namespace hw {

/// True for an object the autopilot can drive: it carries a Rigidbody (the car's body).
bool is_drivable_car(const GameObject& object);

/// Steers one car frame by frame toward a point through the input axes "Vertical" and
/// "Horizontal" and the button "Jump", as a player would. Made by a drive command for its
/// duration; let_go() hands the controls back (also done when it is destroyed).
class CarDriver {
public:
    /// A driver using `input`, which must outlive it.
    explicit CarDriver(InputService& input) : input_(input) {}
    CarDriver(const CarDriver&) = delete;
    CarDriver& operator=(const CarDriver&) = delete;
    ~CarDriver() { let_go(); }

    /// Sets the controls of the coming frame for driving `car` toward `target` (world space);
    /// `dt` is the game time since the previous call (0 while the game stands still).
    void steer(GameObject& car, Vector3 target, float dt);
    /// Releases the axes and the handbrake.
    void let_go();

private:
    InputService& input_;
    AutopilotState state_;
    bool holding_ = false;
};

}  // namespace hw

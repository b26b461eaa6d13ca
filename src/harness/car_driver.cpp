// The vehicle autopilot's controls applied to the player's car.

#include "harness/car_driver.h"

#include "platform/physics/rigidbody.h"

namespace hw {

bool is_drivable_car(const GameObject& object) {
    return object.get_component<Rigidbody>() != nullptr;
}

void CarDriver::steer(GameObject& car, Vector3 target, float dt) {
    CarPose pose;
    pose.position = car.position();
    pose.rotation = car.rotation();
    // The dot product keeps the speed along the car's nose: sideways sliding adds nothing, and
    // rolling backward gives a negative value.
    if (const Rigidbody* body = car.get_component<Rigidbody>())
        pose.forward_speed = dot(body->velocity(), car.forward());
    apply_controls(input_, autopilot_controls(pose, target, dt, state_));
    holding_ = true;
}

void CarDriver::let_go() {
    // Makes a second call harmless: the destructor after an explicit let_go leaves inputs set by
    // others in the meantime alone.
    if (!holding_) return;
    holding_ = false;
    state_ = AutopilotState{};
    release_controls(input_);
}

}  // namespace hw

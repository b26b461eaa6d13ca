/*
 * Turns one- and two-finger gestures into orbit and zoom of a follow camera. Every frame, update()
 * hands the touches to _step_input; each physics step takes the gathered gesture back, adjusts
 * wanted distance and orientation, and then places the camera. The shared stages are OrbitSteps
 * calls that receive this object.
 */
#include "camera/MobileSimpleRpgCamera.h"

#include "camera/orbit_steps.h"
#include "camera/orbit_yaw.h"
#include "platform/input.h"
#include "platform/world.h"

namespace hw {

namespace {

using Steps = OrbitSteps<MobileSimpleRpgCamera>;

/// Distance in pixels between the first two fingers.
float finger_spread(const Touch& first, const Touch& second) {
    return hw::distance(first.position, second.position);
}

}  // namespace

void MobileSimpleRpgCamera::start() {
    Steps::start(*this, "MobileSimpleRpgCamera: No initial target set");
}

void MobileSimpleRpgCamera::update() {
    _step_input.after_frame(world(), input(world()));
    if (target.get() != nullptr) Steps::fade_own_body(*this);
    if (collisionStyle == CameraCollisionStyle::TopDown) Steps::restore(*this, world().delta_time());
}

void MobileSimpleRpgCamera::fixed_update() {
    // Taken ahead of the target check, so gestures made without a target are used up instead of
    // piling up until one appears.
    const TouchStep in = _step_input.take(world(), input(world()));
    GameObject* followed = target.get();
    if (!followed) return;
    const float dt = world().delta_time();
    const int touches = in.count();
    const Touch first = in.at(0);
    const Touch second = in.at(1);

    if (_controllable && touches == 2) {
        if (first.phase == TouchPhase::kBegan || second.phase == TouchPhase::kBegan) {
            // The landing spread stays the baseline even if the fingers have moved since: landed
            // 100 px apart and now at 120, the 20 px count in the next kMoved step.
            _previous_distance = in.landing_spread.value_or(finger_spread(first, second));
        } else if (first.phase == TouchPhase::kMoved || second.phase == TouchPhase::kMoved) {
            const float spread = finger_spread(first, second);
            _wanted_distance -= (_previous_distance - spread) * zoomSpeed;
            _previous_distance = spread;
        }
    }
    Steps::clamp_wanted_distance(*this);

    const bool first_moving = touches >= 1 && first.phase == TouchPhase::kMoved;
    if (allowRotation && first_moving) {
        if (_controllable) {
            Steps::turn(*this, first.delta_position.x, first.delta_position.y);
            if (touches == 1) {
                if (rotateObjects) Steps::turn_objects(*this);
                Steps::adopt_origin(*this);
            }
        }
    } else if (touches == 0 || !_controllable) {
        // While input is accepted, a finger resting on the screen reaches neither branch, so the
        // view holds.
        Steps::settle(*this, *followed, dt);
    }

    Steps::ease_collide_and_place(*this, *followed, dt, 0.0f);
}

void MobileSimpleRpgCamera::ClampRotation() {
    wrap_orbit_yaw(originRotation, _input_rotation);
}

}  // namespace hw

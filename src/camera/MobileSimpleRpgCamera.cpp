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
    if (target.get() != nullptr) Steps::fade_own_body(*this);
    if (collisionStyle == CameraCollisionStyle::TopDown) Steps::restore(*this, world().delta_time());
}

void MobileSimpleRpgCamera::fixed_update() {
    GameObject* followed = target.get();
    if (!followed) return;
    const float dt = world().delta_time();
    const Input& in = input(world());
    const int touches = in.touch_count();

    if (_controllable && touches == 2) {
        const Touch first = in.touch(0);
        const Touch second = in.touch(1);
        if (first.phase == TouchPhase::kBegan || second.phase == TouchPhase::kBegan) {
            _previous_distance = finger_spread(first, second);
        } else if (first.phase == TouchPhase::kMoved || second.phase == TouchPhase::kMoved) {
            const float spread = finger_spread(first, second);
            _wanted_distance -= (_previous_distance - spread) * zoomSpeed;
            _previous_distance = spread;
        }
    }
    Steps::clamp_wanted_distance(*this);

    const bool first_moving = touches >= 1 && in.touch(0).phase == TouchPhase::kMoved;
    if (allowRotation && first_moving) {
        if (_controllable) {
            const Vector2 motion = in.touch(0).delta_position;
            Steps::turn(*this, motion.x, motion.y);
            if (touches == 1) {
                if (rotateObjects) Steps::turn_objects(*this);
                Steps::adopt_origin(*this);
            }
        }
    } else if (touches == 0 || !_controllable) {
        Steps::settle(*this, *followed, dt);
    }

    Steps::ease_collide_and_place(*this, *followed, dt, 0.0f);
}

void MobileSimpleRpgCamera::ClampRotation() {
    wrap_orbit_yaw(originRotation, _input_rotation);
}

}  // namespace hw

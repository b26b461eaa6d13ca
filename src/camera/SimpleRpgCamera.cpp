/*
 * Drives an orbit camera from mouse drags, the wheel and two zoom keys. The frame loop collects
 * input, times held keys and manages the pointer lock; the physics loop takes the collected input,
 * updates wanted distance and orientation, and places the camera. The hold timers written per
 * frame decide in the physics step whether a held key repeats.
 */
#include "camera/SimpleRpgCamera.h"

#include "camera/orbit_steps.h"
#include "camera/orbit_yaw.h"
#include "platform/world.h"

namespace hw {

namespace {

using Steps = OrbitSteps<SimpleRpgCamera>;

constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

}  // namespace

void SimpleRpgCamera::start() {
    Steps::start(*this, "SimpleRpgCamera: No initial target set");
}

void SimpleRpgCamera::update() {
    const float dt = world().delta_time();
    Input& in = input(world());
    // Has to stay ahead of the early return below, or input from drag frames without a physics
    // step would be lost.
    _step_input.after_frame(world(), in, zoomInAlt, zoomOutAlt);
    const bool has_target = target.get() != nullptr;
    if (has_target) Steps::fade_own_body(*this);
    if (has_target && _controllable) {
        _zoom_in_timer = in.get_key(zoomInAlt) ? _zoom_in_timer + dt : 0.0f;
        _zoom_out_timer = in.get_key(zoomOutAlt) ? _zoom_out_timer + dt : 0.0f;
        if (lockCursor && (in.get_mouse_button(kLeftButton) || in.get_mouse_button(kRightButton))) {
            // A press alone does not lock the pointer; the first motion with a button down does.
            const bool pointer_moved = in.get_axis("Mouse X") != 0.0f || in.get_axis("Mouse Y") != 0.0f;
            if (pointer_moved && !in.cursor_locked()) in.set_cursor_locked(true);
            return;
        }
    }
    // Also reached when the target or control is lost during a drag, so the pointer does not stay
    // locked.
    if (in.cursor_locked()) in.set_cursor_locked(false);
    if (collisionStyle == CameraCollisionStyle::TopDown) Steps::restore(*this, dt);
}

void SimpleRpgCamera::fixed_update() {
    const MouseStep in = _step_input.take(world(), input(world()), zoomInAlt, zoomOutAlt);
    GameObject* followed = target.get();
    if (!followed) return;
    const float dt = world().delta_time();

    if (_controllable) {
        // Wheel and key presses arrive as flags, so several notches within one step still move one
        // zoomSpeed; zooming out wins when both directions are set.
        if (in.wheel_out || in.zoom_out_pressed || _zoom_out_timer > zoomAltDelay)
            _wanted_distance += zoomSpeed;
        else if (in.wheel_in || in.zoom_in_pressed || _zoom_in_timer > zoomAltDelay)
            _wanted_distance -= zoomSpeed;
    }
    Steps::clamp_wanted_distance(*this);

    const bool right_held = in.right_held;
    if (allowRotation && (in.left_held || right_held)) {
        if (_controllable) {
            Steps::turn(*this, in.mouse_x, in.mouse_y);
            if (right_held) {
                if (rotateObjects) Steps::turn_objects(*this);
                Steps::adopt_origin(*this);
            }
        }
    } else {
        Steps::settle(*this, *followed, dt);
    }

    Steps::ease_collide_and_place(*this, *followed, dt, targetOffset.x);
}

void SimpleRpgCamera::ClampRotation() {
    wrap_orbit_yaw(originRotation, _input_rotation);
}

}  // namespace hw

/*
 * Runs the touch character as a thin layer over OnFootMotion. Inputs written from outside are
 * checked and stored at any time, and the next fixed_update moves the character from them. Each
 * update passes on the animation speed and offers the first touch as a destination.
 */
#include "character/MobileSimpleRpgPlayerController.h"

#include <cmath>

#include "character/on_foot_motion.h"
#include "platform/input.h"
#include "platform/world.h"

namespace hw {

namespace {

using Motion = OnFootMotion<MobileSimpleRpgPlayerController>;

}  // namespace

// A refused write leaves the old velocity in place; refusals are recorded apart from those of
// InputX and InputY.
void MobileSimpleRpgPlayerController::Velocity(Vector3 velocity) {
    if (accept_on_foot_write(world().log(), kScriptName, "Velocity", is_finite_vector(velocity),
                             on_foot_value_text(velocity), _refused.velocity))
        _velocity = velocity;
}

void MobileSimpleRpgPlayerController::InputX(float x) {
    if (accept_on_foot_write(world().log(), kScriptName, "InputX", std::isfinite(x), on_foot_value_text(x),
                             _refused.input_x))
        _input_x = x;
}

void MobileSimpleRpgPlayerController::InputY(float y) {
    if (accept_on_foot_write(world().log(), kScriptName, "InputY", std::isfinite(y), on_foot_value_text(y),
                             _refused.input_y))
        _input_y = y;
}

void MobileSimpleRpgPlayerController::start() {
    Motion::take_parts(*this);
}

void MobileSimpleRpgPlayerController::update() {
    _animator->SetSpeed(_animation_speed);
    Input& in = input(world());
    // Repeats every frame while a touch is listed, so a resting or dragged finger keeps picking;
    // later touches are ignored.
    if (_controllable && clickToMove && in.touch_count() > 0)
        Motion::pick_destination(*this, in.touch(0).position);
}

void MobileSimpleRpgPlayerController::fixed_update() {
    // The argument is evaluated first, so begin_step completes before finish_step starts and its
    // result passes straight through.
    Motion::finish_step(*this, Motion::begin_step(*this));
}

void MobileSimpleRpgPlayerController::on_controller_collider_hit(ControllerColliderHit& hit) {
    Motion::contact(*this, hit);
}

void MobileSimpleRpgPlayerController::FallingDamage(float fall_distance) {
    world().log().info(fall_report_text(fall_distance));
}

}  // namespace hw

/*
 * Turns keyboard and mouse input into the state that OnFootMotion moves the character by. Button
 * and key presses are handled per frame in update, while the movement axes are read per physics
 * step in fixed_update, between the two halves of the shared motion. Both hooks work on the same
 * grounded flag, velocity and autorun switch.
 */
#include "character/SimpleRpgPlayerController.h"

#include "character/on_foot_motion.h"
#include "platform/input.h"
#include "platform/world.h"

namespace hw {

namespace {

using Motion = OnFootMotion<SimpleRpgPlayerController>;

constexpr int kLeftButton = 0;
constexpr int kMiddleButton = 2;

}  // namespace

void SimpleRpgPlayerController::Velocity(Vector3 velocity) {
    if (accept_on_foot_write(world().log(), kScriptName, "Velocity", is_finite_vector(velocity),
                             on_foot_value_text(velocity), _refused.velocity))
        _velocity = velocity;
}

void SimpleRpgPlayerController::start() {
    Motion::take_parts(*this);
    _wanted_position = _t->position();
}

void SimpleRpgPlayerController::update() {
    Input& in = input(world());
    // Neither this toggle nor the run toggle below depends on _controllable, unlike jumping and
    // click-to-move.
    if (in.get_mouse_button_down(kMiddleButton)) _autorun = !_autorun;
    if (_grounded && _controllable && in.get_button_down("Jump")) {
        // Clearing the flag at once keeps another press from jumping again until it is set back;
        // only the vertical velocity is replaced, so horizontal motion carries into the jump.
        _grounded = false;
        _velocity.y = jumpPower;
    }
    if (in.get_key_down(KeyCode::kR)) _running = !_running;
    if (_controllable && clickToMove && in.get_mouse_button(kLeftButton))
        Motion::pick_destination(*this, in.mouse_position());
    _animator->SetSpeed(_animation_speed);
}

void SimpleRpgPlayerController::fixed_update() {
    // Must come before the axes are read; the returned value is held for finish_step.
    const float diagonal = Motion::begin_step(*this);
    if (_controllable && keyboardControl) {
        Input& in = input(world());
        _input_x = in.get_axis("Horizontal");
        _input_y = in.get_axis("Vertical");
    }
    // Autorun fills in full forward input only when there is none: 0 becomes 1, while -0.4 is kept
    // and switches autorun off, handing control back to the player.
    if (_autorun) {
        if (_input_y == 0.0f)
            _input_y = 1.0f;
        else
            _autorun = false;
    }
    Motion::finish_step(*this, diagonal);
}

void SimpleRpgPlayerController::on_controller_collider_hit(ControllerColliderHit& hit) {
    Motion::contact(*this, hit);
}

void SimpleRpgPlayerController::FallingDamage(float fall_distance) {
    world().log().info(fall_report_text(fall_distance));
}

}  // namespace hw

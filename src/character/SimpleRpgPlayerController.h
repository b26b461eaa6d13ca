#pragma once
// The on-foot character controller for keyboard and mouse, with click-to-move on tagged ground.

#include <string>
#include <vector>

#include "character/SimpleRpgAnimator.h"
#include "character/on_foot_refusals.h"
#include "platform/handles.h"
#include "platform/math/vector3.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collision.h"
#include "platform/script.h"

namespace hw {

template <class Controller>
struct OnFootMotion;

/// Moves the on-foot character once per physics step through the capsule mover on its object:
/// the "Horizontal" axis turns it (3 degrees a step at full input with the defaults, per step and
/// not per second) or strafes while the right mouse button is held, "Vertical" walks or runs,
/// "Jump" jumps from the ground, R toggles running, the middle button toggles autorun, and with
/// clickToMove a held left button sets a destination on tagged ground. Keeps its own velocity
/// (units per second), grounded state and fall height, logs falls beyond fallThreshold, and tells
/// the SimpleRpgAnimator on the same object which clip to play and how fast.
class SimpleRpgPlayerController final : public Script {
public:
    /// Name used in this class's warnings.
    static constexpr const char* kScriptName = "SimpleRpgPlayerController";

    bool clickToMove = false;                ///< a held left button sets a destination on tagged ground
    std::vector<std::string> clickableTags;  ///< tags of the objects whose surface can be clicked
    bool keyboardControl = true;             ///< read "Horizontal" and "Vertical" each physics step
    float walkSpeed = 3.0f;                  ///< forward speed when not running, units per second
    float runSpeed = 6.0f;                   ///< forward speed when running, units per second
    float backpedalSpeed = 3.0f;             ///< speed whenever the forward input is negative
    float turnSpeed = 6.0f;                  ///< full input turns turnSpeed × 0.5 degrees per physics step
    float jumpPower = 8.0f;                  ///< upward speed at take-off, units per second
    float gravity = 20.0f;                   ///< downward acceleration, units per second squared
    float slopeLimit = 55.0f;     ///< walkable when normal.y × 90 ≥ this; also the mover's limit
    float fallThreshold = 10.0f;  ///< drop a fall may have before it is reported, units
    float antiBunny = 0.75f;      ///< downward part of the grounded direction, times the speed

    /// Scene start: takes the mover and the driver, hands over the slope limit and puts the
    /// click-to-move destination on the starting position.
    void start();
    /// Every frame: autorun and run toggles, jump, click-to-move pick, then the driver's speed.
    void update();
    /// Every physics step: reads the axes, then moves the character (see OnFootMotion).
    void fixed_update();
    /// A contact of the capsule's move (during fixed_update).
    void on_controller_collider_hit(ControllerColliderHit& hit);

    /// Writes "Fell <distance> units." to the log (info); the controller passes the part of a
    /// landing's drop beyond fallThreshold.
    void FallingDamage(float fall_distance);

    /// True while the character stands on walkable ground.
    bool Grounded() const { return _grounded; }
    /// Overrides the grounded flag.
    void Grounded(bool grounded) { _grounded = grounded; }
    /// The character's own world velocity, units per second.
    Vector3 Velocity() const { return _velocity; }
    /// Overrides the velocity, units per second; a value that is not finite is refused with a warning.
    void Velocity(Vector3 velocity);
    /// Turn / strafe input, -1 to 1 (cleared by every turn).
    float InputX() const { return _input_x; }
    /// Forward input, -1 to 1 (negative backwards).
    float InputY() const { return _input_y; }
    /// Strafe input; always 0.
    float InputS() const { return _input_s; }
    /// The turn input applied in the last physics step, 0 when the character did not turn.
    float Rotation() const { return _rotation; }
    /// Height from which the current fall is measured.
    float FallPosition() const { return _fall_start; }
    /// Overrides the height a fall is measured from.
    void FallPosition(float height) { _fall_start = height; }
    /// True while player input is accepted.
    bool Controllable() const { return _controllable; }
    /// Accepts or ignores player input.
    void Controllable(bool controllable) { _controllable = controllable; }

    /// The operations offered to controls and other scripts.
    template <class O>
    static void operations(O& o) {
        o("FallingDamage", &SimpleRpgPlayerController::FallingDamage);
        o("Controllable",
          static_cast<void (SimpleRpgPlayerController::*)(bool)>(&SimpleRpgPlayerController::Controllable));
    }

    template <class V>
    void fields(V& v) {
        v("clickToMove", clickToMove);
        v("clickableTags", clickableTags);
        v("keyboardControl", keyboardControl);
        v("walkSpeed", walkSpeed);
        v("runSpeed", runSpeed);
        v("backpedalSpeed", backpedalSpeed);
        v("turnSpeed", turnSpeed);
        v("jumpPower", jumpPower);
        v("gravity", gravity);
        v("slopeLimit", slopeLimit);
        v("fallThreshold", fallThreshold);
        v("antiBunny", antiBunny);
    }

private:
    friend struct OnFootMotion<SimpleRpgPlayerController>;

    bool _controllable = true;
    bool _running = true;
    bool _grounded = false;
    float _speed = 0.0f;
    bool _autorun = false;
    Vector3 _velocity;
    float _fall_start = 0.0f;
    float _input_x = 0.0f;
    float _input_y = 0.0f;
    float _input_s = 0.0f;
    float _rotation = 0.0f;
    Vector3 _last_position;
    float _animation_speed = 1.0f;
    float _move_speed = 0.0f;
    Vector3 _wanted_position;
    Vector3 _last_wanted_position;
    float _last_distance = 0.0f;
    ObjectRef _t;
    Ref<CharacterController> _controller;
    Ref<SimpleRpgAnimator> _animator;
    bool _warned_no_camera = false;  ///< the missing main camera was reported
    OnFootRefusals _refused;         ///< refused writes already reported
};

}  // namespace hw

#pragma once
// The touch-screen variant of the on-foot character controller.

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

/// The movement model of SimpleRpgPlayerController steered through the writable InputX and
/// InputY instead of keys and axes: no jump, no run toggle (always running), no autorun, and
/// click-to-move follows the first touch. The right mouse button still makes the sideways input
/// strafe. No destination is pending at start.
class MobileSimpleRpgPlayerController final : public Script {
public:
    /// Name used in this class's warnings.
    static constexpr const char* kScriptName = "MobileSimpleRpgPlayerController";

    bool clickToMove = false;                ///< a touch sets a destination on tagged ground
    std::vector<std::string> clickableTags;  ///< tags of the objects whose surface can be touched
    float walkSpeed = 3.0f;                  ///< kept for the scene files; running is always on
    float runSpeed = 6.0f;                   ///< forward speed, units per second
    float backpedalSpeed = 3.0f;             ///< speed whenever the forward input is negative
    float turnSpeed = 6.0f;                  ///< full input turns turnSpeed × 0.5 degrees per physics step
    float jumpSower = 8.0f;                  ///< kept for the scene files; there is no jump input
    float gravity = 20.0f;                   ///< downward acceleration, units per second squared
    float slopeLimit = 55.0f;     ///< walkable when normal.y × 90 ≥ this; also the mover's limit
    float fallThreshold = 10.0f;  ///< drop a fall may have before it is reported, units
    float antiBunny = 0.75f;      ///< downward part of the grounded direction, times the speed

    /// Scene start: takes the mover and the driver and hands over the slope limit.
    void start();
    /// Every frame: the driver's speed, then the touch click-to-move pick.
    void update();
    /// Every physics step: moves the character from the written inputs (see OnFootMotion).
    void fixed_update();
    /// A contact of the capsule's move (during fixed_update).
    void on_controller_collider_hit(ControllerColliderHit& hit);

    /// Writes "Fell <distance> units." to the log (info).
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
    /// Writes the turn / strafe input (-1 to 1); the last value before a physics step counts. A
    /// value that is not finite is refused: the input stays, and one warning is written per run
    /// of refused writes.
    void InputX(float x);
    /// Forward input, -1 to 1 (negative backwards).
    float InputY() const { return _input_y; }
    /// Writes the forward input (-1 to 1); it stays until written again or a destination takes over.
    /// A value that is not finite is refused as InputX refuses it.
    void InputY(float y);
    /// Strafe input; always 0.
    float InputS() const { return _input_s; }
    /// The turn input applied in the last physics step, 0 when the character did not turn.
    float Rotation() const { return _rotation; }
    /// Height from which the current fall is measured.
    float FallPosition() const { return _fall_start; }
    /// Overrides the height a fall is measured from.
    void FallPosition(float height) { _fall_start = height; }
    /// True while touches may set destinations.
    bool Controllable() const { return _controllable; }
    /// Lets touches set destinations or not (written inputs move the character either way).
    void Controllable(bool controllable) { _controllable = controllable; }

    /// The operations offered to the on-screen controls and other scripts.
    template <class O>
    static void operations(O& o) {
        o("FallingDamage", &MobileSimpleRpgPlayerController::FallingDamage);
        o("InputX", static_cast<void (MobileSimpleRpgPlayerController::*)(float)>(
                        &MobileSimpleRpgPlayerController::InputX));
        o("InputY", static_cast<void (MobileSimpleRpgPlayerController::*)(float)>(
                        &MobileSimpleRpgPlayerController::InputY));
        o("Controllable", static_cast<void (MobileSimpleRpgPlayerController::*)(bool)>(
                              &MobileSimpleRpgPlayerController::Controllable));
    }

    template <class V>
    void fields(V& v) {
        v("clickToMove", clickToMove);
        v("clickableTags", clickableTags);
        v("walkSpeed", walkSpeed);
        v("runSpeed", runSpeed);
        v("backpedalSpeed", backpedalSpeed);
        v("turnSpeed", turnSpeed);
        v("jumpSower", jumpSower);
        v("gravity", gravity);
        v("slopeLimit", slopeLimit);
        v("fallThreshold", fallThreshold);
        v("antiBunny", antiBunny);
    }

private:
    friend struct OnFootMotion<MobileSimpleRpgPlayerController>;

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

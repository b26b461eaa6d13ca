// The car: suspension, tyre grip, engine and brakes as forces on one dynamic body.

#include "engine/vehicle/vehicle_controller.h"

#include <array>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/vehicle/drive_model.h"
#include "engine/vehicle/wheel_probe.h"
#include "platform/input.h"
#include "platform/math/mathf.h"
#include "platform/math/portable_math.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/world.h"

namespace hw {

namespace {

/// Share of a wheel's sideways (or held) slip its tyre takes away in one step; below 1 so that the
/// four wheels pushing at once do not overshoot through the body's turning.
constexpr float kSlipResponse = 0.5f;
/// Share of a wheel's grip left to a rear wheel locked by the handbrake.
constexpr float kHandbrakeGrip = 0.6f;
/// Share of the brake force the handbrake puts on each rear wheel.
constexpr float kHandbrakeShare = 0.5f;
/// Speed (m/s) over which rolling resistance builds up from zero, so it never flips at rest.
constexpr float kRollingRampSpeed = 1.0f;

/// Wheel order: front left, front right, rear left, rear right.
constexpr bool is_front(int wheel) {
    return wheel < 2;
}

bool driven(DrivenWheels wheels, int wheel) {
    switch (wheels) {
        case DrivenWheels::kFront:
            return is_front(wheel);
        case DrivenWheels::kRear:
            return !is_front(wheel);
        case DrivenWheels::kAll:
            return true;
    }
    return false;
}

// Divisor that shares the engine's pull and its braking among the driven wheels; it has to agree
// with the number of wheels for which driven returns true.
int driven_count(DrivenWheels wheels) {
    return wheels == DrivenWheels::kAll ? 4 : 2;
}

/// A ray reaches everything but the cars; queries leave triggers out by default.
constexpr LayerMask kWheelMask = LayerMask::everything().without(VehicleController::kCarLayer);

}  // namespace

// The settings are checked before anything reads them, because track_width and wheel_base stand in
// for the shell's size when there is no BoxCollider.
void VehicleController::start() {
    body_ = Ref<Rigidbody>(game_object().get_component<Rigidbody>());
    sanitize_settings();
    const BoxCollider* shell = game_object().get_component<BoxCollider>();
    const Vector3 size = shell ? shell->size() : Vector3{track_width, 1.0f, wheel_base};
    // Moment of inertia of a solid box about its up axis, divided by its mass. A 1.6 by 1.0 by 2.7
    // shell gives (2.56 + 7.29) / 12, about 0.82. The tilt value on the next line is the mean of
    // the box's moments about its other two axes, here about 0.49.
    yaw_inertia_per_kg_ = (size.x * size.x + size.z * size.z) / 12.0f;
    tilt_inertia_per_kg_ = (size.x * size.x + 2.0f * size.y * size.y + size.z * size.z) / 24.0f;
}

// Walks a table of pointers to the public fields and overwrites a bad value in place. The
// fallbacks repeat the header's defaults, so a changed default has to be changed in both places.
// Zero is refused where the model needs a real size or rate: steady, for one, divides by
// wheel_base.
void VehicleController::sanitize_settings() {
    struct Setting {
        const char* name;
        float* value;
        float fallback;
        bool zero_allowed;
    };
    const Setting settings[] = {
        {"motor_force", &motor_force, 7000.0f, true},
        {"brake_force", &brake_force, 11000.0f, true},
        {"max_steer_angle", &max_steer_angle, 34.0f, true},
        {"steer_speed", &steer_speed, 130.0f, false},
        {"max_speed", &max_speed, 24.0f, false},
        {"wheel_base", &wheel_base, 2.7f, false},
        {"track_width", &track_width, 1.6f, false},
        {"wheel_radius", &wheel_radius, 0.34f, false},
        {"suspension_length", &suspension_length, 0.32f, false},
        {"spring", &spring, 40000.0f, false},
        {"damper", &damper, 3800.0f, true},
        {"grip", &grip, 1.15f, true},
        {"air_resistance", &air_resistance, 0.6f, true},
        {"rolling_resistance", &rolling_resistance, 0.02f, true},
        {"engine_braking", &engine_braking, 2500.0f, true},
        {"steer_return_speed", &steer_return_speed, 260.0f, false},
        {"yaw_settle", &yaw_settle, 3.0f, true},
        {"upright_torque", &upright_torque, 5.0f, true},
    };
    for (const Setting& s : settings) {
        const float v = *s.value;
        if (std::isfinite(v) && (v > 0.0f || (s.zero_allowed && v == 0.0f))) continue;
        world().log().warning("VehicleController on \"" + game_object().name() + "\": " + s.name + " " +
                              std::to_string(v) + " refused (must be " +
                              (s.zero_allowed ? "finite and >= 0" : "finite and > 0") + "); using " +
                              std::to_string(s.fallback));
        *s.value = s.fallback;
    }
}

// One flag serves every message, so a car logs the first problem it meets and then stays quiet;
// without it fixed_update would repeat the warning at each step.
void VehicleController::warn_once(std::string_view what) {
    if (warned_) return;
    warned_ = true;
    world().log().warning("VehicleController on \"" + game_object().name() + "\": " + std::string(what));
}

float VehicleController::forward_speed() const {
    const Rigidbody* body = body_.get();
    if (!body) return 0.0f;
    return dot(body->velocity(), game_object().forward());
}

int VehicleController::grounded_wheels() const {
    int count = 0;
    for (const WheelState& wheel : wheels_)
        count += wheel.grounded ? 1 : 0;
    return count;
}

void VehicleController::read_player_controls() {
    Input* input = world().service<Input>();
    if (!input) {
        warn_once("no input service; the car gets no controls");
        controls_ = VehicleControls{};
        return;
    }
    controls_.throttle = input->get_axis(kThrottleAxis);
    controls_.steer = input->get_axis(kSteerAxis);
    controls_.handbrake = input->get_button(kHandbrakeButton);
}

WheelPose VehicleController::wheel_pose() const {
    return {std::isfinite(steer_angle_) ? steer_angle_ : 0.0f, wheel_spin_};
}

void VehicleController::roll_wheels(float dt) {
    // The field is public and start checks it just once, so a tiny, negative or NaN radius is
    // replaced here before it divides.
    const float radius = wheel_radius > 0.01f ? wheel_radius : 0.34f;
    const float speed = forward_speed();
    // Distance over radius is an angle in radians, turned into degrees: 10 m/s for 0.02 s on a
    // 0.34 m wheel adds about 33.7. A non-finite speed is skipped, since one NaN would stay in the
    // running sum for good. fmod keeps the sign, so rolling backward from zero gives negative
    // angles.
    if (std::isfinite(speed) && std::isfinite(dt))
        wheel_spin_ = static_cast<float>(
            std::fmod(wheel_spin_ + speed * dt / radius * 180.0 / std::numbers::pi, 360.0));
}

// Takes one snapshot of the body, lets each helper add to its force and torque, and hands the body
// the two sums at the end. Every wheel therefore sees the same velocities, whatever the order of
// the wheels.
void VehicleController::fixed_update() {
    // Comes before the early returns, so the drawn wheels follow the body's velocity even while it
    // is kinematic.
    roll_wheels(world().fixed_delta_time());
    Rigidbody* body = body_.get();
    Physics* physics = world().service<Physics>();
    if (!body || !physics) {
        warn_once(body ? "no physics world; the car stands still" : "no Rigidbody; the car stands still");
        return;
    }
    if (player_controlled) read_player_controls();
    if (body->is_kinematic()) return;

    const GameObject& car = game_object();
    BodyFrame frame;
    frame.centre = car.position();
    frame.rotation = car.rotation();
    frame.up = frame.rotation * Vector3::kUp;
    frame.nose = frame.rotation * Vector3::kForward;
    frame.velocity = body->velocity();
    frame.spin = body->angular_velocity();
    frame.mass = body->mass();
    frame.gravity = physics->gravity();
    frame.dt = world().fixed_delta_time();
    const float speed = dot(frame.velocity, frame.nose);

    const float wanted_angle = vehicle::steer_angle_for(controls_.steer, speed, max_steer_angle, max_speed);
    // Unwinding means a smaller angle or one on the other side: from 20 degrees, both 5 and -10
    // count. The fmax below keeps the return from being slower than steering in. With a 0.02 s
    // step the defaults allow 2.6 degrees a step outward and 5.2 back.
    const bool returning =
        abs_value(wanted_angle) < abs_value(steer_angle_) || wanted_angle * steer_angle_ < 0.0f;
    const float turn_rate = returning ? std::fmax(steer_speed, steer_return_speed) : steer_speed;
    steer_angle_ = move_towards(steer_angle_, wanted_angle, turn_rate * frame.dt);
    const vehicle::DriveDemand demand = vehicle::drive_demand(controls_.throttle, speed, controls_.handbrake);
    // Pull for one driven wheel: 7000 N at full drive and full share is 3500 N each with two
    // driven wheels. A driven wheel in the air loses its part, because grip_ground runs for
    // grounded wheels alone.
    const float pull = demand.drive * vehicle::pull_share(demand.drive, speed, max_speed) * motor_force /
                       static_cast<float>(driven_count(driven_wheels));

    // Drag grows with the square of speed, 240 N at 20 m/s by default, and acts at the centre so
    // that it adds no torque.
    frame.push(-frame.velocity * (frame.velocity.magnitude() * air_resistance), frame.centre);
    // Has to run before grip_ground, which needs each wheel's load and contact and the final count
    // of grounded wheels.
    const int on_ground = suspend(*physics, frame);
    for (int i = 0; i < 4; ++i)
        if (wheels_[i].grounded) grip_ground(i, frame, demand, pull, on_ground);
    steady(frame, speed, on_ground);
    body->add_force(frame.force);
    body->add_torque(frame.torque);
}

void VehicleController::steady(BodyFrame& frame, float speed, int on_ground) const {
    // A correction rate above one over the step would take away more than the whole error in a
    // step and swing past it, so the rates below are capped here.
    const float rate_limit = 1.0f / frame.dt;
    if (on_ground >= 2) {
        const float yaw_rate = dot(frame.spin, frame.up);
        // The fastest turn the tyres can hold is grip times gravity over speed: about 0.56 rad/s
        // at 20 m/s with 9.81 gravity. At that speed 10 degrees of steer asks for about 1.31 and
        // is clamped. The floor of 1 m/s avoids dividing by zero at rest.
        const float grip_rate = grip * frame.gravity.magnitude() / std::fmax(abs_value(speed), 1.0f);
        const float steered_rate =
            clamp(speed * portable::tan(steer_angle_ * kDegToRad) / wheel_base, -grip_rate, grip_rate);
        const float settle = std::fmin(yaw_settle, rate_limit);
        frame.torque += frame.up * ((steered_rate - yaw_rate) * settle * frame.mass * yaw_inertia_per_kg_);
    }
    if (upright_torque > 0.0f) {
        const Vector3 axis = cross(frame.up, Vector3::kUp);
        const float sine = axis.magnitude();
        const float angle = portable::atan2(sine, dot(frame.up, Vector3::kUp));
        // Turns the axis into a vector as long as the tilt angle in radians. When the car is level
        // or exactly upside down the cross product has no usable direction, so the lean is left at
        // zero.
        const Vector3 lean = sine > 1e-5f ? axis * (angle / sine) : Vector3{};
        // Takes the yaw out of the spin, so the damping here does not fight the steering.
        const Vector3 tilt_spin = frame.spin - frame.up * dot(frame.spin, frame.up);
        // Twice the root of the stiffness is critical damping, which brings the car upright
        // without rocking: about 4.5 per second for the default 5.
        const float damping = std::fmin(2.0f * std::sqrt(upright_torque), rate_limit);
        frame.torque += (lean * upright_torque - tilt_spin * damping) * (frame.mass * tilt_inertia_per_kg_);
    }
}

int VehicleController::suspend(Physics& physics, BodyFrame& frame) {
    const float reach = suspension_length + wheel_radius;
    std::array<Vector3, 4> mounts;
    for (int i = 0; i < 4; ++i) {
        // Even wheels sit on the left and the first two in front, the order is_front and wheels()
        // rely on.
        const Vector3 local{(i % 2 == 0 ? -0.5f : 0.5f) * track_width, 0.0f,
                            (is_front(i) ? 0.5f : -0.5f) * wheel_base};
        mounts[i] = frame.centre + frame.rotation * local;
    }
    std::array<RaycastHit, 4> hits;
    std::array<bool, 4> found{};
    vehicle::probe_ground_all(physics, mounts, -frame.up, reach, kWheelMask, hits, found);
    int on_ground = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3 mount = mounts[i];
        WheelState& wheel = wheels_[i];
        // Clears the last step's result, so a wheel that has left the ground keeps no load or
        // contact.
        wheel = WheelState{};
        if (!found[i]) continue;
        const RaycastHit& hit = hits[i];
        wheel.grounded = true;
        wheel.contact = hit.point;
        wheel.normal = hit.normal;
        wheel.compression = reach - hit.distance;
        // Positive while the mount moves away from the ground, so the damper weakens the push on
        // rebound and adds to it on the way down. With a reach of 0.66 m, a hit at 0.5 m gives
        // 0.16 m and 6400 N; sinking at 0.5 m/s adds 1900 N. The fmax stops the suspension from
        // pulling the car down.
        const float closing = dot(frame.point_velocity(mount), hit.normal);
        wheel.load = std::fmax(0.0f, spring * wheel.compression - damper * closing);
        frame.push(frame.up * wheel.load, mount);
        ++on_ground;
    }
    return on_ground;
}

void VehicleController::grip_ground(int i, BodyFrame& frame, const vehicle::DriveDemand& demand, float pull,
                                    int on_ground) {
    const WheelState& wheel = wheels_[i];
    const Vector3 heading =
        is_front(i) ? Quaternion::angle_axis(steer_angle_, frame.up) * frame.nose : frame.nose;
    const Vector3 along = project_on_plane(heading, wheel.normal).normalized();
    const Vector3 side = cross(wheel.normal, along);
    // The tyre force acts one wheel radius above the contact, which at ride height lies nearer the
    // centre of mass and so tips the body less.
    const Vector3 hub = wheel.contact + wheel.normal * wheel_radius;
    const Vector3 slip = frame.point_velocity(hub);
    const float share = frame.mass / static_cast<float>(on_ground);
    // Newtons per m/s of slip that remove half the slip in one step. For 1200 kg on four wheels
    // and 0.02 s: 300 / 0.02 * 0.5 = 7500.
    const float cancel = share / frame.dt * kSlipResponse;
    const bool locked = controls_.handbrake && !is_front(i);

    // The second term carries this wheel's part of gravity along the slope, so a car parked across
    // a hill does not creep sideways.
    float side_force = -dot(slip, side) * cancel - dot(frame.gravity, side) * share;
    const float rolling = dot(slip, along);
    float long_force;
    if (demand.hold) {
        long_force = -rolling * cancel - dot(frame.gravity, along) * share;
    } else {
        // The service brake is split over four wheels, 2750 N each by default, and the handbrake
        // adds 5500 N to each rear one. The fmin below caps braking by the slip, so it slows the
        // wheel without pushing the car the other way.
        const float braking = brake_force * (demand.brake * 0.25f + (locked ? kHandbrakeShare : 0.0f));
        long_force = -sign(rolling) * std::fmin(braking, abs_value(rolling) * cancel);
        const float ramp = clamp(rolling / kRollingRampSpeed, -1.0f, 1.0f);
        long_force -= rolling_resistance * wheel.load * ramp;
        if (driven(driven_wheels, i)) {
            long_force += pull;
            if (demand.drive == 0.0f)
                long_force -= engine_braking / static_cast<float>(driven_count(driven_wheels)) * ramp;
        }
    }

    // Side and lengthwise force share one limit. With 3000 N of load and grip 1.15 it is 3450 N;
    // 3000 N sideways with 4000 N lengthwise makes 5000 N, so both shrink by 0.69 and keep their
    // direction. Hard braking thus leaves less for cornering.
    const float limit = grip * wheel.load * (locked ? kHandbrakeGrip : 1.0f);
    const float total = std::sqrt(side_force * side_force + long_force * long_force);
    if (total > limit && total > 0.0f) {
        side_force *= limit / total;
        long_force *= limit / total;
    }
    frame.push(side * side_force + along * long_force, hub);
}

}  // namespace hw

#pragma once
// A drivable car: a dynamic body carried by four ray-cast wheels.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/vehicle/drive_model.h"
#include "platform/enum_names.h"
#include "platform/handles.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/script.h"
#include "platform/vehicle/vehicle_controls.h"
#include "platform/vehicle/wheel_pose.h"

namespace hw {

/// Which wheels the engine drives.
enum class DrivenWheels : std::uint8_t { kFront, kRear, kAll };

/// Scene-file names of DrivenWheels.
template <>
struct EnumNames<DrivenWheels> {
    static constexpr std::array<std::pair<DrivenWheels, std::string_view>, 3> values{
        {{DrivenWheels::kFront, "Front"}, {DrivenWheels::kRear, "Rear"}, {DrivenWheels::kAll, "All"}}};
};

/// What one wheel found at the latest fixed step.
struct WheelState {
    bool grounded = false;     ///< the wheel's ray met the ground within its reach
    float compression = 0.0f;  ///< metres the spring is pushed in (0 when off the ground)
    float load = 0.0f;         ///< newtons the suspension pushes with
    Vector3 contact;           ///< world point under the wheel (valid when grounded)
    Vector3 normal;            ///< the ground's unit normal there (valid when grounded)
};

/// The car script (scene files: "VehicleController"). The object's origin is the centre of mass;
/// its Rigidbody gives the mass and its BoxCollider the body shell. Four wheels hang from mounts at
/// (±track_width/2, 0, ±wheel_base/2) in the car's space (front at +z); each fixed step every
/// wheel casts a ray down along the car's up against everything but layer 8 (cars) and triggers,
/// and pushes the body with a spring and damper, tyre side grip, engine pull at the driven wheels
/// and brakes. Forces are worked out per fixed step of game time, so the car drives the same at
/// every time scale. A player's car reads the axes "Vertical" and "Horizontal" and the button
/// "Jump"; any other car drives by set_controls.
class VehicleController final : public Script, public WheeledBody {
public:
    using RequiredComponents = Requires<Rigidbody, BoxCollider>;

    /// Layer of every car: wheel rays and cars' own queries pass through it.
    static constexpr int kCarLayer = 8;

    float motor_force = 7000.0f;      ///< newtons of engine pull at full throttle, over the driven wheels
    float brake_force = 11000.0f;     ///< newtons of full service braking, over all wheels
    float max_steer_angle = 34.0f;    ///< degrees the front wheels turn at rest
    float steer_speed = 130.0f;       ///< degrees per second the front wheels turn at most
    float max_speed = 24.0f;          ///< metres per second the engine pulls up to
    float wheel_base = 2.7f;          ///< metres between front and rear axles
    float track_width = 1.6f;         ///< metres between left and right wheels
    float wheel_radius = 0.34f;       ///< metres
    float suspension_length = 0.32f;  ///< metres of spring travel below the mounts
    float spring = 40000.0f;          ///< newtons per metre of compression, per wheel
    float damper = 3800.0f;           ///< newtons per metre per second of compression speed, per wheel
    float grip = 1.15f;               ///< tyre friction: the most a wheel pushes is grip times its load
    DrivenWheels driven_wheels = DrivenWheels::kFront;
    float air_resistance = 0.6f;       ///< newtons per (metre per second) squared
    float rolling_resistance = 0.02f;  ///< share of each wheel's load that resists rolling
    float engine_braking =
        2500.0f;  ///< newtons the engine holds back with, over the driven wheels, off throttle
    float steer_return_speed =
        260.0f;               ///< degrees per second the front wheels turn back toward centre at most
    float yaw_settle = 3.0f;  ///< per second: how fast the body's turning settles to what the wheels steer
    float upright_torque =
        5.0f;  ///< per second squared: how hard a tilted car is turned back onto its wheels
    bool player_controlled = true;  ///< reads the player's input; off: drives by set_controls

    /// Checks the settings (bad ones are replaced with a warning) and finds the body.
    void start();
    /// Reads the controls and pushes the body for the coming physics step.
    void fixed_update();

    /// Sets the controls of a car that is not player controlled (kept until changed).
    void set_controls(VehicleControls controls) { controls_ = controls; }
    /// The controls the car drove with at the latest fixed step.
    const VehicleControls& controls() const { return controls_; }
    /// Speed along the car's nose, m/s (negative when rolling backward), as of the latest step.
    float forward_speed() const;
    /// Number of wheels on the ground at the latest fixed step (0..4).
    int grounded_wheels() const;
    /// True when any wheel touched the ground at the latest fixed step.
    bool grounded() const { return grounded_wheels() > 0; }
    /// The wheels at the latest fixed step: front left, front right, rear left, rear right.
    const std::array<WheelState, 4>& wheels() const { return wheels_; }
    /// Current front wheel angle, degrees (positive toward the right).
    float steer_angle() const { return steer_angle_; }
    /// The front wheels' steer and how far the wheels have rolled, for drawing them.
    WheelPose wheel_pose() const override;

    template <class V>
    void fields(V& v) {
        v("motor_force", motor_force);
        v("brake_force", brake_force);
        v("max_steer_angle", max_steer_angle);
        v("steer_speed", steer_speed);
        v("max_speed", max_speed);
        v("wheel_base", wheel_base);
        v("track_width", track_width);
        v("wheel_radius", wheel_radius);
        v("suspension_length", suspension_length);
        v("spring", spring);
        v("damper", damper);
        v("grip", grip);
        v("driven_wheels", driven_wheels);
        v("air_resistance", air_resistance);
        v("rolling_resistance", rolling_resistance);
        v("engine_braking", engine_braking);
        v("steer_return_speed", steer_return_speed);
        v("yaw_settle", yaw_settle);
        v("upright_torque", upright_torque);
        v("player_controlled", player_controlled);
    }

private:
    /// The body as one fixed step sees it, and the push it gathers for that step.
    struct BodyFrame {
        Vector3 centre;
        Quaternion rotation;
        Vector3 up;
        Vector3 nose;
        Vector3 velocity;
        Vector3 spin;
        Vector3 gravity;
        float mass = 1.0f;
        float dt = 0.02f;
        Vector3 force;
        Vector3 torque;

        /// World velocity of the body's point `point`.
        Vector3 point_velocity(Vector3 point) const { return velocity + cross(spin, point - centre); }
        /// Adds force `f` (newtons) acting at world point `at`.
        void push(Vector3 f, Vector3 at) {
            force += f;
            torque += cross(at - centre, f);
        }
    };

    /// Casts every wheel's ray and pushes with its spring and damper; returns the wheels on the ground.
    int suspend(Physics& physics, BodyFrame& frame);
    /// Pushes with the tyre of grounded wheel `i`: side grip, engine `pull` (newtons), brakes or hold.
    void grip_ground(int i, BodyFrame& frame, const vehicle::DriveDemand& demand, float pull, int on_ground);
    /// Settles the body's yaw toward the steered turn and turns a tilted body back upright.
    void steady(BodyFrame& frame, float speed, int on_ground) const;
    void read_player_controls();
    /// Rolls the wheels on by the distance the car moves forward in `dt` seconds.
    void roll_wheels(float dt);
    void sanitize_settings();
    void warn_once(std::string_view what);

    Ref<Rigidbody> body_;
    VehicleControls controls_;
    std::array<WheelState, 4> wheels_{};
    float steer_angle_ = 0.0f;
    float yaw_inertia_per_kg_ = 1.6f;   ///< the shell's moment of inertia about its up axis, per kg
    float tilt_inertia_per_kg_ = 1.0f;  ///< the shell's mean moment about its side and nose axes, per kg
    float wheel_spin_ = 0.0f;  ///< degrees 0..360 the wheels have rolled
    bool warned_ = false;
};

}  // namespace hw

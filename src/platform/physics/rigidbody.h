#pragma once
// A simulated body: the object's placement comes from the physics world.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/value_text.h"
#include "platform/world.h"

namespace hw {

/// How add_force reads its vector.
enum class ForceMode : std::uint8_t {
    kForce,           ///< newtons, spread over the next step (scaled by the mass)
    kAcceleration,    ///< units per second squared over the next step, whatever the mass
    kImpulse,         ///< newton seconds, at once (scaled by the mass)
    kVelocityChange,  ///< units per second, at once, whatever the mass
};

/// Makes the colliders of its own object one simulated body. Dynamic (the default): gravity, forces
/// and contacts move it and the object's placement is written back after every step; a placement
/// set by a script teleports it. Kinematic: it follows the object's placement, pushes dynamic
/// bodies and is never pushed. Mesh colliders stay out of a dynamic body (with a warning);
/// colliders on child objects are separate colliders that follow their own objects.
class Rigidbody final : public Component {
public:
    /// Mass in kilograms (1 at first).
    float mass() const { return mass_; }
    /// Sets the mass; zero, negative or non-finite values are refused with a warning.
    void set_mass(float mass) {
        if (!std::isfinite(mass) || !(mass > 0.0f)) {
            refuse("set_mass", physics_text::refused("mass", mass, "it must be a finite number > 0"));
            return;
        }
        mass_ = mass;
        changed();
    }
    /// True when the body follows its object instead of being simulated.
    bool is_kinematic() const { return kinematic_; }
    /// Switches between dynamic and kinematic.
    void set_kinematic(bool kinematic) {
        if (kinematic == kinematic_) return;
        kinematic_ = kinematic;
        changed();
    }
    /// True when gravity accelerates the body (true at first).
    bool use_gravity() const { return use_gravity_; }
    /// Switches gravity on or off for this body.
    void set_use_gravity(bool use) {
        if (use == use_gravity_) return;
        use_gravity_ = use;
        changed();
    }
    /// True when contacts and torques cannot turn the body (false at first).
    bool freeze_rotation() const { return freeze_rotation_; }
    /// Locks or frees the body's rotation.
    void set_freeze_rotation(bool freeze) {
        if (freeze == freeze_rotation_) return;
        freeze_rotation_ = freeze;
        changed();
    }
    /// Linear damping per second, 0 at first.
    float drag() const { return drag_; }
    /// Sets the linear damping; negative or non-finite values are refused with a warning.
    void set_drag(float drag) {
        if (!std::isfinite(drag) || drag < 0.0f) {
            refuse("set_drag", physics_text::refused("drag", drag, "it must be a finite number >= 0"));
            return;
        }
        drag_ = drag;
        changed();
    }
    /// Angular damping per second, 0.05 at first.
    float angular_drag() const { return angular_drag_; }
    /// Sets the angular damping; negative or non-finite values are refused with a warning.
    void set_angular_drag(float drag) {
        if (!std::isfinite(drag) || drag < 0.0f) {
            refuse("set_angular_drag",
                   physics_text::refused("angular drag", drag, "it must be a finite number >= 0"));
            return;
        }
        angular_drag_ = drag;
        changed();
    }

    /// Linear velocity, units per second: the simulated one after each step, or what a script set since.
    Vector3 velocity() const { return velocity_; }
    /// Sets the linear velocity for the next step; a non-finite value is refused with a warning.
    void set_velocity(Vector3 velocity) {
        if (!physics_text::finite(velocity)) {
            refuse("set_velocity", physics_text::refused("velocity", velocity, "it must be finite"));
            return;
        }
        velocity_ = velocity;
        pending_.velocity_set = true;
    }
    /// Angular velocity, radians per second about each world axis.
    Vector3 angular_velocity() const { return angular_velocity_; }
    /// Sets the angular velocity for the next step; a non-finite value is refused with a warning.
    void set_angular_velocity(Vector3 velocity) {
        if (!physics_text::finite(velocity)) {
            refuse("set_angular_velocity",
                   physics_text::refused("angular velocity", velocity, "it must be finite"));
            return;
        }
        angular_velocity_ = velocity;
        pending_.angular_set = true;
    }
    /// Pushes the body's centre of mass (see ForceMode for units); a non-finite vector is refused.
    /// Acts at the next physics step; kinematic bodies ignore it.
    void add_force(Vector3 force, ForceMode mode = ForceMode::kForce) {
        if (!physics_text::finite(force)) {
            refuse("add_force", physics_text::refused("force", force, "it must be finite"));
            return;
        }
        switch (mode) {
            case ForceMode::kForce:
                pending_.force += force;
                break;
            case ForceMode::kAcceleration:
                pending_.force += force * mass_;
                break;
            case ForceMode::kImpulse:
                pending_.impulse += force;
                break;
            case ForceMode::kVelocityChange:
                pending_.impulse += force * mass_;
                break;
        }
    }
    /// Turns the body with a torque over the next step, newton metres; a non-finite vector is refused.
    void add_torque(Vector3 torque) {
        if (!physics_text::finite(torque)) {
            refuse("add_torque", physics_text::refused("torque", torque, "it must be finite"));
            return;
        }
        pending_.torque += torque;
    }

    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<Rigidbody>();
        copy->mass_ = mass_;
        copy->kinematic_ = kinematic_;
        copy->use_gravity_ = use_gravity_;
        copy->freeze_rotation_ = freeze_rotation_;
        copy->drag_ = drag_;
        copy->angular_drag_ = angular_drag_;
        copy->velocity_ = velocity_;
        copy->angular_velocity_ = angular_velocity_;
        copy->pending_.velocity_set = true;
        copy->pending_.angular_set = true;
        return copy;
    }
    /// Turns the object's colliders into this body (when the object is active).
    void on_attached() override { changed(); }
    /// Joins or leaves the physics world with its object.
    void on_active_changed(bool) override { changed(); }
    /// Leaves the physics world.
    void on_removed() override {
        if (Physics* physics = world().service<Physics>()) physics->on_component_removed(*this);
    }

private:
    friend class Physics;

    void changed() {
        if (Physics* physics = world().service<Physics>()) physics->on_component_changed(*this);
    }
    void refuse(std::string_view setter, const std::string& why) const {
        std::string line = "Rigidbody.";
        line += setter;
        line += " on \"";
        line += game_object().name();
        line += "\": ";
        line += why;
        world().log().warning(line);
    }

    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool use_gravity_ = true;
    bool freeze_rotation_ = false;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    Vector3 velocity_;
    Vector3 angular_velocity_;
    PendingMotion pending_;
};

inline PendingMotion Physics::take_pending(Rigidbody& body) {
    PendingMotion taken = body.pending_;
    body.pending_ = PendingMotion{};
    return taken;
}

inline void Physics::store_velocities(Rigidbody& body, Vector3 linear, Vector3 angular) {
    body.velocity_ = linear;
    body.angular_velocity_ = angular;
}

}  // namespace hw

#pragma once
// The capsule mover for characters walking on foot.

#include <cmath>
#include <memory>
#include <string_view>

#include "platform/physics/collider.h"
#include "platform/physics/collision_flags.h"
#include "platform/physics/value_text.h"

namespace hw {

/// An upright capsule that scripts move with move(): it slides along solid colliders, climbs
/// slopes up to `slope_limit` and steps up to `step_offset`, keeps `skin_width` away from what it
/// touches, and reports every contact of a move to its own object's scripts
/// (on_controller_collider_hit) before move returns. It is not simulated: gravity is the script's
/// business. Bodies bump into it like into a kinematic body and triggers see it like a body. The
/// capsule stays upright whatever the object's rotation; `center` is turned with the object and
/// is not scaled. Radius 0.5, height 2, centre (0, 0, 0) at first: set the centre to
/// (0, height / 2, 0) to put the object's origin at the feet.
class CharacterController final : public Collider {
public:
    /// Radius of the capsule, world units.
    float radius() const { return radius_; }
    /// Sets the radius; zero, negative or non-finite values are refused with a warning.
    void set_radius(float radius) {
        if (!std::isfinite(radius) || !(radius > 0.0f)) {
            refuse("set_radius", physics_text::refused("radius", radius, "it must be a finite number > 0"));
            return;
        }
        radius_ = radius;
        changed();
    }
    /// Overall height of the capsule, caps included (below twice the radius it is a sphere).
    float height() const { return height_; }
    /// Sets the height; negative or non-finite values are refused with a warning.
    void set_height(float height) {
        if (!std::isfinite(height) || height < 0.0f) {
            refuse("set_height", physics_text::refused("height", height, "it must be a finite number >= 0"));
            return;
        }
        height_ = height;
        changed();
    }
    /// The capsule's centre relative to the object's origin (object axes, unscaled).
    Vector3 center() const { return center_; }
    /// Moves the capsule's centre; a non-finite value is refused with a warning.
    void set_center(Vector3 center) {
        if (!physics_text::finite(center)) {
            refuse("set_center", physics_text::refused("centre", center, "it must be finite"));
            return;
        }
        center_ = center;
        changed();
    }
    /// Steepest climbable slope, degrees from the horizontal (45 at first).
    float slope_limit() const { return slope_limit_; }
    /// Sets the slope limit; values outside 0..90 or non-finite are refused with a warning.
    void set_slope_limit(float degrees) {
        if (!std::isfinite(degrees) || degrees < 0.0f || degrees > 90.0f) {
            refuse("set_slope_limit",
                   physics_text::refused("slope limit", degrees, "it must be between 0 and 90 degrees"));
            return;
        }
        slope_limit_ = degrees;
    }
    /// Highest ledge the capsule steps onto while walking, world units (0.3 at first).
    float step_offset() const { return step_offset_; }
    /// Sets the step height; negative or non-finite values are refused with a warning.
    void set_step_offset(float offset) {
        if (!std::isfinite(offset) || offset < 0.0f) {
            refuse("set_step_offset",
                   physics_text::refused("step offset", offset, "it must be a finite number >= 0"));
            return;
        }
        step_offset_ = offset;
    }
    /// Gap the capsule keeps from the surfaces it touches, world units (0.08 at first).
    float skin_width() const { return skin_width_; }
    /// Sets the gap; zero, negative or non-finite values are refused with a warning.
    void set_skin_width(float width) {
        if (!std::isfinite(width) || !(width > 0.0f)) {
            refuse("set_skin_width",
                   physics_text::refused("skin width", width, "it must be a finite number > 0"));
            return;
        }
        skin_width_ = width;
    }

    /// Moves the capsule by `displacement` (world units) at once, sliding along what it meets, and
    /// returns the sides that touched something. Every contact reaches on_controller_collider_hit
    /// of the object's scripts before this returns. A non-finite displacement, a disabled
    /// controller or an inactive object is refused with a warning and nothing moves.
    CollisionFlags move(Vector3 displacement) {
        Physics* physics = world().service<Physics>();
        if (!physics) {
            refuse("move", "refused: no physics world is installed");
            return CollisionFlags::kNone;
        }
        return physics->move_controller(*this, displacement);
    }
    /// True when the last move touched ground under the capsule (kBelow).
    bool is_grounded() const { return has(flags_, CollisionFlags::kBelow); }
    /// Sides touched by the last move.
    CollisionFlags collision_flags() const { return flags_; }
    /// Distance actually covered by the last move divided by the delta time of the hook that
    /// called it, units per second (zero before the first move).
    Vector3 velocity() const { return velocity_; }

    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<CharacterController>();
        copy_base_to(*copy);
        copy->radius_ = radius_;
        copy->height_ = height_;
        copy->center_ = center_;
        copy->slope_limit_ = slope_limit_;
        copy->step_offset_ = step_offset_;
        copy->skin_width_ = skin_width_;
        return copy;
    }

protected:
    std::string_view type_name() const override { return "CharacterController"; }
    bool can_be_trigger() const override { return false; }

private:
    friend class Physics;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vector3 center_;
    float slope_limit_ = 45.0f;
    float step_offset_ = 0.3f;
    float skin_width_ = 0.08f;
    CollisionFlags flags_ = CollisionFlags::kNone;
    Vector3 velocity_;
};

inline void Physics::store_move(CharacterController& controller, CollisionFlags flags, Vector3 velocity) {
    controller.flags_ = flags;
    controller.velocity_ = velocity;
}

}  // namespace hw

#pragma once
// A capsule-shaped collider.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/physics/collider.h"
#include "platform/physics/value_text.h"

namespace hw {

/// The object axis a capsule lies along.
enum class CapsuleAxis : std::uint8_t { kX, kY, kZ };

/// A capsule: a cylinder with half-sphere caps, `height` long overall (caps included; a height
/// below twice the radius gives a sphere) along `axis` of the object, around `center` (object
/// space). Radius 0.5, height 2, along y at first.
class CapsuleCollider final : public Collider {
public:
    /// The capsule's centre in the object's space.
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
    /// Radius of the cylinder and the caps.
    float radius() const { return radius_; }
    /// Sets the radius; a negative or non-finite value is refused with a warning.
    void set_radius(float radius) {
        if (!std::isfinite(radius) || radius < 0.0f) {
            refuse("set_radius", physics_text::refused("radius", radius, "it must be a finite number >= 0"));
            return;
        }
        radius_ = radius;
        changed();
    }
    /// Overall length along the axis, caps included.
    float height() const { return height_; }
    /// Sets the overall length; a negative or non-finite value is refused with a warning.
    void set_height(float height) {
        if (!std::isfinite(height) || height < 0.0f) {
            refuse("set_height", physics_text::refused("height", height, "it must be a finite number >= 0"));
            return;
        }
        height_ = height;
        changed();
    }
    /// The object axis the capsule lies along.
    CapsuleAxis axis() const { return axis_; }
    /// Turns the capsule onto another object axis.
    void set_axis(CapsuleAxis axis) {
        if (axis != CapsuleAxis::kX && axis != CapsuleAxis::kY && axis != CapsuleAxis::kZ) {
            refuse("set_axis", "unknown axis refused");
            return;
        }
        axis_ = axis;
        changed();
    }

    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<CapsuleCollider>();
        copy_base_to(*copy);
        copy->center_ = center_;
        copy->radius_ = radius_;
        copy->height_ = height_;
        copy->axis_ = axis_;
        return copy;
    }

protected:
    std::string_view type_name() const override { return "CapsuleCollider"; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::kY;
};

}  // namespace hw

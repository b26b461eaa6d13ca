#pragma once
// A sphere-shaped collider.

#include <cmath>
#include <memory>
#include <string_view>

#include "platform/physics/collider.h"
#include "platform/physics/value_text.h"

namespace hw {

/// A sphere of `radius` (scaled by the largest of the object's scale components) around `center`
/// (object space). Radius 0.5 at first.
class SphereCollider final : public Collider {
public:
    /// The sphere's centre in the object's space.
    Vector3 center() const { return center_; }
    /// Moves the sphere's centre; a non-finite value is refused with a warning.
    void set_center(Vector3 center) {
        if (!physics_text::finite(center)) {
            refuse("set_center", physics_text::refused("centre", center, "it must be finite"));
            return;
        }
        center_ = center;
        changed();
    }
    /// Radius in the object's units.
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

    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<SphereCollider>();
        copy_base_to(*copy);
        copy->center_ = center_;
        copy->radius_ = radius_;
        return copy;
    }

protected:
    std::string_view type_name() const override { return "SphereCollider"; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace hw

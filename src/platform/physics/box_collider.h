#pragma once
// A box-shaped collider.

#include <memory>
#include <string_view>

#include "platform/physics/collider.h"
#include "platform/physics/value_text.h"

namespace hw {

/// A box aligned with its object's axes: `size` is the full extent along x, y and z in the object's
/// space (scaled by the object's scale), centred on `center` (object space). A unit cube at first.
class BoxCollider final : public Collider {
public:
    /// The box's centre in the object's space.
    Vector3 center() const { return center_; }
    /// Moves the box's centre; a non-finite value is refused with a warning.
    void set_center(Vector3 center) {
        if (!physics_text::finite(center)) {
            refuse("set_center", physics_text::refused("centre", center, "it must be finite"));
            return;
        }
        center_ = center;
        changed();
    }
    /// Full extents along the object's x, y and z.
    Vector3 size() const { return size_; }
    /// Resizes the box; a negative or non-finite side is refused with a warning.
    void set_size(Vector3 size) {
        if (!physics_text::finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
            refuse("set_size",
                   physics_text::refused("size", size, "every side must be a finite number >= 0"));
            return;
        }
        size_ = size;
        changed();
    }

    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<BoxCollider>();
        copy_base_to(*copy);
        copy->center_ = center_;
        copy->size_ = size_;
        return copy;
    }

protected:
    std::string_view type_name() const override { return "BoxCollider"; }

private:
    Vector3 center_;
    Vector3 size_ = Vector3::kOne;
};

}  // namespace hw

#pragma once
// A half line in world space: where a ray cast or a pick through the screen starts and where it goes.

#include "platform/math/vector3.h"

namespace hw {

/// A ray from `origin` along `direction` (world units; the makers give a unit direction).
struct Ray {
    Vector3 origin;
    Vector3 direction;

    /// The point `distance` units along the ray.
    constexpr Vector3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace hw

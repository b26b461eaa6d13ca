#pragma once
// Bullet shapes for the game's colliders, and the inside test the ray casts use.

#include <btBulletCollisionCommon.h>

#include <memory>
#include <optional>

#include "platform/math/vector3.h"

namespace hw {
class CharacterController;
class Collider;
}  // namespace hw

namespace hw::bullet {

/// A Bullet shape made for one collider.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keep_alive;  ///< the triangle data a mesh shape reads
    btVector3 center{0, 0, 0};         ///< the shape's centre in the object's space, scaled
    bool mesh = false;                 ///< a triangle mesh (concave: no inside, no dynamic body)
};

/// Builds the shape of a box, sphere, capsule or mesh collider at the object's world `scale`;
/// nothing for an empty mesh or an unknown collider. Sizes below a thousandth are raised to it.
std::optional<ColliderShape> build_collider_shape(const Collider& collider, const Vector3& scale);

/// The upright capsule of a mover, widened by `inflate` on every side (unscaled).
std::unique_ptr<btCapsuleShape> mover_capsule(const CharacterController& mover, float inflate);

/// True when `local_point` (in the shape's own frame) lies inside or on the surface of a box,
/// sphere or capsule shape; always false for other shapes.
bool shape_contains(const btCollisionShape& shape, const btVector3& local_point);

}  // namespace hw::bullet

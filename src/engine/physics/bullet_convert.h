#pragma once
// Conversions between the game's math types and Bullet's.

#include <btBulletCollisionCommon.h>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace hw::bullet {

/// A game vector as a Bullet vector.
inline btVector3 to_bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

/// A Bullet vector as a game vector.
inline Vector3 to_hw(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

/// A game rotation as a Bullet quaternion.
inline btQuaternion to_bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

/// A Bullet rotation as a game quaternion.
inline Quaternion to_hw(const btQuaternion& q) {
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}

/// The rigid transform of a world position and rotation.
inline btTransform pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(to_bt(rotation), to_bt(position));
}

}  // namespace hw::bullet

#pragma once
// What a ray cast or line cast found.

#include "platform/handles.h"
#include "platform/math/vector3.h"

namespace hw {

class Collider;

/// One collider met by a ray cast: where, which surface and which object. The handles read as
/// missing once the collider's object is removed, so a kept hit never dangles.
struct RaycastHit {
    Vector3 point;           ///< world point where the ray met the collider's surface
    Vector3 normal;          ///< unit surface normal at the point, on the side the ray came from
    float distance = 0.0f;   ///< world units from the ray's origin to the point
    Ref<Collider> collider;  ///< the collider met
    ObjectRef object;        ///< the collider's object (its tag, its other components)
};

}  // namespace hw

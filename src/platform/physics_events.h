#pragma once
// Names of the physics and editor types that script hooks receive; the types themselves are
// defined by the physics and gizmo headers.

namespace hw {

class Collider;                ///< A collider of the physics world.
struct Collision;              ///< A contact between two solid colliders.
struct ControllerColliderHit;  ///< One contact of a character mover's move().
class Gizmos;                  ///< The editor's marker drawing interface.

}  // namespace hw

#pragma once
// Which pairs of Bullet objects the broadphase hands on to contact generation.

#include <btBulletCollisionCommon.h>

#include "engine/physics/layer_table.h"
#include "engine/physics/physics_record.h"

namespace hw::bullet {

/// The pair rules of the physics world:
/// - parts of one object, or of objects moved by the same body or mover (a body and the
///   colliders on its children), never pair;
/// - the two objects' layers must collide in the layer table;
/// - a trigger pairs with any collider when either side moves (carries, or sits under, a
///   Rigidbody or a CharacterController): two unmoving colliders never report an overlap;
/// - two solid colliders pair when at least one is a dynamic body (a mover counts as kinematic:
///   it meets static scenery through its own sweeps).
bool parts_pair(const Part& a, const Part& b, const LayerTable& layers);

/// Applies parts_pair to the broadphase of a Bullet world.
class PairRules final : public btOverlapFilterCallback {
public:
    explicit PairRules(const LayerTable& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const LayerTable& layers_;
};

}  // namespace hw::bullet

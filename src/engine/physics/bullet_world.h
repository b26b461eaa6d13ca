#pragma once
// The Bullet objects behind one physics world: configuration, dispatcher, broadphase, solver and
// the dynamics world, with the game's pair rules installed.

#include <btBulletDynamicsCommon.h>

#include "engine/physics/layer_table.h"
#include "engine/physics/pair_rules.h"

namespace hw::bullet {

/// Owns one Bullet dynamics world and what it needs; not copyable. The layer table is read by the
/// pair rules whenever the broadphase meets a new pair.
struct BulletWorld {
    LayerTable layers;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairRules rules{layers};

    BulletWorld() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&rules);
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    }
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
};

}  // namespace hw::bullet

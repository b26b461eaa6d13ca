#pragma once
// The sweep-and-slide move of a character mover's capsule through the Bullet world.

#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/layer_table.h"
#include "engine/physics/physics_record.h"
#include "platform/physics/collision_flags.h"

namespace hw::bullet {

/// What one move needs to know about the mover.
struct MoveRequest {
    const ObjectRecord* self = nullptr;  ///< the mover's record: its own parts and followers never block
    const LayerTable* layers = nullptr;
    int layer = 0;
    float radius = 0.5f;
    float height = 2.0f;
    float skin = 0.08f;  ///< gap kept from every surface
    float step_offset = 0.3f;
    float slope_limit = 45.0f;  ///< degrees
    bool was_grounded = false;  ///< the previous move ended on ground: stepping is allowed
};

/// One contact met during a move.
struct MoveContact {
    const Part* part = nullptr;
    const ColliderSlot* slot = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    float travelled = 0.0f;  ///< distance covered in this move when the contact happened
};

/// Where a move ended and what it met.
struct MoveResult {
    btVector3 center{0, 0, 0};
    CollisionFlags flags = CollisionFlags::kNone;
    std::vector<MoveContact> contacts;
};

/// Moves the capsule centred at `start` by `displacement`: first out of any static or kinematic
/// solid it overlaps, then up (the rising part plus the step height when walking on ground),
/// sideways with up to four slides (slopes steeper than the limit act as walls), then down by
/// the falling part plus the step (walkable ground stops it, steep ground lets it slide). A step
/// that would land on steep ground is taken back and the move made without it.
MoveResult move_capsule(btCollisionWorld& world, const MoveRequest& request, const btVector3& start,
                        const btVector3& displacement);

}  // namespace hw::bullet

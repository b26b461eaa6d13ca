// The pair rules of the physics world's broadphase.

#include "engine/physics/pair_rules.h"

namespace hw::bullet {

// Decides which Bullet objects may generate contacts: PairRules finds the Part behind each
// broadphase proxy, and parts_pair rules pairs out by object, owner, colliders and layers before
// asking whether either side moves.
bool parts_pair(const Part& a, const Part& b, const LayerTable& layers) {
    const ObjectRecord& ra = *a.record;
    const ObjectRecord& rb = *b.record;
    if (&ra == &rb) return false;
    // Without the null test, two records with no owner would count as sharing one.
    if (ra.owner && ra.owner == rb.owner) return false;
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (!layers.collide(ra.layer, rb.layer)) return false;
    if (a.trigger() || b.trigger()) return ra.moving() || rb.moving();
    return a.dynamic() || b.dynamic();
}

bool PairRules::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const Part* pa = part_of(static_cast<const btCollisionObject*>(a->m_clientObject));
    const Part* pb = part_of(static_cast<const btCollisionObject*>(b->m_clientObject));
    return pa && pb && parts_pair(*pa, *pb, layers_);
}

}  // namespace hw::bullet

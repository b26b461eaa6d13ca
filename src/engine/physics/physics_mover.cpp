// CharacterController::move on Bullet: checks, the capsule sweep, placement and contact reports.

#include <string>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_physics.h"
#include "engine/physics/capsule_mover.h"
#include "platform/physics/all.h"
#include "platform/physics/value_text.h"

namespace hw {

namespace {

/// Moves started from inside a contact handler, at most this deep.
constexpr int kMaxNestedMoves = 4;

}  // namespace

// Refuses bad input with a warning and kNone, then sweeps the capsule, moves the object and its
// parts, stores the result and reports contacts last. Handlers therefore find this move finished
// and can start another from the new place.
CollisionFlags BulletPhysics::move_controller(CharacterController& controller, Vector3 displacement) {
    GameObject& object = controller.game_object();
    auto refuse = [&](const std::string& why) {
        world_.log().warning("CharacterController.move on \"" + object.name() + "\": " + why);
        return CollisionFlags::kNone;
    };
    if (!physics_text::finite(displacement))
        return refuse(physics_text::refused("displacement", displacement, "it must be finite"));
    bullet::ObjectRecord* record = record_of(object);
    if (!record || record->mover != &controller || !record->mover_part)
        return refuse("refused: the controller is switched off or its object is inactive");
    // The depth is shared by all controllers. The outermost move sees 0 and moves nested in its
    // handlers see 1, 2 and 3; the next one would see 4 and is refused, which ends endless handler
    // recursion.
    if (move_depth_ >= kMaxNestedMoves) return refuse("refused: too many moves inside contact handlers");

    prepare_queries();
    bullet::MoveRequest request;
    request.self = record;
    request.layers = &bullet_->layers;
    request.layer = object.layer();
    request.radius = controller.radius();
    request.height = controller.height();
    request.skin = controller.skin_width();
    request.step_offset = controller.step_offset();
    request.slope_limit = controller.slope_limit();
    request.was_grounded = controller.is_grounded();
    // The sweep works on the capsule's centre, not the object's position. The sum must match
    // mover_pose, which places the capsule in the Bullet world.
    const btVector3 start = bullet::to_bt(object.position() + object.rotation() * controller.center());
    bullet::MoveResult result =
        bullet::move_capsule(bullet_->world, request, start, bullet::to_bt(displacement));

    // A difference of two centres, so the centre offset cancels out and the result can be added to
    // the object's position directly.
    const Vector3 moved = bullet::to_hw(result.center - start);
    object.set_position(object.position() + moved);
    // Recorded after set_position so that the next push_placements does not take this move for an
    // outside change; place_parts brings the Bullet parts along right here.
    record->synced_version = object.placement_version();
    place_parts(*record, true);
    const float dt = world_.delta_time();
    // The velocity comes from the distance really covered, not the one asked for: blocked after
    // 0.1 of 0.5 units with a 0.02 step, it is 5, not 25. A zero time step would divide by zero,
    // so it gives zero velocity.
    store_move(controller, result.flags, dt > 0.0f ? moved / dt : Vector3::kZero);

    // All reports are built before the first handler runs. Contacts point into records, and a
    // handler that changes colliders can have those records rebuilt or freed.
    std::vector<ControllerColliderHit> hits;
    hits.reserve(result.contacts.size());
    const Vector3 direction = displacement.normalized();
    for (const bullet::MoveContact& contact : result.contacts) {
        if (!contact.slot || !contact.part) continue;
        ControllerColliderHit hit;
        hit.collider = Ref<Collider>(contact.slot->collider);
        hit.object = ObjectRef(contact.part->record->object);
        hit.controller = Ref<CharacterController>(&controller);
        hit.point = bullet::to_hw(contact.point);
        hit.normal = bullet::to_hw(contact.normal);
        hit.move_direction = direction;
        hit.move_length = contact.travelled;
        hits.push_back(hit);
    }
    const ObjectRef self(&object);
    ++move_depth_;
    for (ControllerColliderHit& hit : hits) {
        // A handler may destroy the object, so the reference is checked again before each report
        // and the remaining ones are dropped.
        if (!self.get()) break;
        world_.send_controller_hit(object, hit);
    }
    --move_depth_;
    return result.flags;
}

}  // namespace hw

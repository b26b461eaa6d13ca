// Puts the player's car back on the road.

#include "drive/CarReset.h"

#include <cmath>
#include <limits>
#include <memory>

#include "drive/course_triggers.h"
#include "platform/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hw {

namespace {

/// The input button that resets the car.
constexpr std::string_view kResetButton = "Reset";
/// The physics layer of the cars, which the ground probe passes through.
constexpr int kCarLayer = 8;
/// Cosine of the tilt past which the car counts as lying on its side or roof (70 degrees).
constexpr float kFlippedUp = 0.34f;

/// Height of the solid ground under `at` (cars left out), or 0 when nothing is found.
float ground_under(World& world, Vector3 at) {
    // The ray starts at height 200 and reaches down to -200, so the highest surface in that span
    // wins, such as a bridge deck over the road beneath it. Without a physics service the answer
    // is also 0.
    Physics* physics = world.service<Physics>();
    RaycastHit hit;
    const LayerMask mask = LayerMask::everything().without(kCarLayer);
    if (physics &&
        physics->raycast(Vector3{at.x, 200.0f, at.z}, Vector3{0.0f, -1.0f, 0.0f}, 400.0f, mask, &hit))
        return hit.point.y;
    return 0.0f;
}

}  // namespace

void CarReset::start() {
    DriveEvents* events = world().service<DriveEvents>();
    if (!events) return;
    Ref<CarReset> self(this);
    // The id is known only once subscribe returns, yet the handler needs it to unsubscribe itself,
    // so both share it through the pointer. The handler drops its subscription at the first event
    // after the script is gone.
    auto id = std::make_shared<std::size_t>(0);
    *id = events->subscribe([self, id, events](World&, const DriveEvent& event) {
        if (CarReset* reset = self.get())
            reset->on_drive_event(event);
        else
            events->unsubscribe(*id);
    });
}

void CarReset::on_drive_event(const DriveEvent& event) {
    if (event.kind == DriveEventKind::Checkpoint) {
        has_checkpoint_ = true;
        checkpoint_ = event.position;
    } else if (event.kind == DriveEventKind::Finish || event.kind == DriveEventKind::TimeOut) {
        // With the run over, later resets go to the nearest road instead of the last checkpoint.
        has_checkpoint_ = false;
    }
}

bool CarReset::outside(Vector3 position) const {
    // NaN fails every comparison, so only the sum test catches it; one bad component spoils the
    // whole sum.
    return std::fabs(position.x) > edge || std::fabs(position.z) > edge || position.y < lowest ||
           !std::isfinite(position.x + position.y + position.z);
}

void CarReset::update() {
    const GameObject& car = game_object();
    Input* input = world().service<Input>();
    if (input && input->get_button_down(kResetButton)) {
        ResetCar();
        return;
    }
    if (outside(car.position())) {
        ResetCar();
        return;
    }
    // One frame above the tilt limit restarts the count, so the car must stay tipped without a
    // break. Unscaled time keeps counting under a changed time scale.
    flipped_for_ = car.up().y < kFlippedUp ? flipped_for_ + world().unscaled_delta_time() : 0.0f;
    if (flipped_for_ >= flippedSeconds) ResetCar();
}

// On false, `at` must not be used; the caller replaces it.
bool CarReset::nearest_road(Vector3 from, Vector3 nose, Vector3& at, float& heading) const {
    const GameObject* group = roads.get();
    if (!group) return false;
    float best = std::numeric_limits<float>::infinity();
    for (const GameObject* road : group->children()) {
        if (!road || !road->active_in_hierarchy()) continue;
        const Vector3 along = road->forward();
        const float half = 0.5f * std::fabs(road->local_scale().z);
        const Vector3 centre = road->position();
        // Clamping keeps the point on the road's centre line: with a z scale of 40, a car 50 units
        // ahead of the centre gets the end at 20.
        const float t = clamp(dot(from - centre, along), -half, half);
        const Vector3 point = centre + along * t;
        const float d = ground_distance(from, point);
        if (d >= best) continue;
        best = d;
        at = point;
        const float road_heading = compass_heading(along);
        // Picks the road direction closer to the car's nose: on a road heading 90, a car facing
        // against it gets 270.
        heading = dot(nose, along) >= 0.0f ? road_heading : road_heading + 180.0f;
    }
    return std::isfinite(best);
}

void CarReset::ResetCar() {
    GameObject& car = game_object();
    const Vector3 from = car.position();
    Vector3 at = from;
    float heading = compass_heading(car.forward());
    if (has_checkpoint_) {
        at = checkpoint_;
        if (GameObject* next = nearest_course_object(world(), checkpoint_))
            heading = compass_bearing(checkpoint_, next->position());
    } else {
        // A car beyond the limits is pulled back to the border before the search: with an edge of
        // 500, x = 620 becomes 500.
        const Vector3 probe =
            outside(from) ? Vector3{clamp(from.x, -edge, edge), 0.0f, clamp(from.z, -edge, edge)} : from;
        if (!nearest_road(probe, car.forward(), at, heading)) at = Vector3{0.0f, 0.0f, 0.0f};
    }
    // Replaces whatever height the checkpoint or road point had.
    at.y = ground_under(world(), at) + lift;
    car.set_position(at);
    car.set_rotation(Quaternion::euler(0.0f, heading, 0.0f));
    if (Rigidbody* body = car.get_component<Rigidbody>()) {
        // Otherwise the car would carry its old motion and spin into the new place.
        body->set_velocity(Vector3{});
        body->set_angular_velocity(Vector3{});
    }
    flipped_for_ = 0.0f;
    // Raised after the move, so listeners find the car already in place. This script's own handler
    // ignores Reset, so no loop arises.
    if (DriveEvents* events = world().service<DriveEvents>()) {
        DriveEvent event;
        event.kind = DriveEventKind::Reset;
        event.position = at;
        events->raise(world(), event);
    }
}

}  // namespace hw

// The car's chase camera.

#include "engine/vehicle/vehicle_camera.h"

#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hw {

namespace {

/// The input axis that glances the chase camera sideways (a gamepad's right stick).
constexpr std::string_view kGlanceAxis = "Look X";
/// Layer of the cars, which the camera's pull-in ray passes through.
constexpr int kCarLayer = 8;
/// Metres the camera keeps in front of a wall it is pulled in by.
constexpr float kWallGap = 0.3f;
/// Longest lead of the look point, metres.
constexpr float kMostLead = 6.0f;

}  // namespace

// Jumps straight to the chase place, with no easing and no wall check. Without a target `placed_`
// stays false, so the first update() that finds one jumps as well.
void VehicleCamera::start() {
    if (!target.is_set()) target = ObjectRef(game_object().parent());
    Vector3 place;
    Vector3 look_point;
    if (!chase_place(place, look_point)) return;
    side_ = behind_;
    world_position_ = place;
    placed_ = true;
    game_object().set_position(place);
    game_object().look_at(look_point);
    world_rotation_ = game_object().rotation();
}

Vector3 VehicleCamera::pulled_in(Vector3 pivot, Vector3 place) const {
    Physics* physics = world().service<Physics>();
    const Vector3 along = place - pivot;
    const float reach = along.magnitude();
    // Without a physics service, or with the two points almost together, there is no ray to cast,
    // and dividing by `reach` would be unsound.
    if (!physics || reach < 1e-3f) return place;
    RaycastHit hit;
    const LayerMask mask = LayerMask::everything().without(kCarLayer);
    if (!physics->raycast(pivot, along / reach, reach, mask, &hit)) return place;
    // Stops kWallGap short of the hit but never behind the pivot. With a reach of 6 m and a hit at
    // 4 m, the camera sits 3.7 m along the ray.
    return pivot + along * (std::fmax(hit.distance - kWallGap, 0.0f) / reach);
}

// Works out the ideal place and look point without moving the camera, and refreshes `behind_` on
// the way. Returns false, with both outputs untouched, when there is no target.
bool VehicleCamera::chase_place(Vector3& place, Vector3& look_point) {
    GameObject* followed = target.get();
    if (!followed) {
        if (!warned_) {
            warned_ = true;
            world().log().warning("VehicleCamera on \"" + game_object().name() +
                                  "\": no target to follow; the camera stays where it is");
        }
        return false;
    }
    const Vector3 nose = followed->forward();
    const Vector3 flat{nose.x, 0.0f, nose.z};
    // When the nose points almost straight up or down its flat part gives no reliable direction,
    // so the last `behind_` is kept.
    if (flat.magnitude() > 0.1f) behind_ = -flat.normalized();
    const Vector3 origin = followed->position();
    place = origin + behind_ * distance + Vector3::kUp * height;
    look_point = origin + Vector3::kUp * look_height;
    if (const Rigidbody* body = followed->get_component<Rigidbody>(); body && look_ahead > 0.0f) {
        // Where the car will be: its motion carried on for look_ahead, turned by the turn it is in.
        const float turning = dot(body->angular_velocity(), Vector3::kUp) * kRadToDeg * look_ahead * 2.0f;
        Vector3 lead = Quaternion::angle_axis(clamp(turning, -45.0f, 45.0f), Vector3::kUp) *
                       (body->velocity() * look_ahead);
        lead.y = 0.0f;
        if (lead.magnitude() > kMostLead) lead = lead.normalized() * kMostLead;
        // A NaN or infinite velocity would otherwise reach look_at() and the stored rotation.
        if (std::isfinite(lead.x + lead.z)) look_point += lead;
    }
    return true;
}

void VehicleCamera::update() {
    Vector3 place;
    Vector3 look_point;
    if (!chase_place(place, look_point)) {
        if (!placed_) return;
        // Writes the last world pose back, because a parent that moves would carry the camera
        // along with it.
        game_object().set_position(world_position_);
        game_object().set_rotation(world_rotation_);
        return;
    }
    const float dt = world().delta_time();
    if (placed_ && smoothing > 0.0f && std::isfinite(smoothing)) {
        // The exponential makes the easing independent of frame rate: two half steps cover as much
        // as one whole step. At smoothing 6 and 1/60 s it covers about 9.5 percent of the gap; at
        // time scale 0 it covers none.
        const float catch_up = 1.0f - std::exp(-smoothing * dt);
        place = lerp(world_position_, place, catch_up);
    }
    if (placed_ && swing > 0.0f && std::isfinite(swing)) {
        const float turn = 1.0f - std::exp(-swing * dt);
        const Vector3 eased = lerp(side_, behind_, turn);
        // Blending two opposite directions can pass through zero, which has no direction; the old
        // side is then kept for this frame.
        if (eased.magnitude() > 1e-3f) side_ = eased.normalized();
    } else {
        side_ = behind_;
    }
    const GameObject* followed = target.get();
    const Vector3 origin = followed->position();
    Vector3 offset = place - origin;
    // Only the flat distance and the height are taken from the eased place; the direction comes
    // from `side_`, so distance and swing ease separately.
    const float back = Vector3{offset.x, 0.0f, offset.z}.magnitude();
    Vector3 sit = side_;
    if (Input* input = world().service<Input>(); input && glance != 0.0f) {
        // The glance turns `sit`, a copy, so `side_` goes on following the car and the view
        // returns as soon as the axis is let go.
        const float tilt = clamp(input->get_axis(kGlanceAxis), -1.0f, 1.0f);
        if (tilt != 0.0f) sit = Quaternion::angle_axis(tilt * glance, Vector3::kUp) * sit;
    }
    // Stored without the glance or the wall pull-in. Next frame's easing starts from here, so
    // neither of them builds up or lingers in the chase motion.
    world_position_ = origin + side_ * back + Vector3::kUp * offset.y;
    // The ray starts at look height above the target, not at its origin.
    place = pulled_in(origin + Vector3::kUp * look_height, origin + sit * back + Vector3::kUp * offset.y);
    placed_ = true;
    game_object().set_position(place);
    // Pulled in fully, the camera can land on the look point, where there is no direction to look
    // in; it then keeps its rotation.
    if ((place - look_point).sqr_magnitude() > 1e-6f) game_object().look_at(look_point);
    world_rotation_ = game_object().rotation();
}

}  // namespace hw

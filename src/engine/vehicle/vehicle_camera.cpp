// The car's chase camera.

#include "engine/vehicle/vehicle_camera.h"

#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/math/mathf.h"
#include "platform/world.h"

namespace hw {

// Keeps a camera behind its target by computing a wanted place each frame and easing toward it
// from the last world pose. That pose is stored after every move, because a moving parent would
// otherwise carry the camera along. If the target is missing at the start, the first update that
// finds one jumps straight to the place.
void VehicleCamera::start() {
    if (!target.is_set()) target = ObjectRef(game_object().parent());
    Vector3 place;
    Vector3 look_point;
    if (!chase_place(place, look_point)) return;
    world_position_ = place;
    placed_ = true;
    game_object().set_position(place);
    game_object().look_at(look_point);
    world_rotation_ = game_object().rotation();
}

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
    // With the nose almost vertical its ground direction is unreliable, so the last good one stays
    // in use.
    if (flat.magnitude() > 0.1f) behind_ = -flat.normalized();
    const Vector3 origin = followed->position();
    place = origin + behind_ * distance + Vector3::kUp * height;
    look_point = origin + Vector3::kUp * look_height;
    return true;
}

void VehicleCamera::update() {
    Vector3 place;
    Vector3 look_point;
    if (!chase_place(place, look_point)) {
        if (!placed_) return;
        // Writing the stored pose back each frame cancels any motion of the parent.
        game_object().set_position(world_position_);
        game_object().set_rotation(world_rotation_);
        return;
    }
    if (placed_ && smoothing > 0.0f && std::isfinite(smoothing)) {
        // The exponential makes easing independent of the frame rate: smoothing 6 over 1/60 s
        // covers about 9.5% of the gap, and a zero time step covers none.
        const float catch_up = 1.0f - std::exp(-smoothing * world().delta_time());
        place = lerp(world_position_, place, catch_up);
    }
    world_position_ = place;
    placed_ = true;
    game_object().set_position(place);
    // Within 1 mm of the look point there is no clear viewing direction, so the rotation is left
    // alone.
    if ((place - look_point).sqr_magnitude() > 1e-6f) game_object().look_at(look_point);
    world_rotation_ = game_object().rotation();
}

}  // namespace hw

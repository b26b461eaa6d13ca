#pragma once
// The movement model both on-foot controllers share: the physics-step passes that follow the
// reading of the input (turning, speed, click-to-move, velocity, clip, ground probe, gravity and
// the capsule move), the contact handler and the click-to-move pick through the main camera.

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>
#include "platform/number_format.h"

#include "character/SimpleRpgAnimator.h"
#include "character/on_foot_clip.h"
#include "character/on_foot_refusals.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics/all.h"
#include "platform/world.h"

namespace hw {

/// The physics world; throws (caught and logged at the hook boundary) when none is installed.
inline Physics& physics_of(World& world) {
    Physics* physics = world.service<Physics>();
    if (!physics) throw std::runtime_error("no physics world in this world");
    return *physics;
}

/// The fall report line: "Fell " + the distance in its shortest plain decimal form + " units.".
inline std::string fall_report_text(float fall_distance) {
    return "Fell " + format_fixed(fall_distance) + " units.";
}

/// The shared steps, run on a controller's own fields; each controller class befriends it and
/// calls it from its start, fixed_update, update and contact hooks. `Controller` is
/// SimpleRpgPlayerController or MobileSimpleRpgPlayerController.
template <class Controller>
struct OnFootMotion {
    static constexpr float kDiagonalFactor = 0.7071f;
    static constexpr float kTurnPerStep = 0.5f;
    static constexpr float kPendingSquaredDistance = 1e-10f;
    static constexpr float kArrivalDistance = 0.1f;
    static constexpr float kSlowingPerUnit = 0.5f;
    static constexpr float kGroundProbeLength = 0.2f;
    static constexpr float kWalkableDegreesPerNormalY = 90.0f;

    /// Scene start: takes the object, its capsule mover and its animation driver, and hands the
    /// slope limit to the mover.
    static void take_parts(Controller& c) {
        GameObject& own = c.game_object();
        c._t = own.ref();
        c._controller = Ref<CharacterController>(own.get_component<CharacterController>());
        c._animator = Ref<SimpleRpgAnimator>(own.get_component<SimpleRpgAnimator>());
        c._controller->set_slope_limit(c.slopeLimit);
    }

    /// First pass of a physics step: resets the wanted playback speed and returns the diagonal
    /// factor from the inputs the previous step left.
    static float begin_step(Controller& c) {
        c._animation_speed = 1.0f;
        return c._input_x != 0.0f && c._input_y != 0.0f ? kDiagonalFactor : 1.0f;
    }

    /// The passes after the input: turn or strafe, speed, click-to-move, grounded velocity and clip
    /// or airborne clip and fall height, gravity, and the capsule move (contacts run inside it).
    static void finish_step(Controller& c, float diagonal) {
        World& world = c.world();
        GameObject& body = *c._t;
        const float dt = world.fixed_delta_time();
        const bool right_held = input(world).get_mouse_button(1);

        if (!right_held && c._input_x != 0.0f) {
            body.rotate_y(c._input_x * (c.turnSpeed * kTurnPerStep));
            c._rotation = c._input_x;
            c._input_x = 0.0f;
        } else {
            c._rotation = 0.0f;
        }

        c._speed = c._input_y < 0.0f ? c.backpedalSpeed : (c._running ? c.runSpeed : c.walkSpeed);

        if (c.clickToMove && destination_pending(c)) follow_destination(c, body);

        if (c._grounded) {
            c._velocity = body.transform_direction(
                              Vector3{diagonal * c._input_x, -c.antiBunny, diagonal * c._input_y}) *
                          c._speed;
            const Vector3 position = body.position();
            c._move_speed = distance(position, c._last_position);
            c._last_position = position;
            const bool strafing = right_held && c._input_x != 0.0f;
            const OnFootClip clip =
                choose_on_foot_clip(c._move_speed, strafing, c._input_x, c._input_y, c._rotation);
            c._animation_speed = clip.speed;
            c._animator->Action(std::string(clip.name));
            if (!physics_of(world).raycast(position, Vector3::kDown, kGroundProbeLength)) c._grounded = false;
        } else {
            c._animator->Action(c._velocity.y > 0.0f ? "jump" : "fall");
            const float height = body.position().y;
            if (c._fall_start < height) c._fall_start = height;
        }

        c._velocity.y -= c.gravity * dt;
        if (!is_finite_vector(c._velocity)) {
            if (!c._refused.step_velocity)
                world.log().warning(
                    std::string(Controller::kScriptName) +
                    ": the velocity is not finite; the character stops and moves on from rest");
            c._refused.step_velocity = true;
            c._velocity = Vector3::kZero;
        }
        c._controller->move(c._velocity * dt);
    }

    /// A contact of the capsule's move: walkable when n.y × 90 ≥ slopeLimit (lands, reports a
    /// fall beyond the threshold, resets the fall height), else steep (stops a rise or pushes the
    /// character away from the surface at one unit per second, and leaves the ground).
    static void contact(Controller& c, const ControllerColliderHit& hit) {
        const Vector3 n = hit.normal;
        const float height = c._t->position().y;
        if (n.y * kWalkableDegreesPerNormalY >= c.slopeLimit) {
            const float reported_below = c._fall_start - c.fallThreshold;
            if (height < reported_below) c.FallingDamage(reported_below - height);
            c._fall_start = height;
            c._velocity.y = 0.0f;
            c._grounded = true;
            return;
        }
        if (c._grounded) c._velocity = Vector3::kZero;
        if (c._velocity.y > 0.0f)
            c._velocity.y = 0.0f;
        else
            c._velocity = c._velocity + Vector3{n.x, 0.0f, n.z}.normalized();
        c._grounded = false;
    }

    /// Click-to-move pick: the first hit along the main camera's ray through `screen_point` (in the
    /// order the query reports them) whose object carries one of the clickable tags (in list order)
    /// becomes the destination. Without a main camera nothing changes and one warning is written.
    static void pick_destination(Controller& c, Vector2 screen_point) {
        World& world = c.world();
        Camera* camera = main_camera(world);
        if (!camera) {
            if (!c._warned_no_camera)
                world.log().warning(std::string(Controller::kScriptName) +
                                    ": no main camera, click-to-move ignores the pointer");
            c._warned_no_camera = true;
            return;
        }
        const Vector3 from = c._t->position();
        for (const RaycastHit& hit :
             physics_of(world).raycast_all(camera->screen_point_to_ray(screen_point))) {
            const GameObject* object = hit.object.get();
            if (!object) continue;
            for (const std::string& tag : c.clickableTags) {
                if (!object->compare_tag(tag)) continue;
                c._wanted_position = hit.point;
                c._last_distance = distance(from, hit.point);
                return;
            }
        }
    }

private:
    static bool destination_pending(const Controller& c) {
        return (c._wanted_position - c._last_wanted_position).sqr_magnitude() >= kPendingSquaredDistance;
    }

    static void give_up_destination(Controller& c) {
        c._last_wanted_position = c._wanted_position;
        c._input_y = 0.0f;
    }

    static void follow_destination(Controller& c, GameObject& body) {
        const Vector3 position = body.position();
        const float d = distance(position, c._wanted_position);
        if (d > c._last_distance) {
            give_up_destination(c);
            return;
        }
        c._last_distance = d;
        if (d < kArrivalDistance) {
            give_up_destination(c);
            return;
        }
        body.look_at(Vector3{c._wanted_position.x, position.y, c._wanted_position.z});
        c._input_y = std::min(d * kSlowingPerUnit, 1.0f);
    }
};

}  // namespace hw

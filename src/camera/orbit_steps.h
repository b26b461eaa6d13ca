#pragma once
// The steps both follow cameras share, run on a camera's own fields.

#include <stdexcept>
#include <string>
#include <string_view>

#include "camera/camera_collision_style.h"
#include "camera/camera_fading.h"
#include "camera/orbit_yaw.h"
#include "platform/game_object.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"
#include "platform/world.h"

namespace hw {

/// The physics world of the camera's world; throws (caught and logged at the hook boundary) when
/// none is installed.
inline Physics& follow_camera_physics(World& world) {
    Physics* physics = world.service<Physics>();
    if (!physics) throw std::runtime_error("no physics world in this world");
    return *physics;
}

/// Gap kept between a wall and the camera, and added behind the wanted point, world units.
inline constexpr float kCameraWallGap = 0.2f;

/// The orientation, distance, collision, placement and fading steps that SimpleRpgCamera and
/// MobileSimpleRpgCamera share. `Rig` is one of the two; each befriends this template and calls it
/// from its own hooks, so the fields stay those of the camera class. Angles are degrees, distances
/// world units, `dt` seconds of the hook in which a step runs.
template <class Rig>
struct OrbitSteps {
    /// When the scene starts: caches the camera's own object, takes the starting zoom and the
    /// resting orientation, and logs `warning` when there is no target yet.
    static void start(Rig& rig, std::string_view warning) {
        rig._t = rig.game_object().ref();
        rig._wanted_distance = rig.distance;
        rig._input_rotation = rig.originRotation;
        if (!rig.target) rig.world().log().warning(std::string(warning));
    }

    /// The yaw wrap: the camera's own ClampRotation.
    static void clamp_rotation(Rig& rig) { rig.ClampRotation(); }

    /// Keeps the wanted distance within [minDistance, maxDistance].
    static void clamp_wanted_distance(Rig& rig) {
        rig._wanted_distance = clamp(rig._wanted_distance, rig.minDistance, rig.maxDistance);
    }

    /// A drag step: yaw by `ax` (negated with invertX) times sensitivity.x, the yaw wrap, pitch by
    /// `ay` (negated unless invertY) times sensitivity.y within [minAngle, maxAngle], new rotation.
    static void turn(Rig& rig, float ax, float ay) {
        rig._input_rotation.x += (rig.invertX ? -ax : ax) * rig.sensitivity.x;
        clamp_rotation(rig);
        const float pitch_input = rig.invertY ? ay : -ay;
        rig._input_rotation.y =
            clamp(rig._input_rotation.y + pitch_input * rig.sensitivity.y, rig.minAngle, rig.maxAngle);
        rig._rotation = Quaternion::yaw_pitch(rig._input_rotation.y, rig._input_rotation.x);
    }

    /// Turns every live entry of objectsToRotate, in list order, to the camera's yaw (pitch and
    /// roll 0); missing or removed entries are skipped.
    static void turn_objects(Rig& rig) {
        const Quaternion heading = Quaternion::yaw_pitch(0.0f, rig._input_rotation.x);
        for (const ObjectRef& entry : rig.objectsToRotate)
            if (GameObject* object = entry.get()) object->set_rotation(heading);
    }

    /// Makes the current orientation the resting one, then wraps the yaws.
    static void adopt_origin(Rig& rig) {
        rig.originRotation = rig._input_rotation;
        clamp_rotation(rig);
    }

    /// No drag: the resting yaw follows the target's yaw (stayBehindTarget), the orientation
    /// eases toward the resting one (returnToOrigin), and the rotation is recomputed.
    static void settle(Rig& rig, const GameObject& followed, float dt) {
        if (rig.stayBehindTarget) {
            rig.originRotation.x = followed.rotation().euler_angles().y;
            clamp_rotation(rig);
        }
        if (rig.returnToOrigin) {
            const float fraction = clamp01(rig.returnSmoothing * dt);
            rig._input_rotation.x = lerp(rig._input_rotation.x, rig.originRotation.x, fraction);
            rig._input_rotation.y = lerp(rig._input_rotation.y, rig.originRotation.y, fraction);
        }
        rig._rotation = Quaternion::yaw_pitch(rig._input_rotation.y, rig._input_rotation.x);
    }

    /// The end of every physics step with a target: distance easing, the collision handling of
    /// collisionStyle, then the camera's placement. `wanted_sideways` is the sideways offset used
    /// in the wanted point of the RPG line cast (the desktop camera's targetOffset.x, the touch
    /// camera's 0).
    static void ease_collide_and_place(Rig& rig, const GameObject& followed, float dt,
                                       float wanted_sideways) {
        rig.distance = clamp(lerp(rig.distance, rig._wanted_distance, clamp01(rig.zoomSmoothing * dt)),
                             rig.minDistance, rig.maxDistance);

        const Vector3 followed_at = followed.position();
        const Vector3 lift{0.0f, rig.targetOffset.y, 0.0f};
        const Quaternion rotation = rig._rotation;
        const Vector3 pivot = followed_at + rotation * Vector3{rig.targetOffset.x, 0.0f, 0.0f} + lift;
        const Vector3 wanted =
            followed_at +
            rotation * Vector3{wanted_sideways, 0.0f, -(rig._wanted_distance + kCameraWallGap)} + lift;

        switch (rig.collisionStyle) {
            case CameraCollisionStyle::RPG: {
                RaycastHit hit;
                if (follow_camera_physics(rig.world()).linecast(pivot, wanted, rig.collisionLayers, &hit))
                    rig.distance = (pivot - hit.point).magnitude() - kCameraWallGap;
                break;
            }
            case CameraCollisionStyle::TopDown:
                fade_occluders(
                    follow_camera_physics(rig.world()),
                    OccluderRay{followed_at, rig._t->position(), rig.maxDistance, rig.collisionLayers},
                    rig.collisionAlpha, clamp01(dt * rig.collisionFadeSpeed), rig._current_faded_mats,
                    rig._faded_mats);
                break;
            default:
                break;
        }

        rig._t->set_position(followed_at + rotation * Vector3{rig.targetOffset.x, 0.0f, -rig.distance} +
                             lift);
        rig._t->set_rotation(rotation);
    }

    /// Proximity fading of objectsToFade at the camera's current distance.
    static void fade_own_body(Rig& rig) {
        fade_by_proximity(rig.objectsToFade, rig.fadeObjects, rig.distance, rig.fadeDistance);
    }

    /// The restore pass of the faded occluders, `dt` being the frame's duration.
    static void restore(Rig& rig, float dt) {
        restore_faded(rig._faded_mats, rig._current_faded_mats, clamp01(dt * rig.collisionFadeSpeed));
    }
};

}  // namespace hw

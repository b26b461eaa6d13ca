#pragma once
// The touch-screen variant of the on-foot follow camera: one-finger drag, two-finger pinch.

#include <vector>

#include "camera/camera_collision_style.h"
#include "camera/camera_fading.h"
#include "camera/orbit_step_input.h"
#include "platform/handles.h"
#include "platform/math/layer_mask.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/render/renderer.h"
#include "platform/script.h"

namespace hw {

template <class Rig>
struct OrbitSteps;

/// Orbits `target` like SimpleRpgCamera, driven by touches: a pinch of exactly two fingers changes
/// the wanted distance by zoomSpeed per pixel of change in their spread (apart zooms out); a
/// moving first finger turns the view, for good when it is the only finger (objectsToRotate turn
/// with it); the view eases back to originRotation only once no finger is down (or while not
/// controllable). The RPG line cast aims at a wanted point without the sideways offset. No zoom
/// keys and no pointer lock; the restore pass of the faded occluders runs every frame. Each physics
/// step takes the touches as they changed since the previous step (TouchStepGatherer), so a
/// gesture counts the same at any frame rate. Without a
/// target it warns when the scene starts and waits.
class MobileSimpleRpgCamera final : public Script {
public:
    ObjectRef target;                                                 ///< the followed object
    LayerMask collisionLayers;                                        ///< layers the collision test hits
    CameraCollisionStyle collisionStyle = CameraCollisionStyle::RPG;  ///< pull-in or fading
    float collisionAlpha = 0.15f;                                     ///< alpha occluders fade toward
    float collisionFadeSpeed = 10.0f;                                 ///< rate factor of fading out and in
    bool allowRotation = true;                                        ///< a finger drag may turn the camera
    bool invertX = false;                                             ///< reverses the horizontal drag
    bool invertY = false;                                             ///< reverses the vertical drag
    bool stayBehindTarget = false;  ///< the resting yaw follows the target's
    Vector2 targetOffset;       ///< x: sideways pivot shift along the camera's right; y: upward shift, units
    bool rotateObjects = true;  ///< a one-finger drag also turns objectsToRotate
    std::vector<ObjectRef> objectsToRotate;    ///< turned to the camera's yaw during a one-finger drag
    bool fadeObjects = true;                   ///< proximity fading of objectsToFade is on
    float fadeDistance = 1.5f;                 ///< distance at which objectsToFade are fully transparent
    std::vector<Ref<Renderer>> objectsToFade;  ///< renderers faded as the camera comes near
    Vector2 originRotation;                    ///< resting orientation (x yaw, y pitch), degrees
    bool returnToOrigin = true;                ///< ease back to originRotation when no finger is down
    float returnSmoothing = 3.0f;              ///< rate factor of that easing
    float distance = 5.0f;                     ///< current distance from the pivot, units
    float minDistance = 0.0f;                  ///< lower bound of the zoom
    float maxDistance = 10.0f;                 ///< upper bound of the zoom; length of the TopDown ray
    Vector2 sensitivity{3.0f, 3.0f};  ///< degrees of yaw (x) and pitch (y) per pixel of finger motion
    float zoomSpeed = 1.0f;           ///< units of wanted distance per pixel of change in spread
    float zoomSmoothing = 16.0f;      ///< rate factor of the distance easing
    float minAngle = -90.0f;          ///< lower bound of the drag pitch, degrees
    float maxAngle = 90.0f;           ///< upper bound of the drag pitch, degrees

    /// Scene start: caches the own object, takes the starting zoom and resting orientation, and
    /// logs "MobileSimpleRpgCamera: No initial target set" when there is no target.
    void start();
    /// Every frame: proximity fading while there is a target, then (TopDown) the restore pass.
    void update();
    /// Every physics step with a target: pinch zoom, orientation, distance easing, collision
    /// handling, placement. Does nothing while the target is missing.
    void fixed_update();

    /// True while pinch and drag input are accepted.
    bool Controllable() const { return _controllable; }
    /// Accepts or ignores pinch and drag input; easing, collision and placement go on either way.
    void Controllable(bool controllable) { _controllable = controllable; }

    /// Lists the scene author's fields in declared order (scene files, copies, the schema).
    /// The operation offered to controls and other scripts.
    template <class O>
    static void operations(O& o) {
        o("Controllable",
          static_cast<void (MobileSimpleRpgCamera::*)(bool)>(&MobileSimpleRpgCamera::Controllable));
    }

    template <class V>
    void fields(V& v) {
        v("target", target);
        v("collisionLayers", collisionLayers);
        v("collisionStyle", collisionStyle);
        v("collisionAlpha", collisionAlpha);
        v("collisionFadeSpeed", collisionFadeSpeed);
        v("allowRotation", allowRotation);
        v("invertX", invertX);
        v("invertY", invertY);
        v("stayBehindTarget", stayBehindTarget);
        v("targetOffset", targetOffset);
        v("rotateObjects", rotateObjects);
        v("objectsToRotate", objectsToRotate);
        v("fadeObjects", fadeObjects);
        v("fadeDistance", fadeDistance);
        v("objectsToFade", objectsToFade);
        v("originRotation", originRotation);
        v("returnToOrigin", returnToOrigin);
        v("returnSmoothing", returnSmoothing);
        v("distance", distance);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("sensitivity", sensitivity);
        v("zoomSpeed", zoomSpeed);
        v("zoomSmoothing", zoomSmoothing);
        v("minAngle", minAngle);
        v("maxAngle", maxAngle);
    }

private:
    friend struct OrbitSteps<MobileSimpleRpgCamera>;

    /// The yaw wrap: resting yaw toward [-180, 180], current yaw toward the half turn around it.
    void ClampRotation();

    FadedMaterials _faded_mats;                    ///< faded and not yet restored, in order of first fading
    FadedMaterials _current_faded_mats;            ///< hit by the latest occluder fading step
    float _previous_distance = 0.0f;               ///< finger spread of the latest pinch step, pixels
    float _wanted_distance = 0.0f;                 ///< distance the pinch asks for
    Quaternion _rotation = Quaternion::kIdentity;  ///< orientation of the latest physics step
    Vector2 _input_rotation;                       ///< current orientation (x yaw, y pitch), degrees
    bool _controllable = true;                     ///< user input is accepted
    ObjectRef _t;                                  ///< the camera's own object, cached at start
    TouchStepGatherer _step_input;                 ///< the touches that arrived since the last step
};

}  // namespace hw

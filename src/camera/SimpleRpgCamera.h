#pragma once
// The third-person follow camera of the on-foot mode, driven by mouse, wheel and keys.

#include <vector>

#include "camera/camera_collision_style.h"
#include "camera/camera_fading.h"
#include "camera/orbit_step_input.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/math/layer_mask.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/render/renderer.h"
#include "platform/script.h"

namespace hw {

template <class Rig>
struct OrbitSteps;

/// Orbits `target` at a zoomable distance, placed on the camera's own object. The wheel and the
/// zoomInAlt / zoomOutAlt keys change the wanted distance by zoomSpeed per physics step (a held key
/// repeats after zoomAltDelay seconds); each physics step takes the drag motion, wheel turns and
/// key presses that arrived since the previous one, so they count once at any frame rate; a left-button drag
/// looks around and eases back to originRotation after release, a right-button drag turns the resting
/// orientation and objectsToRotate with it. In style RPG a line cast pulls the camera in front of walls, in
/// style TopDown the walls fade instead; objectsToFade fade as the camera comes near. The pointer is locked
/// while dragging. Position and rotation are written once per physics step only. Without a target it warns
/// when the scene starts and waits.
class SimpleRpgCamera final : public Script {
public:
    ObjectRef target;                                                 ///< the followed object
    LayerMask collisionLayers;                                        ///< layers the collision test hits
    CameraCollisionStyle collisionStyle = CameraCollisionStyle::RPG;  ///< pull-in or fading
    float collisionAlpha = 0.15f;                                     ///< alpha occluders fade toward
    float collisionFadeSpeed = 10.0f;                                 ///< rate factor of fading out and in
    bool allowRotation = true;                                        ///< a mouse drag may turn the camera
    bool lockCursor = true;                                           ///< lock the pointer while dragging
    bool invertX = false;                                             ///< reverses the horizontal drag
    bool invertY = false;                                             ///< reverses the vertical drag
    bool stayBehindTarget = false;  ///< the resting yaw follows the target's
    Vector2 targetOffset;       ///< x: sideways pivot shift along the camera's right; y: upward shift, units
    bool rotateObjects = true;  ///< a right-button drag also turns objectsToRotate
    std::vector<ObjectRef> objectsToRotate;    ///< turned to the camera's yaw during a right drag
    bool fadeObjects = true;                   ///< proximity fading of objectsToFade is on
    float fadeDistance = 1.5f;                 ///< distance at which objectsToFade are fully transparent
    std::vector<Ref<Renderer>> objectsToFade;  ///< renderers faded as the camera comes near
    Vector2 originRotation;                    ///< resting orientation (x yaw, y pitch), degrees
    bool returnToOrigin = true;                ///< ease back to originRotation when not dragging
    float returnSmoothing = 3.0f;              ///< rate factor of that easing
    float distance = 5.0f;                     ///< current distance from the pivot, units
    float minDistance = 0.0f;                  ///< lower bound of the zoom
    float maxDistance = 10.0f;                 ///< upper bound of the zoom; length of the TopDown ray
    Vector2 sensitivity{3.0f, 3.0f};           ///< degrees of yaw (x) and pitch (y) per unit of mouse axis
    float zoomSpeed = 1.0f;                    ///< change of the wanted distance per zoom step
    float zoomSmoothing = 16.0f;               ///< rate factor of the distance easing
    KeyCode zoomInAlt = KeyCode::kHome;        ///< alternative zoom-in key
    KeyCode zoomOutAlt = KeyCode::kEnd;        ///< alternative zoom-out key
    float zoomAltDelay = 0.5f;                 ///< seconds a zoom key is held before it repeats
    float minAngle = -90.0f;                   ///< lower bound of the drag pitch, degrees
    float maxAngle = 90.0f;                    ///< upper bound of the drag pitch, degrees

    /// Scene start: caches the own object, takes the starting zoom and resting orientation, and
    /// logs "SimpleRpgCamera: No initial target set" when there is no target.
    void start();
    /// Every frame: proximity fading, zoom-key hold timers, pointer lock, then (TopDown) the
    /// restore pass, which is skipped in frames that hold the pointer for a drag.
    void update();
    /// Every physics step with a target: zoom input, orientation, distance easing, collision
    /// handling, placement. Does nothing while the target is missing.
    void fixed_update();

    /// True while zoom and drag input are accepted.
    bool Controllable() const { return _controllable; }
    /// Accepts or ignores zoom and drag input; easing, collision and placement go on either way.
    void Controllable(bool controllable) { _controllable = controllable; }

    /// Lists the scene author's fields in declared order (scene files, copies, the schema).
    /// The operation offered to controls and other scripts.
    template <class O>
    static void operations(O& o) {
        o("Controllable", static_cast<void (SimpleRpgCamera::*)(bool)>(&SimpleRpgCamera::Controllable));
    }

    template <class V>
    void fields(V& v) {
        v("target", target);
        v("collisionLayers", collisionLayers);
        v("collisionStyle", collisionStyle);
        v("collisionAlpha", collisionAlpha);
        v("collisionFadeSpeed", collisionFadeSpeed);
        v("allowRotation", allowRotation);
        v("lockCursor", lockCursor);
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
        v("zoomInAlt", zoomInAlt);
        v("zoomOutAlt", zoomOutAlt);
        v("zoomAltDelay", zoomAltDelay);
        v("minAngle", minAngle);
        v("maxAngle", maxAngle);
    }

private:
    friend struct OrbitSteps<SimpleRpgCamera>;

    /// The yaw wrap: resting yaw toward [-180, 180], current yaw toward the half turn around it.
    void ClampRotation();

    FadedMaterials _faded_mats;                    ///< faded and not yet restored, in order of first fading
    FadedMaterials _current_faded_mats;            ///< hit by the latest occluder fading step
    float _zoom_in_timer = 0.0f;                   ///< seconds zoomInAlt has been held
    float _zoom_out_timer = 0.0f;                  ///< seconds zoomOutAlt has been held
    float _wanted_distance = 0.0f;                 ///< distance the zoom input asks for
    Quaternion _rotation = Quaternion::kIdentity;  ///< orientation of the latest physics step
    Vector2 _input_rotation;                       ///< current orientation (x yaw, y pitch), degrees
    bool _controllable = true;                     ///< user input is accepted
    ObjectRef _t;                                  ///< the camera's own object, cached at start
    MouseStepGatherer _step_input;                 ///< the mouse input that arrived since the last step
};

}  // namespace hw

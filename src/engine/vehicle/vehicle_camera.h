#pragma once
// The car's chase camera.

#include "platform/camera.h"
#include "platform/handles.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/script.h"

namespace hw {

/// The chase camera of a car (scene files: "VehicleCamera"), on the car's child tagged
/// "VmkCamera" beside its Camera. Every frame it moves toward a point `distance` metres behind
/// and `height` metres above its target (behind along the target's nose, flattened to the
/// ground) and looks at the point `look_height` metres above the target, shifted ahead by
/// `look_ahead` seconds of the target's motion (so in a turn it looks into the turn). Its
/// distance eases at `smoothing`; the side it sits on swings round behind the car at `swing`,
/// and the "Look X" axis (a gamepad's right stick) glances up to `glance` degrees to either
/// side. A wall or building between the target and the camera pulls it in front of the wall.
/// It works in world space:
/// a camera that is a child of the car still eases from where it was in the world last frame,
/// not from where the car carried it. With its target gone it stays where it is, after one
/// warning.
class VehicleCamera final : public Script {
public:
    using RequiredComponents = Requires<Camera>;

    ObjectRef target;          ///< what the camera follows; unset: the camera's parent
    float distance = 6.5f;     ///< metres behind the target
    float height = 2.4f;       ///< metres above the target
    float look_height = 1.0f;  ///< metres above the target's origin the camera looks at
    float smoothing = 6.0f;    ///< how fast it catches up, per second of game time (0: at once)
    float swing = 9.0f;        ///< how fast it swings round behind the car, per second (0: at once)
    float look_ahead = 0.3f;   ///< seconds of the target's motion the look point leads by
    float glance = 110.0f;     ///< degrees the "Look X" axis turns the view to either side at full tilt

    /// Takes the parent as the target when none is set and jumps to the chase place.
    void start();
    /// Eases toward the chase place and looks at the target.
    void update();

    template <class V>
    void fields(V& v) {
        v("target", target);
        v("distance", distance);
        v("height", height);
        v("look_height", look_height);
        v("smoothing", smoothing);
        v("swing", swing);
        v("look_ahead", look_ahead);
        v("glance", glance);
    }

private:
    bool chase_place(Vector3& place, Vector3& look_point);
    /// `place` moved in front of the first solid thing between `pivot` and it (cars left out).
    Vector3 pulled_in(Vector3 pivot, Vector3 place) const;

    Vector3 world_position_;
    Quaternion world_rotation_;
    Vector3 behind_ = Vector3::kBack;  ///< straight behind the target's nose, flat
    Vector3 side_ = Vector3::kBack;    ///< the flat direction the camera sits in, swinging toward behind_
    bool placed_ = false;
    bool warned_ = false;
};

}  // namespace hw

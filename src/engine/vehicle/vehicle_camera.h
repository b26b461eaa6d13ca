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
/// ground) and looks at the point `look_height` metres above the target. It works in world space:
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
    }

private:
    bool chase_place(Vector3& place, Vector3& look_point);

    Vector3 world_position_;
    Quaternion world_rotation_;
    Vector3 behind_ = Vector3::kBack;
    bool placed_ = false;
    bool warned_ = false;
};

}  // namespace hw

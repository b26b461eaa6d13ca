#pragma once
// See-through materials for the follow cameras: the followed character's own body as the camera
// comes close, and whatever stands between the followed object and the camera.

#include <memory>
#include <vector>

#include "platform/handles.h"
#include "platform/math/layer_mask.h"
#include "platform/math/vector3.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace hw {

/// Renderer material instances touched by the occluder fading, compared by identity. Held weakly:
/// an entry whose renderer went away with its object (so its instance is gone) reads as expired
/// and is never touched again.
using FadedMaterials = std::vector<std::weak_ptr<Material>>;

/// Proximity fading, run by a camera every frame while it has a target: every material of every
/// live renderer in `renderers` (list order, slot order) gets main-colour alpha
/// clamp01(`distance` − `fade_distance`) when `fade` is on, else 1; red, green and blue stay.
/// Missing or removed renderers and empty slots are skipped. Distances in world units.
void fade_by_proximity(const std::vector<Ref<Renderer>>& renderers, bool fade, float distance,
                       float fade_distance);

/// The ray of one occluder fading step: from the followed object's position toward the camera's
/// current position, `length` world units long, hitting only `layers`.
struct OccluderRay {
    Vector3 target;
    Vector3 camera;
    float length = 0.0f;
    LayerMask layers;
};

/// Occluder fading step, run by a camera in style TopDown once per physics step: `current` becomes
/// the materials of the renderers hit along `ray` (nearest hit first, slot order, one entry per hit
/// so duplicates are possible); each such material's alpha moves the fraction `fraction` (0..1) of
/// the way toward `alpha`, and materials new to `faded` are appended to it. A hit object without a
/// renderer of its own fades nothing. A camera standing on the target casts nothing.
void fade_occluders(Physics& physics, const OccluderRay& ray, float alpha, float fraction,
                    FadedMaterials& current, FadedMaterials& faded);

/// Restore pass, run by a camera in style TopDown once per frame: walks `faded` in order; a
/// material still in `current` is left alone; one at alpha exactly 1 leaves the list and ends the
/// pass for this frame; any other moves the fraction `fraction` (0..1) of the way back to alpha 1,
/// landing on 1 exactly once float rounding stops its approach. Expired entries are dropped
/// without ending the pass.
void restore_faded(FadedMaterials& faded, const FadedMaterials& current, float fraction);

}  // namespace hw

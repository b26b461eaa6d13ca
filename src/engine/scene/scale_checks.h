#pragma once
// Object scales and collider sizes that can only be mistakes, and those that may be meant.

#include <string>
#include <vector>

#include "engine/scene/scene_model.h"
#include "engine/scene/scene_problem.h"

namespace hw {

/// Largest scale factor, and longest collider size, radius, height or mesh coordinate, a scene
/// file may give, in world units: a thousand kilometres. Beyond it the physics world's bounds and
/// contact arithmetic lose all precision; near the float maximum a value can only be a typo.
inline constexpr float kMaxSceneExtent = 1.0e6f;

/// Adds a problem for every scale that can only be a mistake: a factor of 0 on an object that
/// carries a collider or a character mover, or above one (the collider would have no size), and a
/// factor beyond kMaxSceneExtent. Walks every object of `model`, templates placed in it included.
void check_scales(const SceneModel& model, ProblemList& problems);

/// The scales that are kept but may not be meant, as warning lines in the problems' form
/// ("file:line:col: path: message"): a negative factor (the object is mirrored) and a factor of 0
/// on an object without colliders (it and its children are flattened out of sight).
std::vector<std::string> scale_warnings(const SceneModel& model);

}  // namespace hw

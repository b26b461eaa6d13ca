#pragma once
// Writes the scene objects of a world back as a scene file.

#include <string>

#include "engine/scene/json_document.h"
#include "engine/scene/layer_names.h"
#include "engine/scene/scene_problem.h"
#include "platform/world.h"

namespace hw {

/// The scene objects of `world` (every root in creation order, children in order) as a scene
/// document: each object's name and the settings that differ from a new object's, its engine
/// components and scripts with the values that differ from their defaults, references as paths
/// (or templates) and assets by name. Loading the result gives the same objects and values.
/// What cannot be written that way (a reference to a path two objects share, a component kind
/// scene files lack) goes to `problems` under the file name "dump".
JsonValue dump_scene(World& world, const LayerNames& layers, ProblemList& problems);

/// dump_scene as text.
std::string dump_scene_text(World& world, const LayerNames& layers, ProblemList& problems);

}  // namespace hw

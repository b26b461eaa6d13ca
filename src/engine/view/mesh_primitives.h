#pragma once
// The built-in meshes the window draws without a model file, and the placeholder for missing ones.

#include <optional>
#include <string>
#include <string_view>

#include "engine/view/mesh_data.h"

namespace hw::view {

/// Builds primitive `name` (a name of hw::kPrimitiveMeshNames), or nothing for another name.
/// Sizes, in metres, at scale 1:
/// - "cube": 1 x 1 x 1, centred; "sphere": diameter 1, centred; "quad": 1 x 1 in x-y, facing -z.
/// - "plane": 10 x 10 in x-z at y = 0, facing +y (a parking pad, a road patch).
/// - "capsule": height 2, diameter 1, along y, centred; "cylinder": height 2, diameter 1, along y.
/// - "cone": a traffic cone standing on y = 0, 1 high, base diameter 0.5.
/// - "ring": an upright hoop facing +z (12 wide, 12 high, tube 0.8) whose lowest point is at
///   y = -2, so an object placed at the middle of a 4 m high checkpoint trigger stands on the road.
/// - "arch": an upright gate facing +z, two posts and a beam, 12.4 wide from y = -2 to y = 4.2, for
///   start and finish triggers placed the same way.
/// Every part uses material slot 0 with a white tint; closed shapes are closed, triangles are wound
/// so that cross(b - a, c - a) points outward, along the vertex normals.
std::optional<MeshData> make_primitive(std::string_view name);

/// The box drawn for a mesh that could not be found or read: 1 x 1 x 1, centred, magenta, not
/// coloured by the material, `placeholder` set.
MeshData make_placeholder(std::string name);

/// Sets `mesh.bounds_min` and `bounds_max` to the box around every part's positions (zero when
/// there are none).
void fit_bounds(MeshData& mesh);

}  // namespace hw::view

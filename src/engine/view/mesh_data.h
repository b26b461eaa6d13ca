#pragma once
// Meshes as the renderer takes them: coloured parts of triangles, with the wheels marked for animation.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace hw::view {

/// One piece of a mesh drawn with one colour: triangles in the mesh's own frame (metres, y up, +z
/// forward). `role` names parts the renderer animates: "wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"
/// spin about their `pivot` around the local x axis and the front ones steer about y; "" is static.
struct MeshPart {
    std::string role;
    std::vector<float> positions;        // x, y, z per vertex
    std::vector<float> normals;          // x, y, z per vertex, unit
    std::vector<std::uint32_t> indices;  // triangles
    Color tint = Color::kWhite;          // multiplies the material colour (uses_material) or is the colour
    bool uses_material = true;           // false: drawn in `tint` alone (glass, tyres, lights)
    int material_slot = 0;               // which of the renderer's material slots colours it
    Vector3 pivot;                       // wheel centre for spinning/steering

    /// Number of vertices (positions.size() / 3).
    std::size_t vertex_count() const { return positions.size() / 3; }
};

/// A named mesh: a generated primitive, a glTF model, or the placeholder box drawn for a mesh that
/// could not be found or read (placeholder = true).
struct MeshData {
    std::string name;
    std::vector<MeshPart> parts;
    Vector3 bounds_min, bounds_max;
    bool placeholder = false;
};

}  // namespace hw::view

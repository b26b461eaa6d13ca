#pragma once
// Meshes as the renderer takes them: coloured parts of triangles, with the wheels marked for animation.

#include <array>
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
    std::vector<std::uint8_t> joints;    // skinned parts: four joint indices per vertex, else empty
    std::vector<float> weights;          // skinned parts: four weights per vertex summing to 1

    /// Number of vertices (positions.size() / 3).
    std::size_t vertex_count() const { return positions.size() / 3; }
};

/// Most joints a skeleton may have (the vertex shader's joint palette).
inline constexpr std::size_t kMaxJoints = 32;

/// One joint of a skeleton: its parent (an earlier joint, or -1 for a root), its rest placement
/// relative to the parent, and the matrix from the mesh's bind pose into the joint's frame.
struct Joint {
    std::string name;
    int parent = -1;
    std::array<float, 3> translation{0, 0, 0};
    std::array<float, 4> rotation{0, 0, 0, 1};  // x, y, z, w
    std::array<float, 3> scale{1, 1, 1};
    std::array<float, 16> inverse_bind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    std::array<float, 16> root{1, 0, 0, 0, 0, 1, 0, 0,
                               0, 0, 1, 0, 0, 0, 0, 1};  // a root's frame in the model
};

/// Keys of one joint's translation, rotation or scale over a clip, linearly interpolated (or held
/// from key to key when `step`). Times rise; values hold 3 (translation, scale) or 4 floats a key.
struct ClipChannel {
    enum class Path { kTranslation, kRotation, kScale };
    int joint = 0;
    Path path = Path::kRotation;
    bool step = false;
    std::vector<float> times;
    std::vector<float> values;
};

/// A named animation of the skeleton, `length` seconds long (its last key).
struct SkinClip {
    std::string name;
    float length = 0.0f;
    std::vector<ClipChannel> channels;
};

/// The joints parents first, and the clips that move them; empty for a rigid mesh.
struct Skeleton {
    std::vector<Joint> joints;
    std::vector<SkinClip> clips;
    bool empty() const { return joints.empty(); }
};

/// A named mesh: a generated primitive, a glTF model, or the placeholder box drawn for a mesh that
/// could not be found or read (placeholder = true).
struct MeshData {
    std::string name;
    std::vector<MeshPart> parts;
    Vector3 bounds_min, bounds_max;
    bool placeholder = false;
    Skeleton skeleton;  ///< a skinned model's joints and clips (its parts then carry joints and weights)
};

}  // namespace hw::view

#pragma once
// Meshes on the GPU: each part of a MeshData as a vertex array ready for instanced drawing.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/view/gl_api.h"
#include "engine/view/mesh_data.h"

namespace hw::view {

/// One uploaded mesh part: interleaved positions and normals, 32-bit indices, its own vertex
/// array. `source` points into the MeshData it came from (role, tint, slot, pivot).
struct GpuPart {
    GLuint vao = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    GLsizei index_count = 0;
    GLuint skin_buffer = 0;  ///< joints and weights of a skinned part (0: rigid)
    bool skinned = false;
    const MeshPart* source = nullptr;
};

/// An uploaded mesh with its bounding sphere in the mesh's frame.
struct GpuMesh {
    std::vector<GpuPart> parts;
    Vector3 centre;
    float radius = 0.0f;
};

/// Uploads each MeshData once and keeps it while the context lives. The MeshData must outlive the
/// cache (the mesh library hands out references that stay valid). Needs the context current.
class GpuMeshes {
public:
    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    /// The GPU copy of `mesh`, uploaded on first use. Parts whose arrays disagree (positions not
    /// a multiple of 3, normals of another length, indices out of range) are skipped.
    const GpuMesh& get(const MeshData& mesh);
    /// Points the instance attributes of `part`'s vertex array at `byte_offset` of the bound
    /// GL_ARRAY_BUFFER (model matrix, normal matrix, colour; see SceneAttribute).
    static void point_instances(const GpuPart& part, std::size_t byte_offset);
    /// Number of meshes uploaded.
    std::size_t size() const { return meshes_.size(); }

private:
    std::unordered_map<const MeshData*, std::unique_ptr<GpuMesh>> meshes_;
};

}  // namespace hw::view

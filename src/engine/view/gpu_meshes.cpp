/*
 * Turns a mesh's vertex and index arrays into GPU buffers the first time the mesh is asked for,
 * and hands back the same result on later calls. Each part is checked, interleaved and uploaded
 * under its own vertex array, and the mesh gets a bounding sphere. Per-instance attributes are
 * only enabled at upload; their pointers are set for each draw, so point_instances must run before
 * a part is drawn instanced. Uploading, pointing and destruction all issue GL calls and need the
 * context current.
 */
#include "engine/view/gpu_meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/view/draw_list.h"
#include "engine/view/shaders.h"

namespace hw::view {

namespace {

// Guards upload, which indexes the arrays without checks of its own. Empty normals or joints are
// accepted as absent, but when present they must match the vertex count: 10 vertices need 30
// normal floats, 40 joints and 40 weights.
bool part_is_sound(const MeshPart& part) {
    const std::size_t vertices = part.positions.size() / 3;
    if (part.positions.size() % 3 != 0 || vertices == 0 || part.indices.size() % 3 != 0 ||
        part.indices.empty())
        return false;
    if (!part.normals.empty() && part.normals.size() != part.positions.size()) return false;
    if (!part.joints.empty() && (part.joints.size() != vertices * 4 || part.weights.size() != vertices * 4))
        return false;
    // An index past the last vertex would make the GPU read outside the vertex buffer.
    return std::all_of(part.indices.begin(), part.indices.end(),
                       [&](std::uint32_t i) { return i < vertices; });
}

// Expects a part that passed part_is_sound. The result keeps a pointer to `part`, so the source
// mesh must outlive it.
GpuPart upload(const MeshPart& part) {
    GpuPart gpu;
    gpu.source = &part;
    const std::size_t vertices = part.positions.size() / 3;
    std::vector<float> interleaved(vertices * 6);
    for (std::size_t v = 0; v < vertices; ++v) {
        for (int k = 0; k < 3; ++k) {
            interleaved[v * 6 + static_cast<std::size_t>(k)] =
                part.positions[v * 3 + static_cast<std::size_t>(k)];
            // A part without normals is lit as if it faced straight up, (0, 1, 0).
            interleaved[v * 6 + 3 + static_cast<std::size_t>(k)] =
                part.normals.empty() ? (k == 1 ? 1.0f : 0.0f)
                                     : part.normals[v * 3 + static_cast<std::size_t>(k)];
        }
    }
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertex_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    if (!part.joints.empty()) {
        std::vector<float> skin(vertices * 8);
        for (std::size_t v = 0; v < vertices; ++v)
            for (std::size_t k = 0; k < 4; ++k) {
                // Joint indices go up as floats because glVertexAttribPointer feeds float
                // attributes.
                skin[v * 8 + k] = static_cast<float>(part.joints[v * 4 + k]);
                skin[v * 8 + 4 + k] = part.weights[v * 4 + k];
            }
        glGenBuffers(1, &gpu.skin_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.skin_buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(float)), skin.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(kAttrJoints);
        glVertexAttribPointer(kAttrJoints, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
        glEnableVertexAttribArray(kAttrWeights);
        glVertexAttribPointer(kAttrWeights, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(4 * sizeof(float)));
        gpu.skinned = true;
    }
    // A divisor of 1 advances these attributes once per instance instead of once per vertex.
    for (unsigned a = kAttrModel; a <= kAttrColor; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glGenBuffers(1, &gpu.index_buffer);
    // The vertex array records this binding, so it must happen while gpu.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(part.indices.size() * sizeof(std::uint32_t)), part.indices.data(),
                 GL_STATIC_DRAW);
    gpu.index_count = static_cast<GLsizei>(part.indices.size());
    glBindVertexArray(0);
    return gpu;
}

}  // namespace

GpuMeshes::~GpuMeshes() {
    for (auto& [data, mesh] : meshes_) {
        for (GpuPart& part : mesh->parts) {
            glDeleteVertexArrays(1, &part.vao);
            glDeleteBuffers(1, &part.vertex_buffer);
            glDeleteBuffers(1, &part.index_buffer);
            if (part.skin_buffer != 0) glDeleteBuffers(1, &part.skin_buffer);
        }
    }
}

// The cache key is the mesh's address, so later changes to its contents are not uploaded again.
const GpuMesh& GpuMeshes::get(const MeshData& mesh) {
    auto found = meshes_.find(&mesh);
    if (found != meshes_.end()) return *found->second;
    auto gpu = std::make_unique<GpuMesh>();
    // Unsound parts are skipped, so positions in gpu->parts can differ from those in mesh.parts;
    // GpuPart::source leads back to the right one.
    for (const MeshPart& part : mesh.parts)
        if (part_is_sound(part)) gpu->parts.push_back(upload(part));
    const Vector3 lo = mesh.bounds_min, hi = mesh.bounds_max;
    gpu->centre = Vector3{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    const float dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
    // Half the box's diagonal: a 2 x 4 x 4 box has diagonal 6 and radius 3.
    gpu->radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written as a negation so that NaN also lands here, along with zero and infinity; the radius
    // then comes from the vertex farthest from the centre.
    if (!(gpu->radius > 0.0f) || !std::isfinite(gpu->radius)) {
        float r2 = 0.0f;
        for (const MeshPart& part : mesh.parts)
            for (std::size_t i = 0; i + 2 < part.positions.size(); i += 3) {
                const float x = part.positions[i] - gpu->centre.x, y = part.positions[i + 1] - gpu->centre.y,
                            z = part.positions[i + 2] - gpu->centre.z;
                r2 = std::max(r2, x * x + y * y + z * z);
            }
        // The small margin keeps the radius above zero even for a mesh without vertices.
        gpu->radius = std::sqrt(r2) + 1e-3f;
    }
    return *meshes_.emplace(&mesh, std::move(gpu)).first->second;
}

// The instance buffer must already be bound to GL_ARRAY_BUFFER, since each pointer call captures
// that binding. The offset lets several batches share one buffer: a batch starting at instance 10
// passes 1280. The part's vertex array stays bound for the draw.
void GpuMeshes::point_instances(const GpuPart& part, std::size_t byte_offset) {
    glBindVertexArray(part.vao);
    constexpr GLsizei stride = sizeof(Instance);
    for (unsigned c = 0; c < 4; ++c)
        glVertexAttribPointer(kAttrModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(byte_offset + c * 4 * sizeof(float)));
    // The normal columns follow the 16 model floats, at bytes 64, 80 and 96 of the instance; the
    // colour follows at 112.
    for (unsigned c = 0; c < 3; ++c)
        glVertexAttribPointer(kAttrNormalM + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(byte_offset + (16 + c * 4) * sizeof(float)));
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(byte_offset + 28 * sizeof(float)));
}

}  // namespace hw::view

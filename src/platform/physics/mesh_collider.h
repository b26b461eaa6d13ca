#pragma once
// A collider made of triangles: ground, walls and other static scenery.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/value_text.h"

namespace hw {

/// Triangles in an object's space: three indices into `vertices` per triangle.
struct TriangleMesh {
    std::vector<Vector3> vertices;       ///< corner positions, object space
    std::vector<std::uint32_t> indices;  ///< three per triangle
};

/// A triangle mesh for static scenery (ground, walls, ramps), placed and scaled by its object.
/// Triangles have no inside: a ray from within the mesh's volume still meets its faces. A dynamic
/// Rigidbody cannot carry one (it is left out of the body with a warning); static, trigger and
/// kinematic use is fine. Copies of the object share the triangles. Empty at first.
class MeshCollider final : public Collider {
public:
    /// The triangles (empty until set).
    const TriangleMesh& mesh() const {
        static const TriangleMesh kEmpty;
        return mesh_ ? *mesh_ : kEmpty;
    }
    /// The triangles as shared by copies; nullptr until set.
    const std::shared_ptr<const TriangleMesh>& shared_mesh() const { return mesh_; }
    /// Sets the triangles. Refused with a warning when the index count is not a multiple of 3, an
    /// index is out of range or a vertex is not finite.
    void set_mesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
        if (indices.size() % 3 != 0) {
            refuse("set_mesh", std::to_string(indices.size()) + " indices refused: three make a triangle");
            return;
        }
        for (std::uint32_t index : indices) {
            if (index >= vertices.size() || index > 0x7fffffffu) {
                std::string rule = "there are ";
                rule += std::to_string(vertices.size());
                rule += " vertices";
                refuse("set_mesh", physics_text::refused("index", std::to_string(index), rule));
                return;
            }
        }
        for (const Vector3& vertex : vertices) {
            if (!physics_text::finite(vertex)) {
                refuse("set_mesh", physics_text::refused("vertex", vertex, "it must be finite"));
                return;
            }
        }
        mesh_ = std::make_shared<const TriangleMesh>(TriangleMesh{std::move(vertices), std::move(indices)});
        changed();
    }

    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<MeshCollider>();
        copy_base_to(*copy);
        copy->mesh_ = mesh_;
        return copy;
    }

protected:
    std::string_view type_name() const override { return "MeshCollider"; }

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace hw

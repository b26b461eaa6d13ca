// The built-in meshes: sizes, closed surfaces, outward normals and winding, and the placeholder.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>

#include "engine/scene/mesh_names.h"
#include "engine/view/mesh_primitives.h"

namespace hw::view {
namespace {

// Runs the rows of kCases through make_primitive and compares each mesh with its expected bounds,
// then checks unit normals, winding and, for closed shapes, closure and volume. vertex_at does no
// bounds check of its own, so the table test checks a triangle's indices before reading its
// corners. welded gives equal positions a shared id, closure_problem matches triangle edges by
// those ids, and signed_volume tells outward from inward winding by its sign. Smaller tests cover
// the facing of the flat shapes, refused names and the placeholder box.
Vector3 vertex_at(const std::vector<float>& v, std::uint32_t i) {
    return {v[3 * i], v[3 * i + 1], v[3 * i + 2]};
}

/// Vertex ids shared by every vertex at the same position (to a tenth of a millimetre).
std::vector<int> welded(const MeshPart& part) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (std::uint32_t i = 0; i < part.vertex_count(); ++i) {
        const Vector3 p = vertex_at(part.positions, i);
        // Rounding absorbs float noise: 0.5 and 0.50001 both become 5000 and count as one
        // position.
        const auto key =
            std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
        // A new position gets the map's size before insertion as its id, and emplace leaves a
        // known key's entry alone: positions A, B, A give 0, 1, 0.
        out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

/// Problems of a closed surface: a directed edge used twice, or one whose reverse is missing.
std::string closure_problem(const MeshPart& part) {
    // A corner may be stored several times with different normals; matched by raw index, the edges
    // between such faces would look open.
    const std::vector<int> id = welded(part);
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t t = 0; t < part.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++edges[{id[part.indices[t + k]], id[part.indices[t + (k + 1) % 3]]}];
    // Neighbours wound alike run along their shared edge in opposite directions, so each direction
    // must occur exactly once. Triangle 0, 2, 1 adds the edges 0 to 2, 2 to 1 and 1 to 0.
    for (const auto& [edge, count] : edges) {
        if (count != 1) return "an edge is used " + std::to_string(count) + " times the same way";
        if (!edges.count({edge.second, edge.first})) return "an open edge";
    }
    // A part without indices also ends here and counts as closed.
    return "";
}

/// Six times the volume enclosed, positive when the triangles face outward.
double signed_volume(const MeshPart& part) {
    double sum = 0.0;
    for (std::size_t t = 0; t < part.indices.size(); t += 3) {
        const Vector3 a = vertex_at(part.positions, part.indices[t]);
        const Vector3 b = vertex_at(part.positions, part.indices[t + 1]);
        const Vector3 c = vertex_at(part.positions, part.indices[t + 2]);
        // Each term is six times the signed volume of the tetrahedron between the origin and the
        // triangle. On a closed surface the pieces outside the solid cancel, wherever the origin
        // lies.
        sum += dot(a, cross(b, c));
    }
    return sum;
}

constexpr double kPi = std::numbers::pi;

// One expected shape; volume is read only when closed is true, so the flat shapes leave it 0.
struct PrimitiveCase {
    std::string_view name;
    Vector3 min, max;
    bool closed;
    double volume;  // enclosed volume in cubic metres (closed shapes); faceting takes up to 15 %
};

// The volumes fit the bounds: the ring is a tube of radius 0.4 around a circle of radius 5.6,
// reaching 6, and the arch adds two posts of 3.968 to a beam of 8.928, giving 16.864.
const PrimitiveCase kCases[] = {
    {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1.0},
    {"plane", {-5, 0, -5}, {5, 0, 5}, false, 0},
    {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, 0},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 4.0 / 3.0 * kPi * 0.125},
    {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, kPi * 0.25 + 4.0 / 3.0 * kPi * 0.125},
    {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, kPi * 0.25 * 2},
    {"cone", {-0.25f, 0, -0.25f}, {0.25f, 1, 0.25f}, true, kPi * 0.0625 / 3},
    {"ring", {-6, -2, -0.4f}, {6, 10, 0.4f}, true, 2 * kPi * 5.6 * kPi * 0.16},
    // Posts and beam overlap, so the volume counts the overlap twice.
    {"arch", {-6.2f, -2, -0.45f}, {6.2f, 4.2f, 0.45f}, true, 2 * 0.64 * 6.2 + 12.4 * 0.8 * 0.9},
};

TEST(MeshPrimitives, EveryPrimitiveHasItsSizeClosedSurfaceAndOutwardNormals) {
    // A primitive name added without a row here stops the test at once.
    ASSERT_EQ(std::size(kCases), kPrimitiveMeshNames.size());
    for (const PrimitiveCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name));
        const std::optional<MeshData> mesh = make_primitive(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name, c.name);
        EXPECT_FALSE(mesh->placeholder);
        ASSERT_EQ(mesh->parts.size(), 1u);
        const MeshPart& part = mesh->parts.front();
        EXPECT_TRUE(part.uses_material);
        EXPECT_EQ(part.role, "");
        ASSERT_EQ(part.positions.size(), part.normals.size());
        ASSERT_EQ(part.indices.size() % 3, 0u);
        ASSERT_FALSE(part.indices.empty());
        for (float v : {mesh->bounds_min.x, mesh->bounds_min.y, mesh->bounds_min.z})
            ASSERT_TRUE(std::isfinite(v));
        EXPECT_NEAR(mesh->bounds_min.x, c.min.x, 1e-4f);
        EXPECT_NEAR(mesh->bounds_min.y, c.min.y, 1e-4f);
        EXPECT_NEAR(mesh->bounds_min.z, c.min.z, 1e-4f);
        EXPECT_NEAR(mesh->bounds_max.x, c.max.x, 1e-4f);
        EXPECT_NEAR(mesh->bounds_max.y, c.max.y, 1e-4f);
        EXPECT_NEAR(mesh->bounds_max.z, c.max.z, 1e-4f);
        for (std::uint32_t i = 0; i < part.vertex_count(); ++i)
            ASSERT_NEAR(vertex_at(part.normals, i).magnitude(), 1.0f, 1e-4f) << "normal " << i;
        int disagreeing = 0;
        for (std::size_t t = 0; t < part.indices.size(); t += 3) {
            // This has to pass before the corners are read below.
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(part.indices[t + k], part.vertex_count());
            const Vector3 a = vertex_at(part.positions, part.indices[t]);
            const Vector3 face = cross(vertex_at(part.positions, part.indices[t + 1]) - a,
                                       vertex_at(part.positions, part.indices[t + 2]) - a);
            ASSERT_GT(face.magnitude(), 0.0f) << "triangle " << t / 3 << " has no area";
            // A zero product counts as well, so a normal lying in the triangle's plane is refused
            // like one pointing behind it.
            for (int k = 0; k < 3; ++k)
                if (dot(face, vertex_at(part.normals, part.indices[t + k])) <= 0.0f) ++disagreeing;
        }
        EXPECT_EQ(disagreeing, 0) << "vertex normals against the triangles' winding";
        if (c.closed) {
            EXPECT_EQ(closure_problem(part), "");
            const double volume = signed_volume(part) / 6.0;
            EXPECT_GT(volume, 0.0) << "triangles wound inward";
            // For the sphere, 0.524 cubic metres may be off by about 0.079.
            EXPECT_NEAR(volume, c.volume, c.volume * 0.15);
        }
    }
}

TEST(MeshPrimitives, FlatPrimitivesFaceTheirWay) {
    // These shapes enclose no volume whose sign could show their direction, so their normals are
    // compared with the facing instead.
    const std::pair<std::string_view, Vector3> cases[] = {{"plane", Vector3::kUp}, {"quad", Vector3::kBack}};
    for (const auto& [name, facing] : cases) {
        const std::optional<MeshData> mesh = make_primitive(name);
        const MeshPart& part = mesh->parts.front();
        for (std::uint32_t i = 0; i < part.vertex_count(); ++i)
            EXPECT_NEAR(dot(vertex_at(part.normals, i), facing), 1.0f, 1e-5f) << name;
    }
}

TEST(MeshPrimitives, OtherNamesAreNoPrimitive) {
    // The match is exact: a capital letter or a trailing space already makes another name.
    for (std::string_view name : {"", "Cube", "car", "cube "})
        EXPECT_FALSE(make_primitive(name)) << "\"" << name << "\"";
}

TEST(MeshPrimitives, PlaceholderIsAMagentaBoxOutsideTheMaterial) {
    const MeshData box = make_placeholder("tower");
    EXPECT_TRUE(box.placeholder);
    EXPECT_EQ(box.name, "tower");
    ASSERT_EQ(box.parts.size(), 1u);
    EXPECT_FALSE(box.parts.front().uses_material);
    EXPECT_EQ(box.parts.front().tint.r, 1.0f);
    EXPECT_EQ(box.parts.front().tint.g, 0.0f);
    EXPECT_EQ(closure_problem(box.parts.front()), "");
}

}  // namespace
}  // namespace hw::view

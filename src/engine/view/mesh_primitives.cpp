// The built-in meshes: boxes, lathed solids (sphere, capsule, cylinder, cone) and the checkpoint
// hoop and gate, generated low-poly with flat or smooth normals.

#include "engine/view/mesh_primitives.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace hw::view {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Appends vertices and triangles to one part.
class PartBuilder {
public:
    explicit PartBuilder(MeshPart& part) : part_(part) {}

    /// Adds a vertex; returns its index.
    std::uint32_t vertex(Vector3 p, Vector3 n) {
        const Vector3 unit = n.normalized();
        part_.positions.insert(part_.positions.end(), {p.x, p.y, p.z});
        part_.normals.insert(part_.normals.end(), {unit.x, unit.y, unit.z});
        return static_cast<std::uint32_t>(part_.positions.size() / 3 - 1);
    }

    /// Adds triangle a, b, c wound so that its face normal agrees with its vertex normals; a
    /// triangle of no area is dropped.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 pa = position(a), pb = position(b), pc = position(c);
        const Vector3 face = cross(pb - pa, pc - pa);
        if (face.sqr_magnitude() < 1e-12f) return;
        const Vector3 n = normal(a) + normal(b) + normal(c);
        if (dot(face, n) < 0.0f) std::swap(b, c);
        part_.indices.insert(part_.indices.end(), {a, b, c});
    }

    /// Adds the quad a, b, c, d (in order around its edge) as two triangles.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    /// Adds an axis-aligned box around `centre` with half extents `half`, flat-shaded.
    void box(Vector3 centre, Vector3 half) {
        const Vector3 axes[3] = {Vector3::kRight, Vector3::kUp, Vector3::kForward};
        for (int axis = 0; axis < 3; ++axis) {
            const Vector3 u = axes[(axis + 1) % 3];
            const Vector3 v = axes[(axis + 2) % 3];
            const float hn = component(half, axis);
            const float hu = component(half, (axis + 1) % 3);
            const float hv = component(half, (axis + 2) % 3);
            for (float side : {-1.0f, 1.0f}) {
                const Vector3 n = axes[axis] * side;
                const Vector3 c = centre + n * hn;
                quad(vertex(c - u * hu - v * hv, n), vertex(c + u * hu - v * hv, n),
                     vertex(c + u * hu + v * hv, n), vertex(c - u * hu + v * hv, n));
            }
        }
    }

    /// One ring of a lathe profile: radius and height, the outline's normal in the (radius, y)
    /// plane, and whether it joins the previous ring (false starts a hard edge).
    struct Ring {
        float radius;
        float y;
        float normal_r;
        float normal_y;
        bool joins = true;
    };

    /// Turns `profile` (listed from the bottom of the outline to its top) about the y axis in
    /// `segments` steps; a ring of radius 0 is a pole.
    void lathe(const std::vector<Ring>& profile, int segments) {
        std::vector<std::uint32_t> previous;
        for (const Ring& ring : profile) {
            std::vector<std::uint32_t> current;
            for (int s = 0; s < segments; ++s) {
                const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const float c = std::cos(angle), sn = std::sin(angle);
                current.push_back(vertex({ring.radius * c, ring.y, ring.radius * sn},
                                         {ring.normal_r * c, ring.normal_y, ring.normal_r * sn}));
            }
            if (ring.joins && !previous.empty())
                for (int s = 0; s < segments; ++s) {
                    const int t = (s + 1) % segments;
                    triangle(previous[s], current[s], previous[t]);
                    triangle(previous[t], current[s], current[t]);
                }
            previous = std::move(current);
        }
    }

    /// A torus about the z axis through `centre`: tube centre line of radius `major`, tube radius
    /// `minor`, smooth.
    void torus(Vector3 centre, float major, float minor, int major_segments, int minor_segments) {
        std::vector<std::uint32_t> grid;
        for (int i = 0; i < major_segments; ++i) {
            const float u = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(major_segments);
            const Vector3 out{std::cos(u), std::sin(u), 0.0f};
            for (int j = 0; j < minor_segments; ++j) {
                const float v = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(minor_segments);
                const Vector3 n = out * std::cos(v) + Vector3::kForward * std::sin(v);
                grid.push_back(vertex(centre + out * major + n * minor, n));
            }
        }
        auto at = [&](int i, int j) {
            return grid[static_cast<std::size_t>((i % major_segments) * minor_segments +
                                                 (j % minor_segments))];
        };
        for (int i = 0; i < major_segments; ++i)
            for (int j = 0; j < minor_segments; ++j)
                quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }

private:
    Vector3 position(std::uint32_t i) const {
        return {part_.positions[3 * i], part_.positions[3 * i + 1], part_.positions[3 * i + 2]};
    }
    Vector3 normal(std::uint32_t i) const {
        return {part_.normals[3 * i], part_.normals[3 * i + 1], part_.normals[3 * i + 2]};
    }
    static float component(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

    MeshPart& part_;
};

using Ring = PartBuilder::Ring;

/// Rings of a hemisphere-capped or round outline: the arc of radius `radius` about height
/// `centre_y` from latitude `from` to `to` (radians, -pi/2 is the bottom pole).
void arc(std::vector<Ring>& rings, float radius, float centre_y, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float lat = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        const float c = std::cos(lat), s = std::sin(lat);
        rings.push_back({std::fabs(c) < 1e-5f ? 0.0f : radius * c, centre_y + radius * s, c, s});
    }
}

/// A flat disc cap of `radius` at height `y`, facing up (`up`) or down, as lathe rings.
void cap(std::vector<Ring>& rings, float radius, float y, bool up) {
    const float ny = up ? 1.0f : -1.0f;
    if (up) {
        rings.push_back({radius, y, 0.0f, ny, false});
        rings.push_back({0.0f, y, 0.0f, ny});
    } else {
        rings.push_back({0.0f, y, 0.0f, ny, false});
        rings.push_back({radius, y, 0.0f, ny});
    }
}

MeshData single_part(std::string name, const auto& build) {
    MeshData mesh;
    mesh.name = std::move(name);
    mesh.parts.emplace_back();
    PartBuilder builder(mesh.parts.back());
    build(builder);
    fit_bounds(mesh);
    return mesh;
}

}  // namespace

void fit_bounds(MeshData& mesh) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Vector3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    bool any = false;
    for (const MeshPart& part : mesh.parts)
        for (std::size_t i = 0; i + 2 < part.positions.size(); i += 3) {
            any = true;
            lo = {std::min(lo.x, part.positions[i]), std::min(lo.y, part.positions[i + 1]),
                  std::min(lo.z, part.positions[i + 2])};
            hi = {std::max(hi.x, part.positions[i]), std::max(hi.y, part.positions[i + 1]),
                  std::max(hi.z, part.positions[i + 2])};
        }
    mesh.bounds_min = any ? lo : Vector3{};
    mesh.bounds_max = any ? hi : Vector3{};
}

std::optional<MeshData> make_primitive(std::string_view name) {
    const std::string n(name);
    if (name == "cube") return single_part(n, [](PartBuilder& b) { b.box({}, {0.5f, 0.5f, 0.5f}); });
    if (name == "plane")
        return single_part(n, [](PartBuilder& b) {
            const Vector3 up = Vector3::kUp;
            b.quad(b.vertex({-5, 0, -5}, up), b.vertex({5, 0, -5}, up), b.vertex({5, 0, 5}, up),
                   b.vertex({-5, 0, 5}, up));
        });
    if (name == "quad")
        return single_part(n, [](PartBuilder& b) {
            const Vector3 back = Vector3::kBack;
            b.quad(b.vertex({-0.5f, -0.5f, 0}, back), b.vertex({0.5f, -0.5f, 0}, back),
                   b.vertex({0.5f, 0.5f, 0}, back), b.vertex({-0.5f, 0.5f, 0}, back));
        });
    if (name == "sphere")
        return single_part(n, [](PartBuilder& b) {
            std::vector<Ring> rings;
            arc(rings, 0.5f, 0.0f, -kPi / 2, kPi / 2, 12);
            b.lathe(rings, 20);
        });
    if (name == "capsule")
        return single_part(n, [](PartBuilder& b) {
            std::vector<Ring> rings;
            arc(rings, 0.5f, -0.5f, -kPi / 2, 0.0f, 5);
            arc(rings, 0.5f, 0.5f, 0.0f, kPi / 2, 5);
            b.lathe(rings, 20);
        });
    if (name == "cylinder")
        return single_part(n, [](PartBuilder& b) {
            std::vector<Ring> rings;
            cap(rings, 0.5f, -1.0f, false);
            rings.push_back({0.5f, -1.0f, 1.0f, 0.0f, false});
            rings.push_back({0.5f, 1.0f, 1.0f, 0.0f});
            cap(rings, 0.5f, 1.0f, true);
            b.lathe(rings, 20);
        });
    if (name == "cone")
        return single_part(n, [](PartBuilder& b) {
            constexpr float kRadius = 0.25f, kHeight = 1.0f;
            const float slope = std::hypot(kHeight, kRadius);
            std::vector<Ring> rings;
            cap(rings, kRadius, 0.0f, false);
            rings.push_back({kRadius, 0.0f, kHeight / slope, kRadius / slope, false});
            rings.push_back({0.0f, kHeight, kHeight / slope, kRadius / slope});
            b.lathe(rings, 16);
        });
    if (name == "ring") return single_part(n, [](PartBuilder& b) { b.torus({0, 4, 0}, 5.6f, 0.4f, 32, 8); });
    if (name == "arch")
        return single_part(n, [](PartBuilder& b) {
            b.box({-5.6f, 1.1f, 0}, {0.4f, 3.1f, 0.4f});
            b.box({5.6f, 1.1f, 0}, {0.4f, 3.1f, 0.4f});
            b.box({0, 3.8f, 0}, {6.2f, 0.4f, 0.45f});
        });
    return std::nullopt;
}

MeshData make_placeholder(std::string name) {
    MeshData mesh = single_part(std::move(name), [](PartBuilder& b) { b.box({}, {0.5f, 0.5f, 0.5f}); });
    mesh.parts.front().tint = Color::kMagenta;
    mesh.parts.front().uses_material = false;
    mesh.placeholder = true;
    return mesh;
}

}  // namespace hw::view

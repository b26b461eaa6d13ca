#pragma once
// Editor markers: what scripts draw in on_draw_gizmos (a coloured sphere where a point of the
// course sits). They belong to the editor's view only and never change the running game.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace hw {

/// The kinds of marker the gizmo interface draws.
enum class GizmoKind : std::uint8_t {
    kSphere,      ///< a solid sphere
    kWireSphere,  ///< a sphere drawn as outline circles
    kLine,        ///< a straight segment
    kCube,        ///< a solid box aligned with the world axes
};

/// One marker as drawn: its kind, the colour that was current, and its geometry in world space.
struct GizmoShape {
    GizmoKind kind = GizmoKind::kSphere;
    Color color = Color::kWhite;
    Vector3 first;        ///< sphere or cube centre, line start
    Vector3 second;       ///< line end, cube full size; zero for spheres
    float radius = 0.0f;  ///< sphere radius; 0 for lines and cubes
};

/// The marker drawing interface handed to on_draw_gizmos by World::draw_gizmos. Holds the current
/// colour (white at first, kept between draws and between scripts until set again). Each draw checks
/// its values and hands a finished GizmoShape to the implementation; a value that cannot be drawn (a
/// non-finite coordinate, a negative or NaN radius or size, a non-finite colour channel) draws or
/// changes nothing and is counted by refused(). Owned by whoever draws (the editor, the CLI, tests);
/// it outlives the pass it is handed to.
class Gizmos {
public:
    virtual ~Gizmos() = default;

    /// The colour the next markers are drawn in.
    Color color() const { return color_; }
    /// Sets the colour of the next markers; refused when a channel is not finite.
    void set_color(Color color) {
        if (!finite(color.r) || !finite(color.g) || !finite(color.b) || !finite(color.a)) {
            ++refused_;
            return;
        }
        color_ = color;
    }
    /// Draws a solid sphere of `radius` (world units, >= 0) around `center` (world space).
    void draw_sphere(Vector3 center, float radius) { sphere(GizmoKind::kSphere, center, radius); }
    /// Draws the outline of a sphere of `radius` (world units, >= 0) around `center`.
    void draw_wire_sphere(Vector3 center, float radius) { sphere(GizmoKind::kWireSphere, center, radius); }
    /// Draws a segment from `from` to `to` (world space).
    void draw_line(Vector3 from, Vector3 to) {
        if (!finite(from) || !finite(to)) {
            ++refused_;
            return;
        }
        draw(GizmoShape{GizmoKind::kLine, color_, from, to, 0.0f});
    }
    /// Draws a solid box of full extents `size` (every side >= 0) centred on `center`.
    void draw_cube(Vector3 center, Vector3 size) {
        if (!finite(center) || !finite(size) || size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
            ++refused_;
            return;
        }
        draw(GizmoShape{GizmoKind::kCube, color_, center, size, 0.0f});
    }
    /// Number of draws and colour changes refused so far.
    std::size_t refused() const { return refused_; }

protected:
    Gizmos() = default;
    /// Copies for implementations only (a copy through the interface would slice).
    Gizmos(const Gizmos&) = default;
    /// Assignment for implementations only.
    Gizmos& operator=(const Gizmos&) = default;
    /// Draws one checked marker; called by the public draws only.
    virtual void draw(const GizmoShape& shape) = 0;

private:
    static bool finite(float v) { return std::isfinite(v); }
    static bool finite(Vector3 v) { return finite(v.x) && finite(v.y) && finite(v.z); }
    void sphere(GizmoKind kind, Vector3 center, float radius) {
        if (!finite(center) || !finite(radius) || radius < 0.0f) {
            ++refused_;
            return;
        }
        draw(GizmoShape{kind, color_, center, Vector3::kZero, radius});
    }

    Color color_ = Color::kWhite;
    std::size_t refused_ = 0;
};

}  // namespace hw

// The editor marker: a sphere in the script's colour and size at its object's world position,
// drawn through the gizmo interface, which refuses values it cannot draw.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/gizmos/recording_gizmos.h"
#include "levels/Gizmo.h"
#include "platform/gizmos.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

/// A marker on a new root object at `position`.
Gizmo& marker(World& world, const std::string& name, Vector3 position) {
    // The object is a root, so its position is also its world position. The script is returned so
    // that a test can change its colour, size or parent before the next drawing.
    GameObject& object = world.create_object(name);
    object.set_position(position);
    return object.add_script<Gizmo>();
}

TEST(GizmoMarker, DrawsOneSpherePerActiveMarkerAtItsWorldPosition) {
    TestWorld t;
    World& world = t.world;
    Gizmo& plain = marker(world, "Plain", {1.0f, 2.0f, 3.0f});
    plain.GizmoColor = Color::kRed;
    GameObject& parent = world.create_object("Parent");
    parent.set_position({10.0f, 0.0f, 0.0f});
    parent.rotate_y(90.0f);
    Gizmo& nested = marker(world, "Nested", {0.0f, 0.0f, 0.0f});
    // The marker sits at local (0, 0, 2). The parent's turn of 90 degrees about y carries that to
    // (2, 0, 0), and its position adds 10 on x, so the sphere is expected at (12, 0, 0).
    nested.game_object().set_parent(&parent, false);
    nested.game_object().set_local_position({0.0f, 0.0f, 2.0f});
    nested.GizmoColor = Color{0.2f, 0.4f, 0.6f, 0.5f};
    nested.size = 1.5f;
    marker(world, "Hidden", {5.0f, 5.0f, 5.0f}).game_object().set_active(false);
    GameObject& off_parent = world.create_object("OffParent");
    off_parent.set_active(false);
    // This marker is on itself but hangs under a parent that is off. It must stay undrawn like the
    // hidden one, so four markers give two shapes.
    marker(world, "UnderHidden", {}).game_object().set_parent(&off_parent, false);
    t.frames(1);

    const RecordingGizmos drawn = record_gizmos(world);
    ASSERT_EQ(drawn.shapes().size(), 2u);
    const GizmoShape& first = drawn.shapes()[0];
    EXPECT_EQ(first.kind, GizmoKind::kSphere);
    EXPECT_EQ(first.color, Color::kRed);
    EXPECT_EQ(first.first, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_FLOAT_EQ(first.radius, 0.3f) << "the default size";
    const GizmoShape& second = drawn.shapes()[1];
    EXPECT_EQ(second.color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    // Compared with a tolerance because the rotation is computed in floating point; the marker
    // without a parent can be compared exactly.
    EXPECT_TRUE(approximately_equal(second.first, Vector3{12.0f, 0.0f, 0.0f}, 1e-5f)) << "world, not local";
    EXPECT_FLOAT_EQ(second.radius, 1.5f);
    EXPECT_EQ(drawn.refused(), 0u);
}

TEST(GizmoMarker, DrawingChangesNothingInTheRunningGame) {
    TestWorld t;
    Gizmo& m = marker(t.world, "Marker", {1.0f, 0.0f, 0.0f});
    t.frames(3);
    // Time and frame count are taken before the recording and must match exactly afterwards, which
    // shows that drawing runs no frame of its own.
    const double time = t.world.time();
    const std::uint64_t frames = t.world.frame_count();
    record_gizmos(t.world);
    EXPECT_EQ(t.world.time(), time);
    EXPECT_EQ(t.world.frame_count(), frames);
    EXPECT_EQ(m.game_object().position(), (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(t.log->lines().empty());
}

TEST(GizmoMarker, ABadSizeDrawsNothingAndTheNextMarkerStillDraws) {
    // The marker passes its size on as the radius, and the drawing interface turns down negative,
    // NaN and infinite values. The refusal is counted, not logged, and does not end the pass over
    // the markers.
    for (float size : {-0.3f, kNaN, kInf}) {
        TestWorld t;
        marker(t.world, "Bad", {}).size = size;
        marker(t.world, "Good", {0.0f, 1.0f, 0.0f});
        t.frames(1);
        const RecordingGizmos drawn = record_gizmos(t.world);
        ASSERT_EQ(drawn.shapes().size(), 1u) << "size " << size;
        EXPECT_EQ(drawn.shapes()[0].first, (Vector3{0.0f, 1.0f, 0.0f}));
        EXPECT_EQ(drawn.refused(), 1u) << "size " << size;
        EXPECT_TRUE(t.log->lines().empty());
    }
}

TEST(GizmoInterface, RefusesWhatCannotBeDrawnAndKeepsTheColour) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing; kNaN and kInf are
        // constants at namespace scope.
        void (*draw)(Gizmos&);
        bool drawn;
    };
    // Zero is the limit that still draws: a sphere of radius 0 and a cube flat in one direction
    // are accepted. The rows with a negative size, or with NaN or infinity among their values, are
    // refused.
    const std::vector<Case> cases = {
        {"sphere",
         [](Gizmos& g) {
             g.draw_sphere({1.0f, 2.0f, 3.0f}, 0.5f);
         },
         true},
        {"sphere of radius 0", [](Gizmos& g) { g.draw_sphere({}, 0.0f); }, true},
        {"sphere at NaN",
         [](Gizmos& g) {
             g.draw_sphere({kNaN, 0.0f, 0.0f}, 1.0f);
         },
         false},
        {"sphere of negative radius", [](Gizmos& g) { g.draw_sphere({}, -1.0f); }, false},
        {"wire sphere", [](Gizmos& g) { g.draw_wire_sphere({}, 2.0f); }, true},
        {"wire sphere at infinity",
         [](Gizmos& g) {
             g.draw_wire_sphere({0.0f, kInf, 0.0f}, 2.0f);
         },
         false},
        {"line",
         [](Gizmos& g) {
             g.draw_line({}, {1.0f, 1.0f, 1.0f});
         },
         true},
        {"line to NaN",
         [](Gizmos& g) {
             g.draw_line({}, {0.0f, 0.0f, kNaN});
         },
         false},
        {"cube",
         [](Gizmos& g) {
             g.draw_cube({}, {1.0f, 2.0f, 3.0f});
         },
         true},
        {"flat cube",
         [](Gizmos& g) {
             g.draw_cube({}, {1.0f, 0.0f, 3.0f});
         },
         true},
        {"cube of negative size",
         [](Gizmos& g) {
             g.draw_cube({}, {1.0f, -2.0f, 3.0f});
         },
         false},
        {"cube of NaN size",
         [](Gizmos& g) {
             g.draw_cube({}, {kNaN, 1.0f, 1.0f});
         },
         false},
    };
    for (const Case& c : cases) {
        RecordingGizmos gizmos;
        gizmos.set_color(Color::kCyan);
        // This refused colour already counts as one, so a case that draws ends with refused() at 1
        // and one that does not ends at 2. Cyan stays in force for the draw that follows.
        gizmos.set_color(Color{kNaN, 0.0f, 0.0f, 1.0f});
        EXPECT_EQ(gizmos.color(), Color::kCyan) << c.name << ": a NaN colour is refused";
        c.draw(gizmos);
        EXPECT_EQ(gizmos.shapes().size(), c.drawn ? 1u : 0u) << c.name;
        EXPECT_EQ(gizmos.refused(), c.drawn ? 1u : 2u) << c.name;
        if (c.drawn) {
            EXPECT_EQ(gizmos.shapes()[0].color, Color::kCyan) << c.name;
        }
    }
}

TEST(GizmoInterface, KeepsShapesInDrawingOrderWithTheirGeometry) {
    RecordingGizmos gizmos;
    EXPECT_EQ(gizmos.color(), Color::kWhite);
    // Each shape takes the colour in force when it is drawn, so this line stays white although
    // yellow is set before the cube and the wire sphere.
    gizmos.draw_line({1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
    gizmos.set_color(Color::kYellow);
    gizmos.draw_cube({0.0f, 1.0f, 0.0f}, {3.0f, 4.0f, 5.0f});
    gizmos.draw_wire_sphere({0.0f, 0.0f, 1.0f}, 0.25f);
    ASSERT_EQ(gizmos.shapes().size(), 3u);
    EXPECT_EQ(gizmos.shapes()[0].kind, GizmoKind::kLine);
    EXPECT_EQ(gizmos.shapes()[0].color, Color::kWhite);
    // The meaning of `second` depends on the kind: the end point for a line, the size for a cube.
    EXPECT_EQ(gizmos.shapes()[0].second, (Vector3{2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(gizmos.shapes()[1].kind, GizmoKind::kCube);
    EXPECT_EQ(gizmos.shapes()[1].color, Color::kYellow);
    EXPECT_EQ(gizmos.shapes()[1].second, (Vector3{3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(gizmos.shapes()[2].kind, GizmoKind::kWireSphere);
    EXPECT_EQ(gizmos.shapes()[2].color, Color::kYellow) << "the colour holds until set again";
    EXPECT_FLOAT_EQ(gizmos.shapes()[2].radius, 0.25f);
    // Clearing drops the recorded shapes but keeps the current colour, so drawing can go on in
    // yellow.
    gizmos.clear();
    EXPECT_TRUE(gizmos.shapes().empty());
    EXPECT_EQ(gizmos.color(), Color::kYellow);
}

}  // namespace
}  // namespace hw

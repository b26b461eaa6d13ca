// Ray casts, all-hit ray casts and line casts against layer masks, through real Bullet shapes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_test_support.h"

namespace hw {
namespace {

using Names = std::vector<std::string>;
using testing::PhysicsWorld;

/// A row of unit boxes on the +x axis at x = 2, 4, 6 and 8, on layers 0, 8, 9 and 8, the box at 6
/// a trigger; plus a sphere off the axis that no ray along it may meet.
struct Row {
    PhysicsWorld p;
    Row() {
        // A unit box reaches 0.5 to either side of its centre, so a ray from the origin along +x
        // meets the near faces at 1.5 (A), 3.5 (B), 5.5 (T) and 7.5 (D). The distances and reach
        // limits in the tests below follow from these numbers, so moving a box means changing them
        // too.
        p.box("A", {2.0f, 0.0f, 0.0f}, Vector3::kOne);
        p.box("B", {4.0f, 0.0f, 0.0f}, Vector3::kOne).set_layer(8);
        p.trigger("T", {6.0f, 0.0f, 0.0f}, Vector3::kOne).set_layer(9);
        p.box("D", {8.0f, 0.0f, 0.0f}, Vector3::kOne).set_layer(8);
        // Its centre is at y = 3 and its radius 0.5, so its lowest point is at y = 2.5, well clear
        // of the rays. At x = 5 it would come between B and T if a query matched it by mistake.
        GameObject& aside = p.t.world.create_object("Aside");
        aside.set_position({5.0f, 3.0f, 0.0f});
        aside.add_component<SphereCollider>();
    }
};

// Keeps the order of the hits, so comparing the result with a list of names checks the sorting as
// well as the selection. A hit without an object becomes "?", which fails the comparison instead
// of dereferencing null.
Names names_of(const std::vector<RaycastHit>& hits) {
    Names names;
    for (const RaycastHit& hit : hits)
        names.push_back(hit.object ? hit.object->name() : "?");
    return names;
}

TEST(PhysicsQueries, RaycastAllFindsEveryColliderAlongTheRayNearestFirst) {
    struct Case {
        const char* name;
        LayerMask mask;
        float max_distance;
        QueryTriggers triggers;
        Names expected;
    };
    // The two length cases sit on either side of B's near face at 3.5: a ray of 3.6 still reaches
    // it, one of 3.4 ends after A. The mask cases use kCollide so that T on layer 9 is left out by
    // its layer in "layer 8 only" and let in by the inverted mask.
    const std::vector<Case> cases = {
        {"everything", LayerMask::everything(), Physics::kInfinity, QueryTriggers::kIgnore, {"A", "B", "D"}},
        {"with triggers",
         LayerMask::everything(),
         Physics::kInfinity,
         QueryTriggers::kCollide,
         {"A", "B", "T", "D"}},
        {"layer 8 only",
         LayerMask::from_layers({8}),
         Physics::kInfinity,
         QueryTriggers::kCollide,
         {"B", "D"}},
        {"not layer 8",
         ~LayerMask::from_layers({8}),
         Physics::kInfinity,
         QueryTriggers::kCollide,
         {"A", "T"}},
        {"empty mask", LayerMask::nothing(), Physics::kInfinity, QueryTriggers::kCollide, {}},
        {"short", LayerMask::everything(), 3.6f, QueryTriggers::kIgnore, {"A", "B"}},
        {"just short of B", LayerMask::everything(), 3.4f, QueryTriggers::kIgnore, {"A"}},
        {"zero length", LayerMask::everything(), 0.0f, QueryTriggers::kIgnore, {}},
    };
    for (const Case& c : cases) {
        // Each case builds its own row and casts without running a step first, so colliders must
        // be visible to queries as soon as they are added.
        Row row;
        const auto hits =
            row.p.physics.raycast_all(Vector3::kZero, Vector3::kRight, c.max_distance, c.mask, c.triggers);
        EXPECT_EQ(names_of(hits), c.expected) << c.name;
    }
}

TEST(PhysicsQueries, EachHitCarriesItsPointNormalDistanceAndCollider) {
    Row row;
    // The direction has length 2, yet the distances expected are 1.5, 3.5 and 7.5 in world units,
    // so the query has to normalise it. The start is raised by 0.2 to show that the hit point
    // keeps the ray's own height. No trigger argument is passed, and T is expected to be left out.
    const auto hits = row.p.physics.raycast_all({0.0f, 0.2f, 0.0f}, {2.0f, 0.0f, 0.0f});
    // Stops the test on a wrong count, since the loop below indexes the three entries of faces by
    // hit number.
    ASSERT_EQ(hits.size(), 3u);
    const float faces[] = {1.5f, 3.5f, 7.5f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, faces[i], 1e-3f) << i;
        EXPECT_TRUE(approximately_equal(hits[i].point, {faces[i], 0.2f, 0.0f}, 1e-3f)) << i;
        EXPECT_TRUE(approximately_equal(hits[i].normal, Vector3::kLeft, 1e-3f)) << i;
        EXPECT_EQ(hits[i].collider.get(), hits[i].object->get_component<Collider>()) << i;
    }
}

TEST(PhysicsQueries, DistancesAndNormalsOnLargeAndTurnedBoxesAreExact) {
    for (const float size : {10.0f, 400.0f, 1000.0f}) {
        for (const float tilt : {0.0f, 10.0f}) {
            PhysicsWorld p;
            GameObject& ground = p.box("Ground", {0.0f, 0.0f, 0.0f}, {size, 1.0f, size});
            ground.set_rotation(Quaternion::euler(tilt, 0.0f, 0.0f));
            // The box is turned after it was created, so a step runs before any ray is cast at it.
            p.steps(1);
            const Vector3 up = ground.up();
            // Offsets are measured from the centre and must stay below half the size. For size 10
            // the limit is 5 and the largest offset 3.7; for size 1000 it is 500 and 370.
            for (const float along : {0.0f, 3.3f, size * 0.37f}) {
                // The point is given in the box's own space, where the top face is at y = 0.5, so
                // the tilt carries it along. Starting 0.6 above it along the box's up and casting
                // straight back gives a distance of 0.6 for each size and tilt.
                const Vector3 surface = ground.transform_point({along, 0.5f, -along});
                RaycastHit hit;
                ASSERT_TRUE(p.physics.raycast(surface + up * 0.6f, -up, 5.0f, LayerMask::everything(), &hit))
                    << size << " tilted " << tilt << " at " << along;
                EXPECT_NEAR(hit.distance, 0.6f, 1e-3f) << size << " tilted " << tilt << " at " << along;
                EXPECT_TRUE(approximately_equal(hit.normal, up, 1e-4f)) << size << " tilted " << tilt;
            }
        }
    }
}

TEST(PhysicsQueries, RaycastReportsTheNearestMatchingHitOnly) {
    struct Case {
        const char* name;
        LayerMask mask;
        float max_distance;
        const char* expected;  ///< nullptr: no hit
    };
    // With only layer 8 in the mask A must not block the ray: B is the answer, at 3.5. The same
    // mask with a reach of 3.0 ends before B and finds nothing, although A is within reach.
    const std::vector<Case> cases = {
        {"nearest", LayerMask::everything(), Physics::kInfinity, "A"},
        {"nearest on layer 8", LayerMask::from_layers({8}), Physics::kInfinity, "B"},
        {"out of reach", LayerMask::from_layers({8}), 3.0f, nullptr},
        {"nothing on layer 5", LayerMask::from_layers({5}), Physics::kInfinity, nullptr},
    };
    for (const Case& c : cases) {
        Row row;
        RaycastHit hit;
        const bool found =
            row.p.physics.raycast(Vector3::kZero, Vector3::kRight, c.max_distance, c.mask, &hit);
        // The object's name is read only after a hit. Both sides turn "no hit" into "none", so a
        // null expectation can be compared as text.
        EXPECT_EQ(found ? hit.object->name() : std::string("none"), c.expected ? c.expected : "none")
            << c.name;
    }
}

TEST(PhysicsQueries, ARayStartingInsideAColliderDoesNotReportIt) {
    struct Case {
        const char* name;
        Vector3 origin;
        Names expected;
    };
    // A spans x = 1.5 to 2.5, so the second start is still inside it by 0.00005 and guards against
    // reporting the far face. The third start lies outside both boxes and shows the same answer
    // without any overlap.
    const std::vector<Case> cases = {
        {"inside A", {2.0f, 0.0f, 0.0f}, {"B", "D"}},
        {"just inside A's far face", {2.49995f, 0.0f, 0.0f}, {"B", "D"}},
        {"between A and B", {3.0f, 0.0f, 0.0f}, {"B", "D"}},
    };
    for (const Case& c : cases) {
        Row row;
        EXPECT_EQ(names_of(row.p.physics.raycast_all(c.origin, Vector3::kRight)), c.expected) << c.name;
    }
}

TEST(PhysicsQueries, AGroundProbeFromTheFeetOfAMoverIgnoresItsOwnCapsule) {
    PhysicsWorld p;
    p.ground();
    // The feet are at y = 0.1 and the capsule is 2 high, so it spans y = 0.1 to 2.1 and the probe
    // starts exactly at its lowest point. No step is run, so the mover stays there.
    CharacterController& mover = p.walker("Walker", {0.0f, 0.1f, 0.0f});
    RaycastHit hit;
    ASSERT_TRUE(p.physics.raycast(mover.game_object().position(), Vector3::kDown, 0.2f,
                                  LayerMask::everything(), &hit));
    EXPECT_EQ(hit.object->name(), "Ground");
    EXPECT_NEAR(hit.distance, 0.1f, 1e-3f);
    // The ground is 0.1 below the start, out of reach for a probe of 0.05. Only the mover's own
    // capsule could answer here, and it must not.
    EXPECT_FALSE(p.physics.raycast(mover.game_object().position(), Vector3::kDown, 0.05f));
    RaycastHit from_outside;
    ASSERT_TRUE(
        p.physics.raycast({0.0f, 5.0f, 0.0f}, Vector3::kDown, 10.0f, LayerMask::everything(), &from_outside));
    EXPECT_EQ(from_outside.object->name(), "Walker") << "from outside, the capsule is there";
    EXPECT_NEAR(from_outside.point.y, 2.1f, 1e-3f);
}

TEST(PhysicsQueries, ARayStartingOnOrJustAboveABoxMeetsIt) {
    struct Case {
        const char* name;
        float above;     ///< height of the ray's start over the ground's top face
        bool mover;      ///< whether a mover stands with its feet at the start (its skin reaches below)
        float distance;  ///< expected distance to the ground
    };
    // The ground's top face is at y = 0, so the expected distance equals the start height. The one
    // exception starts 0.00001 below the face and must still meet it, at distance 0 and not at a
    // negative one.
    const std::vector<Case> cases = {
        {"on the face", 0.0f, false, 0.0f},
        {"on the face, under a mover", 0.0f, true, 0.0f},
        {"a hundredth of a millimetre in", -0.00001f, false, 0.0f},
        {"a millimetre above", 0.001f, false, 0.001f},
        {"a millimetre above, under a mover", 0.001f, true, 0.001f},
        {"a centimetre above, under a mover", 0.01f, true, 0.01f},
        {"the skin width above, under a mover", 0.08f, true, 0.08f},
    };
    for (const Case& c : cases) {
        PhysicsWorld p;
        p.ground();
        if (c.mover) p.walker("Walker", {0.3f, c.above, 0.2f});
        p.steps(1);
        RaycastHit hit;
        const bool found =
            p.physics.raycast({0.3f, c.above, 0.2f}, Vector3::kDown, 0.2f, LayerMask::everything(), &hit);
        EXPECT_TRUE(found) << c.name;
        // Moves on to the next case, because hit holds nothing to check after a miss.
        if (!found) continue;
        EXPECT_EQ(hit.object->name(), "Ground") << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.name;
        EXPECT_TRUE(approximately_equal(hit.normal, Vector3::kUp, 1e-5f)) << c.name;
        // The tolerance for starts on the face must depend on direction: a ray leaving the ground
        // may not report it. In the mover cases this ray also runs up through the capsule standing
        // there, which must stay unreported as well.
        EXPECT_FALSE(p.physics.raycast({0.3f, c.above, 0.2f}, Vector3::kUp, 0.2f))
            << c.name << ": pointing away from the face";
    }
}

TEST(PhysicsQueries, RaysMeetTrianglesOfMeshesFromEitherSide) {
    PhysicsWorld p;
    GameObject& floor = p.t.world.create_object("Floor");
    floor.set_position({0.0f, 1.0f, 0.0f});
    // Two triangles share the diagonal from corner 0 to corner 2 and form a 10 x 10 square, lifted
    // to y = 1 by the object. The rays pass at x = 1, z = 2, off the diagonal, so they meet just
    // one triangle.
    floor.add_component<MeshCollider>().set_mesh(
        {{-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, {-5.0f, 0.0f, 5.0f}},
        {0, 2, 1, 0, 3, 2});
    struct Case {
        Vector3 origin;
        Vector3 direction;
        Vector3 normal;
    };
    // Both starts are 3 units from the sheet: 4 - 1 from above and 1 - (-2) from below. The
    // expected normal changes with the side, so it has to face the ray's start and not follow the
    // winding of the triangles.
    for (const Case& c : {Case{{1.0f, 4.0f, 2.0f}, Vector3::kDown, Vector3::kUp},
                          Case{{1.0f, -2.0f, 2.0f}, Vector3::kUp, Vector3::kDown}}) {
        RaycastHit hit;
        ASSERT_TRUE(p.physics.raycast(c.origin, c.direction, 10.0f, LayerMask::everything(), &hit));
        EXPECT_TRUE(approximately_equal(hit.point, {1.0f, 1.0f, 2.0f}, 1e-3f));
        EXPECT_TRUE(approximately_equal(hit.normal, c.normal, 1e-3f));
        EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    }
    EXPECT_EQ(p.physics.raycast_all({1.0f, 4.0f, 2.0f}, Vector3::kDown).size(), 1u) << "one hit per collider";
}

TEST(PhysicsQueries, EveryColliderOfABodyIsItsOwnHit) {
    PhysicsWorld p;
    GameObject& cart = p.t.world.create_object("Cart");
    auto& front = cart.add_component<BoxCollider>();
    front.set_center({2.0f, 0.0f, 0.0f});
    auto& back = cart.add_component<SphereCollider>();
    back.set_center({-2.0f, 0.0f, 0.0f});
    cart.add_component<Rigidbody>().set_use_gravity(false);
    // The sphere's near side is at x = -2.5, 3.5 from the start, and the box's face at x = 1.5,
    // 7.5 from it. The box was added first but must come second, so hits are sorted by distance
    // and not by the order of the components.
    const auto hits = p.physics.raycast_all({-6.0f, 0.0f, 0.0f}, Vector3::kRight);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider.get(), &back);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
    EXPECT_EQ(hits[1].collider.get(), &front);
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
}

TEST(PhysicsQueries, LinecastPullsACameraInFrontOfAWall) {
    struct Case {
        const char* name;
        Vector3 camera;
        LayerMask mask;
        bool hit;
        float distance;
    };
    const Vector3 pivot{0.0f, 1.5f, 0.0f};
    // The wall spans z = -4.5 to -3.5, so from the pivot its face is 3.5 away. A camera at z = -3
    // stops half a unit before it, and a camera at the pivot gives a line of length zero, which
    // must report nothing.
    const std::vector<Case> cases = {
        {"wall between", {0.0f, 1.5f, -6.0f}, LayerMask::everything(), true, 3.5f},
        {"camera before the wall", {0.0f, 1.5f, -3.0f}, LayerMask::everything(), false, 0.0f},
        {"wall not in the mask", {0.0f, 1.5f, -6.0f}, LayerMask::from_layers({3}), false, 0.0f},
        {"camera at the pivot", pivot, LayerMask::everything(), false, 0.0f},
    };
    for (const Case& c : cases) {
        PhysicsWorld p;
        p.box("Wall", {0.0f, 1.0f, -4.0f}, {4.0f, 4.0f, 1.0f});
        RaycastHit hit;
        const bool found = p.physics.linecast(pivot, c.camera, c.mask, &hit);
        EXPECT_EQ(found, c.hit) << c.name;
        if (!found || !c.hit) continue;
        EXPECT_NEAR(distance(pivot, hit.point), c.distance, 1e-3f) << c.name;
        EXPECT_TRUE(approximately_equal(hit.normal, Vector3::kForward, 1e-3f)) << c.name;
    }
}

TEST(PhysicsQueries, QueriesSeeBodiesWhereTheLatestStepLeftThem) {
    PhysicsWorld p;
    p.ground();
    GameObject& ball = p.ball("Ball", {0.0f, 5.0f, 0.0f});
    p.steps(30);
    RaycastHit hit;
    ASSERT_TRUE(p.physics.raycast({0.0f, 20.0f, 0.0f}, Vector3::kDown, Physics::kInfinity,
                                  LayerMask::everything(), &hit));
    EXPECT_EQ(hit.object->name(), "Ball");
    // The ray meets the top of the ball, 0.5 above its centre. Comparing with the object's current
    // position, not a fixed height, ties the query to the object's placement whatever distance the
    // ball has fallen.
    EXPECT_NEAR(hit.point.y, ball.position().y + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace hw

// Bad input to the physics world: one clear warning, nothing changed, nothing broken afterwards.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace hw {
namespace {

using testing::PhysicsWorld;

// Runs a table of refused calls against the physics world, covering queries, the character mover,
// colliders, bodies and world settings. Each case gets a fresh, settled scene and a cleared log,
// makes its bad call, and must leave exactly one warning with the expected text and the old state
// in place. The scene is then stepped further, because a bad value that slipped through may show
// only once the simulation uses it.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// False as soon as one component is NaN or an infinity of either sign.
bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A ground, a box, a ball resting on the ground and a walker standing on it.
struct Scene {
    // Must stay the first member: members are initialised in declaration order, and the three
    // references below are made by calling it.
    PhysicsWorld p;
    GameObject& box = p.box("Box", {3.0f, 0.5f, 0.0f}, Vector3::kOne);
    // The centre height equals the sphere's radius of 0.5, so the ball starts in contact with the
    // ground instead of falling onto it.
    GameObject& ball = p.ball("Ball", {-3.0f, 0.5f, 0.0f});
    CharacterController& walker = p.walker("Walker", {0.0f, 0.08f, 0.0f});

    // The ground is added after the objects but before the first step, so nothing has fallen by
    // then. The five steps let contacts settle before a case acts.
    Scene() {
        p.ground();
        p.steps(5);
    }
    Rigidbody& body() { return *ball.get_component<Rigidbody>(); }
};

TEST(PhysicsBadInput, IsRefusedWithOneWarningAndChangesNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; whatever they
        // touch has to come through the scene.
        void (*act)(Scene&);
        const char* warning;  ///< a piece of the one warning expected
        bool (*unchanged)(Scene&);
    };
    // Checks the stored size and also the shape the world really uses. The box is centred at x = 3
    // with half width 0.5, so a ray from x = 0 meets it at 2.5. A moved centre would leave the
    // size alone but change that distance.
    auto box_still_unit = [](Scene& s) {
        RaycastHit hit;
        return s.box.get_component<BoxCollider>()->size() == Vector3::kOne &&
               s.p.physics.raycast({0.0f, 0.5f, 0.0f}, Vector3::kRight, 10.0f, LayerMask::everything(),
                                   &hit) &&
               std::fabs(hit.distance - 2.5f) < 1e-3f;
    };
    // The position is the one the scene gave the walker, so even a partly applied displacement
    // shows.
    auto walker_in_place = [](Scene& s) {
        return approximately_equal(s.walker.game_object().position(), {0.0f, 0.08f, 0.0f}, 1e-4f);
    };
    // For calls with no stored value to read back, such as rays and forces; the checks after the
    // extra steps still apply to them.
    auto nothing = [](Scene&) { return true; };
    const std::vector<Case> cases = {
        {"ray of zero direction",
         [](Scene& s) { EXPECT_FALSE(s.p.physics.raycast({}, Vector3::kZero, 5.0f)); },
         "Physics.raycast: direction (0, 0, 0) refused", nothing},
        {"ray of NaN direction",
         [](Scene& s) {
             EXPECT_FALSE(s.p.physics.raycast({}, {kNan, 0.0f, 1.0f}, 5.0f));
         },
         "direction (nan, 0, 1) refused", nothing},
        {"ray from an infinite origin",
         [](Scene& s) {
             EXPECT_FALSE(s.p.physics.raycast({kInf, 0.0f, 0.0f}, Vector3::kRight, 5.0f));
         },
         "origin (inf, 0, 0) refused", nothing},
        {"ray of negative length",
         [](Scene& s) { EXPECT_FALSE(s.p.physics.raycast({}, Vector3::kRight, -1.0f)); },
         "max distance -1 refused", nothing},
        {"ray of NaN length", [](Scene& s) { EXPECT_FALSE(s.p.physics.raycast({}, Vector3::kRight, kNan)); },
         "max distance nan refused", nothing},
        {"all-hit ray of zero direction",
         [](Scene& s) { EXPECT_TRUE(s.p.physics.raycast_all({}, Vector3::kZero).empty()); },
         "Physics.raycast_all: direction (0, 0, 0) refused", nothing},
        {"line to NaN",
         [](Scene& s) {
             EXPECT_FALSE(s.p.physics.linecast({}, {kNan, 0.0f, 0.0f}));
         },
         "Physics.linecast: segment (0, 0, 0) to (nan, 0, 0) refused", nothing},
        {"move by NaN",
         [](Scene& s) {
             EXPECT_EQ(s.walker.move({kNan, 0.0f, 0.0f}), CollisionFlags::kNone);
         },
         "CharacterController.move on \"Walker\": displacement (nan, 0, 0) refused", walker_in_place},
        {"move by infinity",
         [](Scene& s) {
             EXPECT_EQ(s.walker.move({0.0f, -kInf, 0.0f}), CollisionFlags::kNone);
         },
         "displacement (0, -inf, 0) refused", walker_in_place},
        {"move while switched off",
         [](Scene& s) {
             // The displacement that follows is a valid one, so the warning can only be about the
             // switched-off state. Switching off must not warn itself, as just one warning is
             // allowed.
             s.walker.set_enabled(false);
             s.walker.move({1.0f, 0.0f, 0.0f});
         },
         "the controller is switched off or its object is inactive", walker_in_place},
        {"box of negative size",
         [](Scene& s) {
             s.box.get_component<BoxCollider>()->set_size({-1.0f, 1.0f, 1.0f});
         },
         "BoxCollider.set_size on \"Box\": size (-1, 1, 1) refused", box_still_unit},
        {"box of NaN centre",
         [](Scene& s) {
             // The size getter cannot reveal a bad centre; here it is the ray in box_still_unit
             // that does.
             s.box.get_component<BoxCollider>()->set_center({0.0f, kNan, 0.0f});
         },
         "BoxCollider.set_center on \"Box\"", box_still_unit},
        {"sphere of NaN radius", [](Scene& s) { s.ball.get_component<SphereCollider>()->set_radius(kNan); },
         "SphereCollider.set_radius on \"Ball\": radius nan refused",
         [](Scene& s) { return s.ball.get_component<SphereCollider>()->radius() == 0.5f; }},
        {"capsule of negative height",
         [](Scene& s) { s.box.add_component<CapsuleCollider>().set_height(-2.0f); },
         "CapsuleCollider.set_height on \"Box\": height -2 refused",
         [](Scene& s) { return s.box.get_component<CapsuleCollider>()->height() == 2.0f; }},
        {"mover of zero radius", [](Scene& s) { s.walker.set_radius(0.0f); }, "radius 0 refused",
         [](Scene& s) { return s.walker.radius() == 0.5f; }},
        {"slope limit past upright", [](Scene& s) { s.walker.set_slope_limit(95.0f); },
         "slope limit 95 refused", [](Scene& s) { return s.walker.slope_limit() == 45.0f; }},
        {"mover as trigger", [](Scene& s) { s.walker.set_trigger(true); },
         "a character mover cannot be a trigger", [](Scene& s) { return !s.walker.is_trigger(); }},
        {"mesh with a stray index",
         [](Scene& s) {
             // Three vertices allow indices 0 to 2, so 3 is the first one out of range. The
             // collider is new, and its mesh must stay empty instead of keeping the valid part.
             s.box.add_component<MeshCollider>().set_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
         },
         "MeshCollider.set_mesh on \"Box\": index 3 refused",
         [](Scene& s) { return s.box.get_component<MeshCollider>()->mesh().indices.empty(); }},
        {"mesh with half a triangle",
         [](Scene& s) {
             // Both indices are in range, but two do not make up a whole triangle.
             s.box.add_component<MeshCollider>().set_mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1});
         },
         "2 indices refused",
         [](Scene& s) { return s.box.get_component<MeshCollider>()->mesh().indices.empty(); }},
        {"zero mass", [](Scene& s) { s.body().set_mass(0.0f); },
         "Rigidbody.set_mass on \"Ball\": mass 0 refused", [](Scene& s) { return s.body().mass() == 1.0f; }},
        {"NaN velocity",
         [](Scene& s) {
             s.body().set_velocity({kNan, 0.0f, 0.0f});
         },
         "velocity (nan, 0, 0) refused", [](Scene& s) { return finite(s.body().velocity()); }},
        {"infinite force",
         [](Scene& s) {
             // The force cannot be read back, so the proof comes later: the ball must still lie at
             // its height with a finite velocity.
             s.body().add_force({0.0f, kInf, 0.0f});
         },
         "force (0, inf, 0) refused", nothing},
        {"negative drag", [](Scene& s) { s.body().set_drag(-1.0f); }, "drag -1 refused",
         [](Scene& s) { return s.body().drag() == 0.0f; }},
        {"NaN gravity",
         [](Scene& s) {
             s.p.physics.set_gravity({0.0f, kNan, 0.0f});
         },
         "gravity (0, nan, 0) refused",
         [](Scene& s) {
             // The expected value is the default gravity, since the scene never sets another.
             return s.p.physics.gravity() == Vector3{0.0f, -9.81f, 0.0f};
         }},
        {"layer past 31", [](Scene& s) { s.p.physics.set_layers_collide(40, 1, false); },
         "layers 40 and 1 refused", [](Scene& s) { return s.p.physics.layers_collide(1, 1); }},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps a disabled walker, an added collider or changed settings
        // from reaching the next one.
        Scene s;
        // Drops whatever was logged while the scene was built and settled, so the count below
        // belongs to the case alone.
        s.p.t.log->clear();
        c.act(s);
        const auto warnings = s.p.t.log->texts(LogLevel::kWarning);
        // Fatal on purpose: front() on the next line needs an element. A failure here ends the
        // whole test, so later cases do not run.
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << c.name << ": " << warnings.front();
        EXPECT_TRUE(c.unchanged(s)) << c.name;
        // Gives a bad value time to spread through contacts and integration before the ball is
        // examined.
        s.p.steps(20);
        EXPECT_TRUE(finite(s.ball.position())) << c.name;
        EXPECT_NEAR(s.ball.position().y, 0.5f, 0.02f) << c.name << ": the ball still rests on the ground";
        EXPECT_TRUE(finite(s.body().velocity())) << c.name;
        // Comparing with an empty list rather than asking for emptiness makes a failure print the
        // messages themselves.
        EXPECT_EQ(s.p.t.log->texts(LogLevel::kError), std::vector<std::string>{}) << c.name;
    }
}

}  // namespace
}  // namespace hw

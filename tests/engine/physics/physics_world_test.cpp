// The physics world around the components: copies, installing late, layers, gravity, kinematic
// and dynamic bodies, bodies of several colliders, scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace hw {
namespace {

using Lines = std::vector<std::string>;
using testing::PhysicsWorld;
using testing::TestWorld;

TEST(PhysicsWorld, CopiesCarryEveryColliderAndBodySetting) {
    PhysicsWorld p;
    GameObject& original = p.t.world.create_template("Crate");
    auto& box = original.add_component<BoxCollider>();
    box.set_size({2.0f, 1.0f, 3.0f});
    box.set_center({0.0f, 0.5f, 0.0f});
    box.set_trigger(true);
    auto& capsule = original.add_component<CapsuleCollider>();
    capsule.set_radius(0.25f);
    capsule.set_height(3.0f);
    capsule.set_axis(CapsuleAxis::kZ);
    // Being switched off is a setting like the others and must reach the copy.
    capsule.set_enabled(false);
    auto& body = original.add_component<Rigidbody>();
    body.set_mass(7.0f);
    body.set_kinematic(true);
    body.set_use_gravity(false);
    body.set_drag(0.5f);
    auto& mover = original.add_component<CharacterController>();
    mover.set_slope_limit(55.0f);
    mover.set_step_offset(0.4f);
    mover.set_skin_width(0.05f);
    mover.set_height(1.8f);

    GameObject& copy = p.t.world.instantiate(original, {1.0f, 2.0f, 3.0f}, Quaternion::kIdentity);
    auto* box_copy = copy.get_component<BoxCollider>();
    auto* capsule_copy = copy.get_component<CapsuleCollider>();
    auto* body_copy = copy.get_component<Rigidbody>();
    auto* mover_copy = copy.get_component<CharacterController>();
    // The pointers are dereferenced below, so a component lost in copying has to end the test
    // here.
    ASSERT_TRUE(box_copy && capsule_copy && body_copy && mover_copy);
    // Copied values are compared exactly, without a tolerance, since copying involves no
    // arithmetic that could round them.
    EXPECT_EQ(box_copy->size(), (Vector3{2.0f, 1.0f, 3.0f}));
    EXPECT_EQ(box_copy->center(), (Vector3{0.0f, 0.5f, 0.0f}));
    EXPECT_TRUE(box_copy->is_trigger());
    EXPECT_EQ(capsule_copy->radius(), 0.25f);
    EXPECT_EQ(capsule_copy->height(), 3.0f);
    EXPECT_EQ(capsule_copy->axis(), CapsuleAxis::kZ);
    EXPECT_FALSE(capsule_copy->enabled());
    EXPECT_EQ(body_copy->mass(), 7.0f);
    EXPECT_TRUE(body_copy->is_kinematic());
    EXPECT_FALSE(body_copy->use_gravity());
    EXPECT_EQ(body_copy->drag(), 0.5f);
    EXPECT_EQ(mover_copy->slope_limit(), 55.0f);
    EXPECT_EQ(mover_copy->step_offset(), 0.4f);
    EXPECT_EQ(mover_copy->skin_width(), 0.05f);
    EXPECT_EQ(mover_copy->height(), 1.8f);
}

TEST(PhysicsWorld, ACopyOfATemplateTakesPartWhereItIsPlaced) {
    PhysicsWorld p;
    GameObject& original = p.t.world.create_template("Coin");
    original.add_component<SphereCollider>().set_trigger(true);
    // The collider is a trigger, so the query must ask for triggers; otherwise it would find
    // nothing even if the template did take part. Only the yes or no matters, so no hit is passed.
    EXPECT_FALSE(p.physics.raycast({0.0f, 5.0f, 0.0f}, Vector3::kDown, 10.0f, LayerMask::everything(),
                                   nullptr, QueryTriggers::kCollide))
        << "templates are not in the physics world";
    // Placed at x = 4, away from the origin. The ray that follows runs without a step in between,
    // so the copy has to take part as soon as it is made. Its top is at y = 0.5, the sphere's
    // radius.
    p.t.world.instantiate(original, {4.0f, 0.0f, 0.0f}, Quaternion::kIdentity);
    RaycastHit hit;
    ASSERT_TRUE(p.physics.raycast({4.0f, 5.0f, 0.0f}, Vector3::kDown, 10.0f, LayerMask::everything(), &hit,
                                  QueryTriggers::kCollide));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST(PhysicsWorld, InstallingAfterTheSceneWasBuiltBringsItsCollidersIn) {
    // Uses a plain TestWorld, because PhysicsWorld installs physics while it is being built,
    // before any object could exist.
    TestWorld t;
    GameObject& wall = t.world.create_object("Wall");
    wall.set_position({0.0f, 0.0f, 5.0f});
    wall.add_component<BoxCollider>();
    // Stays at the origin, in the path of the ray from z = -5 to the wall at z = 5. If inactive
    // objects were brought in, it would be a second hit and the nearer one.
    GameObject& hidden = t.world.create_object("Hidden");
    hidden.add_component<BoxCollider>();
    hidden.set_active(false);
    Physics& physics = install_physics(t.world);
    const auto hits = physics.raycast_all({0.0f, 0.0f, -5.0f}, Vector3::kForward);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.front().object.get(), &wall);
    // A second install must hand back the existing world and log a warning, so references to the
    // first one stay valid.
    EXPECT_EQ(&install_physics(t.world), &physics);
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              std::vector<std::string>{"install_physics: this world already has a physics world"});
}

TEST(PhysicsWorld, TheLayerTableDecidesWhoTouches) {
    struct Case {
        bool layers_collide;
        bool lands;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        PhysicsWorld p;
        p.ground().set_layer(4);
        GameObject& zone = p.trigger("Zone", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        zone.set_layer(4);
        p.listen(zone);
        GameObject& ball = p.ball("Ball", {0.0f, 3.0f, 0.0f});
        ball.set_layer(6);
        p.physics.set_layers_collide(4, 6, c.layers_collide);
        // The pair was set as (4, 6) and is read as (6, 4), so the table has to be symmetric.
        EXPECT_EQ(p.physics.layers_collide(6, 4), c.layers_collide);
        // 120 steps of 0.02 s are 2.4 s. The ball either rests on the ground at y = 0.5 or has
        // fallen far below it, so the sign of y tells the cases apart. It starts above the zone,
        // whose top is at y = 2, so an enter can only come from falling in.
        p.steps(120);
        EXPECT_EQ(ball.position().y > 0.0f, c.lands) << c.layers_collide;
        const Lines events = p.take();
        EXPECT_EQ(std::count(events.begin(), events.end(), "Zone.enter Ball"), c.layers_collide ? 1 : 0);
    }
}

TEST(PhysicsWorld, ForbiddingALayerPairEndsItsOverlapsAtTheNextStep) {
    PhysicsWorld p;
    GameObject& zone = p.trigger("Zone", {}, {2.0f, 2.0f, 2.0f});
    zone.set_layer(2);
    p.listen(zone);
    p.ball("Ball", {}, true).set_layer(3);
    p.steps(2);
    p.take();
    // The ball is kinematic and does not move, so the exit can only come from the changed table.
    // Two steps are run to show that it is reported once.
    p.physics.set_layers_collide(2, 3, false);
    p.steps(2);
    EXPECT_EQ(p.take(), Lines{"Zone.exit Ball"});
}

TEST(PhysicsWorld, AStillObjectMovedToAnotherLayerTakesItsPairsAtTheNextStep) {
    struct Case {
        bool kinematic;
        int steps_before;  ///< steps between the layer change and the next look (0: the step right after)
    };
    for (const Case& c : {Case{true, 0}, Case{false, 0}, Case{true, 3}}) {
        PhysicsWorld p;
        // Drops the stays, whose number depends on how many steps were run, and leaves just the
        // enters and exits.
        auto changes = [&p] {
            Lines lines = p.take();
            std::erase(lines, std::string("Zone.stay Ball"));
            return lines;
        };
        // Forbids layers 2 and 5 only, so the ball meets the zone and the floor while on layer 3
        // and loses both on layer 5.
        p.physics.set_layers_collide(2, 5, false);
        GameObject& zone = p.trigger("Zone", {}, {4.0f, 4.0f, 4.0f});
        zone.set_layer(2);
        p.listen(zone);
        p.box("Floor", {0.0f, -1.5f, 0.0f}, {4.0f, 1.0f, 4.0f}).set_layer(2);
        GameObject& ball = p.ball("Ball", {}, c.kinematic);
        ball.set_layer(3);
        // Gives the dynamic ball time to fall onto the floor, whose top is at y = -1, and settle
        // with its centre at -0.5, still inside the zone. The extra steps run before the first
        // layer change. A body that has come to rest must still have its pairs looked at again.
        p.steps(120 + c.steps_before);
        EXPECT_EQ(changes(), Lines{"Zone.enter Ball"}) << c.kinematic;
        ball.set_layer(5);
        // Exactly one step, so the change may not come late. The dynamic ball also loses the floor
        // here, but falls only a few millimetres in 0.02 s and is still inside the zone when its
        // layer is put back.
        p.steps(1);
        EXPECT_EQ(changes(), Lines{"Zone.exit Ball"}) << c.kinematic << " " << c.steps_before;
        ball.set_layer(3);
        p.steps(1);
        EXPECT_EQ(changes(), Lines{"Zone.enter Ball"}) << c.kinematic << " " << c.steps_before;
    }
}

TEST(PhysicsWorld, GravityAndTheBodysOwnSwitch) {
    struct Case {
        Vector3 gravity;
        bool use_gravity;
        float expected_y;  ///< after one second from rest at y = 10, without ground
    };
    // The heights follow 10 + g * t * t / 2 with t = 1: 10 - 4.905 = 5.095 under normal gravity,
    // 10 with the body's switch off, and 10 + 1 = 11 with gravity pointing up at 2.
    for (const Case& c : {Case{{0.0f, -9.81f, 0.0f}, true, 10.0f - 0.5f * 9.81f},
                          Case{{0.0f, -9.81f, 0.0f}, false, 10.0f}, Case{{0.0f, 2.0f, 0.0f}, true, 11.0f}}) {
        PhysicsWorld p;
        p.physics.set_gravity(c.gravity);
        GameObject& ball = p.ball("Ball", {0.0f, 10.0f, 0.0f});
        ball.get_component<Rigidbody>()->set_use_gravity(c.use_gravity);
        p.steps(50);
        // Moving in steps of 0.02 s does not follow the formula exactly. If each step updates the
        // speed before the position, the fall comes out about 0.1 longer after 50 steps, which the
        // tolerance allows for.
        EXPECT_NEAR(ball.position().y, c.expected_y, 0.15f) << c.gravity.y << " " << c.use_gravity;
    }
}

TEST(PhysicsWorld, MovingAStaticColliderAwayWakesTheBodiesRestingOnIt) {
    PhysicsWorld p;
    // The top of the shelf is at y = 2.1, so the ball, with its centre at 2.6, starts out touching
    // it and can come to rest without a drop.
    GameObject& shelf = p.box("Shelf", {0.0f, 2.0f, 0.0f}, {2.0f, 0.2f, 2.0f});
    GameObject& ball = p.ball("Ball", {0.0f, 2.6f, 0.0f});
    p.steps(200);
    ASSERT_NEAR(ball.position().y, 2.6f, 0.02f) << "asleep on the shelf";
    // The shelf has no body, and a sleeping ball would hang in the air unless moving the shelf
    // wakes it. The 30 steps that follow are 0.6 s, enough to fall about 1.8 units to roughly y =
    // 0.8.
    shelf.set_position({10.0f, 2.0f, 0.0f});
    p.steps(30);
    EXPECT_LT(ball.position().y, 1.0f) << "falls once the shelf is gone";
}

TEST(PhysicsWorld, AKinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    PhysicsWorld p;
    GameObject& pusher = p.ball("Pusher", {-3.0f, 0.0f, 0.0f}, true);
    GameObject& ball = p.ball("Ball", {0.0f, 0.0f, 0.0f});
    ball.get_component<Rigidbody>()->set_use_gravity(false);
    for (int i = 0; i < 40; ++i) {
        // Moved by hand before each step, 40 times 0.1, from x = -3 to 1. The body has to derive
        // its speed from this: 0.1 in 0.02 s is 5 units per second.
        pusher.set_position(pusher.position() + Vector3{0.1f, 0.0f, 0.0f});
        p.steps(1);
    }
    EXPECT_NEAR(pusher.position().x, 1.0f, 1e-4f) << "nothing pushes a kinematic body";
    // Two balls of radius 0.5 touch when their centres are 1 apart. With the pusher at x = 1 the
    // other ball must be at about 2 or beyond, and 1.9 leaves room for a slight overlap.
    EXPECT_GT(ball.position().x, 1.9f) << "pushed ahead";
    EXPECT_NEAR(pusher.get_component<Rigidbody>()->velocity().x, 5.0f, 0.01f) << "0.1 per 0.02 s step";
}

TEST(PhysicsWorld, ForcesAndImpulsesFollowTheirModes) {
    struct Case {
        ForceMode mode;
        Vector3 push;
        float mass;
        float speed;  ///< along x after one step of 0.02 s
    };
    // Force is divided by mass and multiplied by time: 100 / 2 * 0.02 = 1. Acceleration ignores
    // mass: 100 * 0.02 = 2. Impulse is divided by mass only: 4 / 2 = 2. A velocity change is added
    // as it is: 4.
    for (const Case& c : {Case{ForceMode::kForce, {100.0f, 0.0f, 0.0f}, 2.0f, 1.0f},
                          Case{ForceMode::kAcceleration, {100.0f, 0.0f, 0.0f}, 2.0f, 2.0f},
                          Case{ForceMode::kImpulse, {4.0f, 0.0f, 0.0f}, 2.0f, 2.0f},
                          Case{ForceMode::kVelocityChange, {4.0f, 0.0f, 0.0f}, 2.0f, 4.0f}}) {
        PhysicsWorld p;
        GameObject& ball = p.ball("Ball", {});
        auto& body = *ball.get_component<Rigidbody>();
        body.set_use_gravity(false);
        body.set_mass(c.mass);
        body.add_force(c.push, c.mode);
        p.steps(1);
        EXPECT_NEAR(body.velocity().x, c.speed, 1e-3f) << static_cast<int>(c.mode);
        // No new push is given, so the speed must stay the same; a force kept from the first step
        // would raise it again.
        p.steps(1);
        EXPECT_NEAR(body.velocity().x, c.speed, 1e-3f) << "acts once: " << static_cast<int>(c.mode);
    }
}

TEST(PhysicsWorld, ABodyOfSeveralCollidersReportsWhichOneWasTouched) {
    PhysicsWorld p;
    auto& ground = p.listen(p.ground());
    GameObject& dumbbell = p.t.world.create_object("Dumbbell");
    dumbbell.set_position({0.0f, 2.0f, 0.0f});
    auto& left = dumbbell.add_component<SphereCollider>();
    left.set_center({-1.0f, 0.0f, 0.0f});
    auto& right = dumbbell.add_component<SphereCollider>();
    right.set_center({1.0f, 0.0f, 0.0f});
    dumbbell.add_component<Rigidbody>();
    auto& journal = p.listen(dumbbell);
    p.steps(150);
    EXPECT_NEAR(dumbbell.position().y, 0.5f, 0.02f) << "lies on both balls";
    // The entries are read by index below, so the count is asserted first. It also shows that each
    // sphere counts as its own touch, although both belong to one body.
    ASSERT_EQ(journal.collisions.size(), 2u) << "each ball touched down once";
    ASSERT_EQ(ground.collisions.size(), 2u);
    // own_collider is the side of the object that is told, collider the other side. The same
    // sphere is therefore own_collider in the dumbbell's record and collider in the ground's.
    EXPECT_EQ(journal.collisions[0].own_collider.get(), &left) << "the ball that joined first comes first";
    EXPECT_EQ(journal.collisions[1].own_collider.get(), &right);
    EXPECT_EQ(ground.collisions[0].collider.get(), &left);
    EXPECT_EQ(ground.collisions[1].collider.get(), &right);
    EXPECT_NEAR(journal.collisions[0].contacts.front().point.x, -1.0f, 0.01f);
    EXPECT_NEAR(journal.collisions[1].contacts.front().point.x, 1.0f, 0.01f);
}

TEST(PhysicsWorld, ChangingTheScaleOrSizeReshapesTheCollider) {
    PhysicsWorld p;
    GameObject& box = p.box("Box", {}, Vector3::kOne);
    // Gives -1 for a miss, which no expected distance matches, so a lost collider fails the check
    // instead of an unset hit being read.
    auto distance_to_box = [&] {
        RaycastHit hit;
        return p.physics.raycast({5.0f, 0.0f, 0.0f}, Vector3::kLeft, 10.0f, LayerMask::everything(), &hit)
                   ? hit.distance
                   : -1.0f;
    };
    EXPECT_NEAR(distance_to_box(), 4.5f, 1e-3f);
    // The ray starts at x = 5, so the distance is 5 minus half the width: 4.5 for width 1 and 3.5
    // for width 3. Scaling by 2 makes the width 6 and the distance 2, because scale multiplies the
    // size that was set.
    box.get_component<BoxCollider>()->set_size({3.0f, 1.0f, 1.0f});
    EXPECT_NEAR(distance_to_box(), 3.5f, 1e-3f) << "a setting applies at once";
    box.set_local_scale({2.0f, 1.0f, 1.0f});
    p.steps(1);
    EXPECT_NEAR(distance_to_box(), 2.0f, 1e-3f) << "a new scale applies from the next step";
}

TEST(PhysicsWorld, AMeshCannotBeSimulatedButAKinematicBodyMayCarryOne) {
    for (bool kinematic : {false, true}) {
        PhysicsWorld p;
        GameObject& object = p.t.world.create_object("Floor");
        // The body's kind is settled before the mesh is added, so the kinematic case is at no time
        // a dynamic body with a mesh and must log nothing.
        object.add_component<Rigidbody>().set_kinematic(kinematic);
        object.add_component<MeshCollider>().set_mesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 2, 1});
        const auto warnings = p.t.log->texts(LogLevel::kWarning);
        EXPECT_EQ(warnings.size(), kinematic ? 0u : 1u);
        // The triangle surrounds the origin, so the ray would meet it if it took part. With a
        // dynamic body the mesh is left out of the world, and the ray must miss.
        EXPECT_EQ(p.physics.raycast({0.0f, 1.0f, 0.0f}, Vector3::kDown, 2.0f), kinematic);
    }
}

TEST(PhysicsWorld, TwoRunsOfOneSceneGiveTheSameEventsAndPlacements) {
    auto run = [] {
        PhysicsWorld p;
        p.ground();
        p.listen(p.trigger("Pad", {0.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f}));
        // Twelve balls start 1.1 apart in height, more than their diameter of 1, so none overlap
        // at first. The small shifts in x and z make them land off centre and knock each other
        // about, which would bring out any dependence on order.
        for (int i = 0; i < 12; ++i)
            p.listen(p.ball("Ball" + std::to_string(i), {0.3f * (i % 4), 1.0f + 1.1f * i, 0.2f * (i % 3)}));
        p.steps(200);
        Lines lines = p.take();
        for (GameObject* ball : p.t.world.find_all_with_tag("Untagged")) {
            const Vector3 at = ball->position();
            // std::to_string writes six decimals, so the two runs have to agree to that precision.
            // The order in which the objects are found is part of the comparison too.
            lines.push_back(ball->name() + " " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                            std::to_string(at.z));
        }
        return lines;
    };
    const Lines first = run();
    // Two runs in which nothing happened would also be equal, so this makes sure that there is
    // plenty to compare.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace hw

// Collision enter: once when two solid colliders begin to touch, to both objects, with the other
// collider, contact normals pointing toward the receiver and the relative velocity.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace hw {
namespace {

using Lines = std::vector<std::string>;
using testing::PhysicsWorld;

// Lets balls, boxes and triggers meet under controlled conditions and checks which collision
// events come out, how often and with what data. Most tests register listeners before stepping,
// then count lines such as "Ball.collide Ground" in the world's journal or read the recorded
// collision objects. Listening comes before the contact that is being tested, as events are noted
// while the world steps. The last two tests look at positions instead: a body coming to rest, and
// one moved by hand.
int count_of(const Lines& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(PhysicsCollisions, EnterOncePerContactStart) {
    struct Case {
        const char* name;
        int launches;  ///< times the ball is thrown up again after settling
        // One for the first landing and one for each launch, so always launches + 1.
        int enters;
    };
    for (const Case& c :
         {Case{"dropped once", 0, 1}, Case{"thrown up once", 1, 2}, Case{"thrown up twice", 2, 3}}) {
        PhysicsWorld p;
        p.listen(p.ground());
        GameObject& ball = p.ball("Ball", {0.0f, 2.0f, 0.0f});
        p.listen(ball);
        p.steps(150);
        for (int i = 0; i < c.launches; ++i) {
            // A velocity change of 6 lifts the ball by about 6 * 6 / (2 * 9.81) = 1.8 units, clear
            // of the ground, so the next landing is a new contact.
            ball.get_component<Rigidbody>()->add_force({0.0f, 6.0f, 0.0f}, ForceMode::kVelocityChange);
            p.steps(150);
        }
        const Lines events = p.take();
        EXPECT_EQ(count_of(events, "Ball.collide Ground"), c.enters) << c.name;
        EXPECT_EQ(count_of(events, "Ground.collide Ball"), c.enters) << c.name;
        // Each contact start gives two lines, one per listener: one launch means 2 enters and 4
        // lines. The total rules out any other event.
        EXPECT_EQ(events.size(), 2u * static_cast<std::size_t>(c.enters)) << c.name;
    }
}

TEST(PhysicsCollisions, NormalsPointTowardTheReceiverAndVelocityIsTheOtherMinusOwn) {
    PhysicsWorld p;
    auto& ground = p.listen(p.ground());
    GameObject& ball_object = p.ball("Ball", {0.0f, 1.5f, 0.0f});
    auto& ball = p.listen(ball_object);
    p.steps(60);
    // Fatal, because the references below are taken from front().
    ASSERT_EQ(ball.collisions.size(), 1u);
    ASSERT_EQ(ground.collisions.size(), 1u);
    const Collision& seen_by_ball = ball.collisions.front();
    const Collision& seen_by_ground = ground.collisions.front();

    EXPECT_EQ(seen_by_ball.object.get(), p.t.world.find("Ground"));
    EXPECT_EQ(seen_by_ball.own_collider.get(), ball_object.get_component<Collider>());
    EXPECT_EQ(seen_by_ball.rigidbody.get(), nullptr) << "the ground has no body";
    EXPECT_EQ(seen_by_ground.rigidbody.get(), ball_object.get_component<Rigidbody>());
    EXPECT_TRUE(approximately_equal(seen_by_ball.normal, Vector3::kUp, 1e-3f));
    EXPECT_TRUE(approximately_equal(seen_by_ground.normal, Vector3::kDown, 1e-3f));
    ASSERT_FALSE(seen_by_ball.contacts.empty());
    // The ground's surface is at y = 0, and the tolerance allows for slight overlap or gap at the
    // moment of contact.
    EXPECT_NEAR(seen_by_ball.contacts.front().point.y, 0.0f, 0.05f);

    // The ball's centre falls from 1.5 to its radius of 0.5, a drop of 1 unit, so v = sqrt(2 * g *
    // h) is about 4.43. The ground is still, so the ball sees 0 - (-4.43) = +4.43 and the ground
    // sees the opposite. The tolerance of 0.3 covers falling in discrete steps.
    const float impact_speed = std::sqrt(2.0f * 9.81f * 1.0f);
    EXPECT_NEAR(seen_by_ball.relative_velocity.y, impact_speed, 0.3f) << "the ground comes up at the ball";
    EXPECT_NEAR(seen_by_ground.relative_velocity.y, -impact_speed, 0.3f);
}

TEST(PhysicsCollisions, WhichSolidPairsCollide) {
    struct Case {
        const char* name;
        bool first_dynamic;
        // Has a meaning only when the second object has a body; without one it is a plain static
        // collider.
        bool second_dynamic;
        bool second_has_body;
        bool collide;
    };
    const std::vector<Case> cases = {
        {"dynamic into static", true, false, false, true},
        {"dynamic into dynamic", true, true, true, true},
        {"dynamic into kinematic", true, false, true, true},
        {"kinematic into static", false, false, false, false},
        {"kinematic into kinematic", false, false, true, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld p;
        GameObject& first = p.ball("First", {-2.0f, 0.0f, 0.0f}, !c.first_dynamic);
        // There is no ground in this scene, so gravity would pull the first object below the
        // second before they met.
        first.get_component<Rigidbody>()->set_use_gravity(false);
        GameObject& second = p.box("Second", {0.5f, 0.0f, 0.0f}, Vector3::kOne);
        if (c.second_has_body) {
            auto& body = second.add_component<Rigidbody>();
            body.set_kinematic(!c.second_dynamic);
            body.set_use_gravity(false);
        }
        p.listen(first);
        if (c.first_dynamic) {
            first.get_component<Rigidbody>()->set_velocity({5.0f, 0.0f, 0.0f});
            p.steps(30);
        } else {
            for (int i = 0; i < 30; ++i) {
                // A kinematic body is not driven by velocity here but placed by hand: 30 moves of
                // 0.1 bring its centre from x = -2 to 1, well into the box that spans 0 to 1. A
                // count of zero therefore means no event, not a miss.
                first.set_position(first.position() + Vector3{0.1f, 0.0f, 0.0f});
                p.steps(1);
            }
        }
        // Exactly one is required, so repeated events during a lasting contact would fail as well.
        EXPECT_EQ(count_of(p.take(), "First.collide Second"), c.collide ? 1 : 0) << c.name;
    }
}

TEST(PhysicsCollisions, TheHandlerCountsOnlyHitsByTaggedObjects) {
    /// Loses 15 health per collision with an "enemy", as the game's health bar does.
    struct Health final : Script {
        int current = 100;
        void on_collision_enter(Collision& collision) {
            // The tag is read from the other object in the collision, not from the object that
            // carries this script.
            if (collision.object->compare_tag("enemy")) current -= 15;
        }
    };
    for (const char* tag : {"enemy", "Untagged", "Player"}) {
        PhysicsWorld p;
        GameObject& car = p.ball("Car", {-2.0f, 0.0f, 0.0f});
        // Keeps the car level with the wall, as no ground is there to hold it up.
        car.get_component<Rigidbody>()->set_use_gravity(false);
        car.get_component<Rigidbody>()->set_velocity({4.0f, 0.0f, 0.0f});
        auto& health = car.add_script<Health>();
        p.box("Wall", {1.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 3.0f}).set_tag(tag);
        p.steps(40);
        // 100 - 15 = 85 also proves that the hit was counted once. The tag is wrapped in a string
        // because comparing two character pointers would compare addresses.
        EXPECT_EQ(health.current, std::string(tag) == "enemy" ? 85 : 100) << tag;
    }
}

TEST(PhysicsCollisions, ATriggerNeverCollides) {
    PhysicsWorld p;
    // The zone fills y from 0 to 1 above the ground, so the ball has to pass into it before it can
    // land.
    p.listen(p.trigger("Zone", {0.0f, 0.5f, 0.0f}, {3.0f, 1.0f, 3.0f}));
    p.ground();
    p.listen(p.ball("Ball", {0.0f, 2.0f, 0.0f}));
    p.steps(100);
    const Lines events = p.take();
    EXPECT_EQ(count_of(events, "Ball.collide Zone"), 0);
    EXPECT_EQ(count_of(events, "Zone.collide Ball"), 0);
    // Landing on the ground shows that the ball really went through the zone, which gives the two
    // zero counts their meaning.
    EXPECT_EQ(count_of(events, "Ball.collide Ground"), 1);
    EXPECT_EQ(count_of(events, "Ball.enter Zone"), 1);
}

TEST(PhysicsCollisions, ABodyRestsOnTheGroundAndWritesItsPlacementBack) {
    PhysicsWorld p;
    p.ground();
    GameObject& ball = p.ball("Ball", {0.0f, 3.0f, 0.0f});
    p.steps(200);
    // The resting height is the ball's radius. It is read from the game object, so the simulated
    // placement must have been copied back.
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.get_component<Rigidbody>()->velocity().y, 0.0f, 0.05f);
}

TEST(PhysicsCollisions, APlacementSetByAScriptTeleportsTheBody) {
    PhysicsWorld p;
    p.ground();
    GameObject& ball = p.ball("Ball", {0.0f, 0.5f, 0.0f});
    // Lets the ball come to rest first, so the test also covers a body that has to start falling
    // again.
    p.steps(50);
    ball.set_position({3.0f, 4.0f, -2.0f});
    // One step is enough to take over the new placement and begin the fall, which is why y must
    // lie between 3.9 and 4.
    p.steps(1);
    EXPECT_NEAR(ball.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(ball.position().z, -2.0f, 1e-4f);
    EXPECT_LT(ball.position().y, 4.0f) << "falling again from the new place";
    EXPECT_GT(ball.position().y, 3.9f);
}

}  // namespace
}  // namespace hw

// The capsule mover: standing and walking on flat ground, slopes at and beyond the slope limit,
// walls, steps, ledges, and its contact reports during the move.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics_test_support.h"

namespace hw {
namespace {

using testing::PhysicsWorld;

// Drives the character mover over flat ground, ramps, walls, ledges, triggers and other bodies,
// and checks where it ends, what it reports and whether it counts as grounded. Most tests add the
// ground and obstacles first, make a few downward moves so that the mover settles, and then walk
// it in small moves. A move takes effect at once, so world steps are run only where triggers,
// scripts or falling bodies are involved. Expected positions come from the geometry: the mover
// keeps this skin width between its capsule and whatever it touches.
constexpr float kSkin = 0.08f;

/// A straight ramp rising at `degrees` along +z from z = 1, 10 units wide: a triangle mesh, or a
/// thin tilted box.
GameObject& ramp(PhysicsWorld& p, float degrees, bool mesh = true) {
    const float a = degrees * kDegToRad;
    if (!mesh) {
        // The centre lies half the length, 6 units, up the slope from the foot at z = 1. At 30
        // degrees that is y = 3 and z = 1 + 5.2.
        GameObject& box =
            p.box("Ramp", {0.0f, 6.0f * std::sin(a), 1.0f + 6.0f * std::cos(a)}, {10.0f, 0.1f, 12.0f});
        // The negative angle tips the +z end upward, in line with the raised centre computed
        // above.
        box.set_rotation(Quaternion::euler(-degrees, 0.0f, 0.0f));
        // The box was turned after it was made, and the mover tests call move without a world step
        // in between, so the new rotation has to be handed to physics here.
        p.physics.sync_placements();
        return box;
    }
    // The slope is 12 units long, so at 30 degrees it rises 6 and runs about 10.4 along z.
    const float rise = 12.0f * std::sin(a);
    const float run = 12.0f * std::cos(a);
    GameObject& object = p.t.world.create_object("Ramp");
    // The two triangles share the diagonal from corner 0 to corner 2 and are wound the same way,
    // so both face upward. Changing the order of one would turn its face over.
    object.add_component<MeshCollider>().set_mesh(
        {{-5.0f, 0.0f, 1.0f}, {5.0f, 0.0f, 1.0f}, {5.0f, rise, 1.0f + run}, {-5.0f, rise, 1.0f + run}},
        {0, 2, 1, 0, 3, 2});
    return object;
}

/// Moves `mover` `count` times by `step` plus a fall of 0.1, as a walking script with gravity does.
void walk(CharacterController& mover, Vector3 step, int count) {
    // The fall is part of every move, because the mover touches the ground below only when it is
    // pushed toward it.
    for (int i = 0; i < count; ++i)
        mover.move(step + Vector3{0.0f, -0.1f, 0.0f});
}

TEST(PhysicsMover, LandsOnFlatGroundAndStandsTheSkinWidthAboveIt) {
    PhysicsWorld p;
    p.ground();
    CharacterController& mover = p.walker("Walker", {0.0f, 1.0f, 0.0f});
    // Registered before the first move, since hits are reported while a move runs.
    auto& journal = p.listen(mover.game_object());
    // 15 moves allow a fall of 1.5, more than the 0.92 from the start down to the skin width, so
    // the last ones press against the ground.
    walk(mover, Vector3::kZero, 15);
    EXPECT_TRUE(mover.is_grounded());
    // An exact match: a side flag on flat ground would fail too.
    EXPECT_EQ(mover.collision_flags(), CollisionFlags::kBelow);
    EXPECT_NEAR(mover.game_object().position().y, kSkin, 0.01f);
    ASSERT_FALSE(journal.hits.empty());
    const ControllerColliderHit& hit = journal.hits.back();
    EXPECT_EQ(hit.object->name(), "Ground");
    EXPECT_EQ(hit.controller.get(), &mover);
    EXPECT_TRUE(approximately_equal(hit.normal, Vector3::kUp, 1e-3f));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // The walk adds no sideways step here, so the direction is that of the fall alone.
    EXPECT_TRUE(approximately_equal(hit.move_direction, Vector3::kDown, 1e-4f));
}

TEST(PhysicsMover, WalksTheWholeDistanceOnFlatGroundAndStaysOnIt) {
    PhysicsWorld p;
    p.ground();
    CharacterController& mover = p.walker("Walker", {0.0f, kSkin, 0.0f});
    walk(mover, Vector3::kZero, 2);
    // 40 moves of 0.1 and 0.05 ask for 4 units along x and 2 along z. The tight tolerance shows
    // that the blocked fall takes nothing from the walk.
    walk(mover, {0.1f, 0.0f, 0.05f}, 40);
    const Vector3 feet = mover.game_object().position();
    EXPECT_NEAR(feet.x, 4.0f, 1e-3f);
    EXPECT_NEAR(feet.z, 2.0f, 1e-3f);
    EXPECT_NEAR(feet.y, kSkin, 0.01f);
    EXPECT_TRUE(mover.is_grounded());
}

TEST(PhysicsMover, ClimbsSlopesUpToTheLimitAndNoSteeper) {
    struct Case {
        float slope;
        float limit;
        bool climbs;
    };
    // A slope equal to the limit still counts as walkable (45 at 45, 55 at 55), while 46 at 45
    // does not. The rows with limits 55 and 25 show that the setting decides and not a fixed
    // angle.
    const std::vector<Case> cases = {
        {20.0f, 45.0f, true},  {40.0f, 45.0f, true},  {45.0f, 45.0f, true},
        {46.0f, 45.0f, false}, {60.0f, 45.0f, false}, {50.0f, 55.0f, true},
        {55.0f, 55.0f, true},  {70.0f, 55.0f, false}, {30.0f, 25.0f, false},
    };
    // The same slopes are tried as triangles and as a tilted box, since the surface normal comes
    // from a different kind of shape in each.
    for (bool mesh : {true, false}) {
        for (const Case& c : cases) {
            PhysicsWorld p;
            p.ground();
            ramp(p, c.slope, mesh);
            CharacterController& mover = p.walker("Walker", {0.0f, kSkin, 0.0f});
            mover.set_slope_limit(c.limit);
            walk(mover, Vector3::kZero, 2);
            // The walk asks for 6 units and the ramp starts at z = 1, so about 5 are left for
            // climbing. Even at 20 degrees that gives some 1.7 units of height, well over the
            // bound of 1. A refused climb may only lift the mover a little at the foot.
            walk(mover, {0.0f, 0.0f, 0.1f}, 60);
            const float height = mover.game_object().position().y;
            const char* shape = mesh ? "mesh" : "box";
            if (c.climbs) {
                EXPECT_GT(height, 1.0f) << shape << " " << c.slope << " degrees, limit " << c.limit;
            } else {
                EXPECT_LT(height, 0.2f) << shape << " " << c.slope << " degrees, limit " << c.limit;
            }
        }
    }
}

TEST(PhysicsMover, StandsOnAWalkableSlopeAndSlidesDownASteepOne) {
    struct Case {
        float slope;
        bool slides;
    };
    for (const Case& c : {Case{30.0f, false}, Case{44.0f, false}, Case{50.0f, true}, Case{65.0f, true}}) {
        PhysicsWorld p;
        p.ground();
        ramp(p, c.slope);
        // The mover starts at z = 4, 3 units past the foot, so the surface below it is at 3 *
        // tan(slope), about 1.73 at 30 degrees.
        const float surface = 3.0f * std::tan(c.slope * kDegToRad);
        CharacterController& mover = p.walker("Walker", {0.0f, surface + 1.0f, 4.0f});
        // 20 falls of 0.1 cover more than the 1 unit of clearance, so the mover has landed before
        // its position is taken.
        walk(mover, Vector3::kZero, 20);
        const Vector3 settled = mover.game_object().position();
        // The same moves again with no sideways part: any change along z now comes from the slope
        // alone.
        walk(mover, Vector3::kZero, 20);
        const Vector3 later = mover.game_object().position();
        // Holds for the steep slopes too: sliding does not mean being off the ground.
        EXPECT_TRUE(mover.is_grounded()) << c.slope;
        if (c.slides) {
            EXPECT_LT(later.z, settled.z - 0.1f) << c.slope << " degrees: slides back down";
            EXPECT_LT(later.y, settled.y - 0.1f) << c.slope;
        } else {
            // Compared with the starting z and not the settled one, so drift while landing would
            // fail as well.
            EXPECT_NEAR(later.z, 4.0f, 1e-3f) << c.slope << " degrees: stands";
            EXPECT_NEAR(later.y, settled.y, 1e-3f) << c.slope;
        }
    }
}

TEST(PhysicsMover, StopsAtAWallAndReportsItsNormalDuringTheMove) {
    PhysicsWorld p;
    p.ground();
    p.box("Wall", {0.0f, 1.5f, 3.0f}, {10.0f, 3.0f, 1.0f});
    CharacterController& mover = p.walker("Walker", {0.0f, kSkin, 0.0f});
    auto& journal = p.listen(mover.game_object());
    walk(mover, Vector3::kZero, 2);

    // Removes the ground hits from settling, so that front() below is the first hit of the long
    // move.
    journal.hits.clear();
    // One move of 4 units would end beyond the wall, which spans z from 2.5 to 3.5, so the path
    // has to be checked and not just its end.
    const CollisionFlags flags = mover.move({0.0f, -0.1f, 4.0f});
    EXPECT_TRUE(has(flags, CollisionFlags::kSides));
    EXPECT_TRUE(has(flags, CollisionFlags::kBelow));
    ASSERT_FALSE(journal.hits.empty()) << "reported before move returned";
    const ControllerColliderHit& wall = journal.hits.front();
    EXPECT_EQ(wall.object->name(), "Wall");
    EXPECT_TRUE(approximately_equal(wall.normal, Vector3::kBack, 1e-3f));
    EXPECT_NEAR(wall.point.z, 2.5f, 1e-3f);
    // From z = 0 the capsule stops its radius of 0.5 and the skin before the wall: 2.5 - 0.5 -
    // 0.08 = 1.92. The length in the report is the distance covered up to the contact.
    EXPECT_NEAR(wall.move_length, 2.5f - 0.5f - kSkin, 0.01f);
    EXPECT_NEAR(mover.game_object().position().z, 2.5f - 0.5f - kSkin, 0.01f);
}

TEST(PhysicsMover, SlidesAlongAWallItMeetsAtAnAngle) {
    PhysicsWorld p;
    p.ground();
    p.box("Wall", {0.0f, 1.5f, 3.0f}, {20.0f, 3.0f, 1.0f});
    CharacterController& mover = p.walker("Walker", {0.0f, kSkin, 1.0f});
    walk(mover, Vector3::kZero, 2);
    // The wall is reached after 0.92 units, about ten of the 30 moves. The others press into it at
    // an angle, and x still has to come near the full 3 units.
    walk(mover, {0.1f, 0.0f, 0.1f}, 30);
    const Vector3 feet = mover.game_object().position();
    EXPECT_NEAR(feet.z, 2.5f - 0.5f - kSkin, 0.01f);
    EXPECT_GT(feet.x, 2.5f) << "the sideways part of the walk goes on along the wall";
}

TEST(PhysicsMover, StepsOntoLedgesNoHigherThanTheStepOffset) {
    struct Case {
        float ledge;
        float step_offset;
        bool on_top;
    };
    for (const Case& c : {Case{0.2f, 0.3f, true}, Case{0.28f, 0.3f, true}, Case{0.5f, 0.3f, false},
                          Case{0.2f, 0.0f, false}, Case{0.45f, 0.5f, true}}) {
        PhysicsWorld p;
        p.ground();
        // Centred at half its height, the ledge stands on the ground with its top at the ledge
        // height and its front edge at z = 2.
        p.box("Ledge", {0.0f, c.ledge * 0.5f, 4.0f}, {6.0f, c.ledge, 4.0f});
        CharacterController& mover = p.walker("Walker", {0.0f, kSkin, 0.0f});
        // The offset of 0 makes even a low ledge impassable, while 0.45 under an offset of 0.5
        // shows that raising it has an effect.
        mover.set_step_offset(c.step_offset);
        walk(mover, Vector3::kZero, 2);
        walk(mover, {0.0f, 0.0f, 0.1f}, 40);
        const Vector3 feet = mover.game_object().position();
        if (c.on_top) {
            EXPECT_NEAR(feet.y, c.ledge + kSkin, 0.02f) << "ledge " << c.ledge << ", step " << c.step_offset;
            EXPECT_GT(feet.z, 3.0f) << "ledge " << c.ledge << ", step " << c.step_offset;
        } else {
            EXPECT_NEAR(feet.y, kSkin, 0.02f) << "ledge " << c.ledge << ", step " << c.step_offset;
            // The capsule's rounded foot can come closer to a low edge than to a wall. For a ledge
            // of 0.2 the lower sphere's centre is at 0.58, 0.38 above the edge, so it stops
            // sqrt(0.58^2 - 0.38^2) = 0.44 before z = 2, at about 1.56.
            EXPECT_LT(feet.z, 1.6f) << "ledge " << c.ledge << ", step " << c.step_offset
                                    << ": held at its edge";
        }
    }
}

TEST(PhysicsMover, WalkingOffALedgeLeavesTheGroundUntilItLandsBelow) {
    PhysicsWorld p;
    p.ground();
    p.box("Platform", {0.0f, 1.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    CharacterController& mover = p.walker("Walker", {0.0f, 2.0f + kSkin, 0.0f});
    walk(mover, Vector3::kZero, 2);
    ASSERT_TRUE(mover.is_grounded());
    bool left_ground = false;
    // The edge is 2 units away and the drop is 2 units deep, each about 20 moves or a little more,
    // so 60 leave a margin. The bound keeps a mover that never lands from looping forever.
    for (int i = 0; i < 60; ++i) {
        mover.move({0.1f, -0.1f, 0.0f});
        if (!mover.is_grounded()) left_ground = true;
        // The mover is grounded at first as well, so the loop may stop only after it has been seen
        // in the air.
        if (left_ground && mover.is_grounded()) break;
    }
    EXPECT_TRUE(left_ground);
    // Needed because the loop can also end by running out of moves.
    EXPECT_TRUE(mover.is_grounded());
    EXPECT_NEAR(mover.game_object().position().y, kSkin, 0.02f);
    EXPECT_GT(mover.game_object().position().x, 2.0f);
}

TEST(PhysicsMover, NeverEndsInsideStaticGeometry) {
    PhysicsWorld p;
    p.ground();
    p.box("Block", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    // The start lies inside the block, which spans -1 to 1 in x and z and 0 to 2 in y.
    CharacterController& mover = p.walker("Walker", {0.3f, 0.5f, 0.2f});
    // Asks for no distance at all, so any change of position comes from being pushed out of the
    // block.
    mover.move(Vector3::kZero);
    const Vector3 feet = mover.game_object().position();
    // The block's side is at 1 and the capsule's radius is 0.5, so beyond 1.5 on either axis the
    // two cannot overlap. Which way the mover is pushed out is left open.
    const bool outside_sides = std::fabs(feet.x) >= 1.5f - 1e-3f || std::fabs(feet.z) >= 1.5f - 1e-3f;
    const bool on_top = feet.y >= 2.0f - 1e-3f;
    EXPECT_TRUE(outside_sides || on_top) << feet.x << ", " << feet.y << ", " << feet.z;

    // Keeps pushing down and diagonally, so a mover that came out on the top or on the +x or +z
    // side is driven against the block again.
    for (int i = 0; i < 50; ++i)
        mover.move({-0.2f, -0.2f, -0.15f});
    const Vector3 after = mover.game_object().position();
    EXPECT_TRUE(std::fabs(after.x) >= 1.5f - 1e-3f || std::fabs(after.z) >= 1.5f - 1e-3f ||
                after.y >= 2.0f - 1e-3f)
        << after.x << ", " << after.y << ", " << after.z;
}

TEST(PhysicsMover, PassesThroughTriggersAndTheyReportIt) {
    PhysicsWorld p;
    p.ground();
    p.listen(p.trigger("Zone", {0.0f, 1.0f, 3.0f}, {4.0f, 2.0f, 1.0f}));
    CharacterController& mover = p.walker("Walker", {0.0f, kSkin, 0.0f});
    mover.game_object().set_tag("Player");
    for (int i = 0; i < 60; ++i) {
        mover.move({0.0f, -0.1f, 0.1f});
        // A step follows each move so that the zone can notice the mover while it is inside; all
        // 60 moves at once would carry it past.
        p.steps(1);
    }
    // 60 moves of 0.1 give the full 6 units, so the trigger did not hold the mover back.
    EXPECT_NEAR(mover.game_object().position().z, 6.0f, 1e-3f);
    EXPECT_EQ(p.journal.front(), "Zone.enter Walker");
    EXPECT_EQ(p.journal.back(), "Zone.exit Walker");
}

TEST(PhysicsMover, ContactHandlersMayChangeTheWorldAndMoveAgain) {
    /// Switches off whatever it touches and steps back once, inside the report.
    struct Recoil final : Script {
        int reports = 0;
        void on_controller_collider_hit(ControllerColliderHit& hit) {
            ++reports;
            // The ground is reported as well. Without this return the script would switch it off
            // and step back for it too.
            if (!hit.object->compare_tag("enemy")) return;
            // Switched off before the nested move, so the spike can neither block that move nor
            // set off another recoil from it.
            hit.collider->set_enabled(false);
            hit.controller->move({0.0f, 0.0f, -0.5f});
        }
    };
    PhysicsWorld p;
    p.ground();
    p.box("Spike", {0.0f, 1.0f, 2.0f}, {4.0f, 2.0f, 1.0f}).set_tag("enemy");
    CharacterController& mover = p.walker("Walker", {0.0f, 0.08f, 0.0f});
    auto& recoil = mover.game_object().add_script<Recoil>();
    mover.move({0.0f, -0.1f, 3.0f});
    EXPECT_GE(recoil.reports, 2);
    EXPECT_FALSE(p.t.world.find("Spike")->get_component<Collider>()->enabled());
    // The spike's face is at z = 1.5, so the mover stops at 1.5 - 0.58 = 0.92 and the handler
    // takes it back to 0.42. The rest of the outer move is not carried on, although the spike is
    // off by then.
    EXPECT_NEAR(mover.game_object().position().z, 1.5f - 0.58f - 0.5f, 0.01f)
        << "stopped at the spike, then stepped back";
    // From 0.42 the full 3 units now go through, giving 3.42.
    mover.move({0.0f, -0.1f, 3.0f});
    EXPECT_NEAR(mover.game_object().position().z, 3.42f, 0.01f) << "the spike no longer blocks";
}

TEST(PhysicsMover, VelocityIsTheDistanceCoveredOverTheStep) {
    PhysicsWorld p;
    p.ground();
    CharacterController& mover = p.walker("Walker", {0.0f, kSkin, 0.0f});
    /// Moves its mover forward in every fixed step, as the game's character does.
    struct Walk final : Script {
        void fixed_update() {
            // The speed is turned into a displacement with the step's length, and velocity()
            // divides by that time again, so z must come back as 3 whatever the step is.
            game_object().get_component<CharacterController>()->move(Vector3{0.0f, -0.05f, 3.0f} *
                                                                     world().delta_time());
        }
    };
    mover.game_object().add_script<Walk>();
    p.steps(10);
    EXPECT_NEAR(mover.velocity().z, 3.0f, 1e-3f);
    EXPECT_NEAR(mover.velocity().y, 0.0f, 1e-3f) << "the ground stopped the fall";
}

TEST(PhysicsMover, ABodyThatFallsOnTheMoverIsStoppedByIt) {
    PhysicsWorld p;
    p.ground();
    p.walker("Walker", {0.0f, 0.0f, 0.0f});
    // Dropped exactly over the capsule's axis, so the ball comes to rest on the rounded top
    // instead of rolling off.
    GameObject& ball = p.ball("Ball", {0.0f, 4.0f, 0.0f});
    p.listen(ball);
    p.steps(120);
    // The capsule's top is at 2 and the ball's radius is 0.5, so the centre rests at 2.5.
    EXPECT_NEAR(ball.position().y, 2.5f, 0.05f) << "resting on the capsule's top";
    // Only the ball is listened to, so a single line means one contact start, with no repeats
    // while it rests and no fall to the ground.
    EXPECT_EQ(p.take(), std::vector<std::string>{"Ball.collide Walker"});
}

}  // namespace
}  // namespace hw

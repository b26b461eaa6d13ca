// A car is put back on the road: on the reset button, after lying on its roof, past the map's
// edge; and a hard hit is told with the speed it cost.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drive/CarImpacts.h"
#include "drive/CarReset.h"
#include "engine/vehicle/vehicle_test_world.h"
#include "platform/drive_events.h"

namespace hw::testing {
namespace {

/// A car world with one road along z at x = 20 and the car's reset and hit scripts.
struct ResetWorld {
    VehicleWorld w;
    GameObject* car = nullptr;
    CarReset* reset = nullptr;
    std::vector<DriveEvent> events;

    ResetWorld() {
        w.ground();
        GameObject& roads = w.t.world.create_object("Roads");
        GameObject& road = w.t.world.create_object("Road 1");
        road.set_parent(&roads);
        road.set_position({20.0f, 0.01f, 0.0f});
        // The road is a bare transform without a collider: the position gives its place and the
        // scale its size, 14 across and 200 along z.
        road.set_local_scale({14.0f, 0.02f, 200.0f});
        car = &w.car("Car Hatch", {0.0f, 0.5f, 0.0f});
        {
            auto scope = w.t.world.build_scope();
            reset = &car->add_script<CarReset>();
            car->add_script<CarImpacts>();
        }
        reset->roads = roads.ref();
        reset->edge = 100.0f;
        // The handler captures `this`, so a ResetWorld must stay where it was constructed.
        // Subscribing before the settling run means a reset during that run would also be counted
        // and would upset the expected totals.
        w.t.world.service<DriveEvents>()->subscribe(
            [this](World&, const DriveEvent& e) { events.push_back(e); });
        w.play(0.5f);
    }
    int resets() const {
        int n = 0;
        for (const DriveEvent& e : events)
            n += e.kind == DriveEventKind::Reset ? 1 : 0;
        return n;
    }
};

TEST(CarReset, TheResetButtonPutsTheCarOnTheNearestRoadFacingAlongIt) {
    ResetWorld r;
    // 160 degrees is 20 away from the road's 180 direction and 160 away from its 0 direction, so
    // the car should end up at 180.
    r.car->set_rotation(Quaternion::euler(0.0f, 160.0f, 0.0f));
    r.w.input.press_button("Reset");
    r.w.play(0.02f);
    r.w.input.release_button("Reset");
    EXPECT_EQ(r.resets(), 1);
    EXPECT_NEAR(r.car->position().x, 20.0f, 0.01f);
    EXPECT_NEAR(r.car->position().z, 0.0f, 0.5f);
    // A heading of 180 can be read as +180 or -180, so the sign is dropped before comparing.
    EXPECT_NEAR(std::fabs(yaw_of(*r.car)), 180.0f, 0.5f) << "along the road, the way the car was heading";
    r.w.play(2.0f);
    EXPECT_EQ(r.resets(), 1);
    EXPECT_GT(r.car->up().y, 0.99f);
}

TEST(CarReset, ACarOnItsRoofIsPutBackAfterThreeSeconds) {
    ResetWorld r;
    r.reset->flippedSeconds = 3.0f;
    r.car->set_position({0.0f, 1.5f, 0.0f});
    r.car->set_rotation(Quaternion::euler(0.0f, 0.0f, 180.0f));
    VehicleController& controller = controller_of(*r.car);
    // Without the righting torque the controller does not turn the car back over before the roof
    // timer runs out.
    controller.upright_torque = 0.0f;
    // 2.5 s stays short of the 3 s limit; the next 1 s brings the total to 3.5 s, enough for one
    // reset but not for a second wait.
    r.w.play(2.5f);
    EXPECT_EQ(r.resets(), 0);
    r.w.play(1.0f);
    EXPECT_EQ(r.resets(), 1);
    EXPECT_GT(r.car->up().y, 0.99f);
}

TEST(CarReset, PastTheEdgeOrBelowTheWorldTheCarComesBackAtOnce) {
    // The first two places lie beyond the edge of 100, on x and on z; the third is inside it and
    // tests the height alone.
    const Vector3 kPlaces[] = {{130.0f, 0.5f, 10.0f}, {0.0f, 0.5f, -150.0f}, {0.0f, -8.0f, 0.0f}};
    for (const Vector3& at : kPlaces) {
        ResetWorld r;
        r.car->set_position(at);
        r.w.play(0.02f);
        EXPECT_EQ(r.resets(), 1);
        EXPECT_FALSE(r.reset->outside(r.car->position()));
        EXPECT_NEAR(r.car->position().x, 20.0f, 0.01f);
    }
}

TEST(CarImpacts, AHardHitIsToldWithTheSpeedItCostAndTheGroundIsNot) {
    ResetWorld r;
    r.w.box("Wall", {0.0f, 1.5f, 60.0f}, {20.0f, 3.0f, 1.0f});
    r.w.hold(1.0f);
    r.w.play(6.0f);
    std::vector<DriveEvent> hits;
    // The search covers events from the settling run onward, so a single hit also shows that
    // ground contact reported none.
    for (const DriveEvent& e : r.events)
        if (e.kind == DriveEventKind::Hit) hits.push_back(e);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_GT(hits[0].speed_lost, 30.0f);
    EXPECT_GT(hits[0].impulse, 5000.0f);
    // The wall is centred at z = 60 and 1 thick, so its near face is at 59.5.
    EXPECT_NEAR(hits[0].position.z, 59.5f, 1.5f);
}

}  // namespace
}  // namespace hw::testing

// How the bundled cars handle: a car left alone comes to rest, the wheels and the body's turn
// settle when the steering is let go, and a tilted car comes back onto its wheels.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vehicle_test_world.h"

namespace hw::testing {
namespace {

/// Drives `car` straight at full throttle until it runs near its top speed.
void reach_top_speed(VehicleWorld& w, VehicleController& controller) {
    // Leaves the steering at hold's default of 0, so a caller's earlier steering is let go here
    // and must be held again afterwards.
    w.hold(1.0f);
    // Gives up after 1500 frames, 30 s at normal time scale, without failing. A caller that needs
    // the speed has to check it.
    for (int i = 0; i < 30 * 50 && controller.forward_speed() < 0.97f * controller.max_speed; ++i)
        w.play(0.02f);
}

TEST(VehicleHandling, EveryCarLeftAloneAtTopSpeedStopsWithinEightSeconds) {
    for (const std::string& name : kCarTemplates) {
        SCOPED_TRACE(name);
        VehicleWorld w;
        w.ground();
        // The slab ends at z = -500 and z = 500, so starting at -450 leaves 950 m of run towards
        // +z.
        GameObject& car = w.car(name, {0.0f, 0.5f, -450.0f});
        VehicleController& controller = controller_of(car);
        w.play(1.0f);
        reach_top_speed(w, controller);
        ASSERT_GT(controller.forward_speed(), 0.95f * controller.max_speed);
        w.hold(0.0f);
        // Negative means not stopped yet. It ends the loop at the first slow frame, and a car that
        // never slows fails both checks below.
        float stopped_at = -1.0f;
        for (int i = 0; i < 8 * 50 && stopped_at < 0.0f; ++i) {
            w.play(0.02f);
            // Speed is in m/s, and 3.6 turns it into km/h. Frame i has already been played, so i =
            // 149 gives 3.00 s.
            if (controller.forward_speed() * 3.6f < 5.0f) stopped_at = static_cast<float>(i + 1) * 0.02f;
        }
        EXPECT_GT(stopped_at, 0.0f) << "still at " << controller.forward_speed() * 3.6f << " km/h after 8 s";
        EXPECT_GT(stopped_at, 2.0f) << "engine braking should not feel like the brake pedal";
        w.play(3.0f);
        EXPECT_LT(abs_value(controller.forward_speed()), 0.05f) << "a car left alone comes to rest";
    }
}

TEST(VehicleHandling, LettingGoOfTheSteeringCentresTheWheelsAndSettlesTheTurn) {
    for (const std::string& name : kCarTemplates) {
        SCOPED_TRACE(name);
        VehicleWorld w;
        w.ground();
        GameObject& car = w.car(name, {0.0f, 0.5f, -300.0f});
        VehicleController& controller = controller_of(car);
        w.play(1.0f);
        w.hold(1.0f);
        w.play(3.0f);
        w.hold(1.0f, 1.0f);
        w.play(1.0f);
        // Without a real steering angle first, the centring check below would pass on wheels that
        // never turned.
        ASSERT_GT(controller.steer_angle(), 5.0f);
        // The throttle stays on, so the car is still moving while its turn dies away.
        w.hold(1.0f, 0.0f);
        w.play(0.25f);
        EXPECT_NEAR(controller.steer_angle(), 0.0f, 0.01f) << "the wheels come back to centre at once";
        w.play(0.5f);
        const float settled = yaw_of(car);
        w.play(2.0f);
        EXPECT_NEAR(yaw_of(car), settled, 3.0f) << "the car goes on turning with the wheels straight";
    }
}

TEST(VehicleHandling, SteeringNarrowsWithSpeed) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Hatch", {0.0f, 0.5f, -300.0f});
    VehicleController& controller = controller_of(car);
    w.play(1.0f);
    w.hold(0.3f, 1.0f);
    w.play(0.5f);
    const float slow = controller.steer_angle();
    reach_top_speed(w, controller);
    w.hold(1.0f, 1.0f);
    w.play(0.5f);
    // Compared with the car's own slow angle rather than a fixed one: 30 degrees when slow would
    // have to fall below 18.
    EXPECT_LT(controller.steer_angle(), 0.6f * slow);
}

TEST(VehicleHandling, ATiltedCarComesBackOntoItsWheels) {
    const float kTilts[] = {50.0f, -60.0f};
    for (float tilt : kTilts) {
        SCOPED_TRACE(tilt);
        VehicleWorld w;
        w.ground();
        GameObject& car = w.car("Car Sedan", {0.0f, 1.6f, 0.0f}, Quaternion::euler(0.0f, 0.0f, tilt));
        w.play(3.0f);
        // up().y is the cosine of the lean, so 0.97 allows about 14 degrees.
        EXPECT_GT(car.up().y, 0.97f);
        EXPECT_EQ(controller_of(car).grounded_wheels(), 4);
    }
}

}  // namespace
}  // namespace hw::testing

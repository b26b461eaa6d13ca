// The app's autopilot: its steering and stuck rules, and whole drives of every car on Bullet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vehicle/autopilot.h"
#include "vehicle_test_world.h"

namespace hw::testing {
namespace {

// Tests the autopilot first as plain functions and then in a closed loop. The early tests hand
// made-up poses to heading_error and autopilot_controls. The drives use autopilot_drive, which on
// each frame reads the car's pose, asks for controls, writes them to the world's input and
// advances the world. AutopilotState carries the stuck and reverse progress from call to call, so
// one state must serve a whole drive and each new run needs a fresh one.
TEST(Autopilot, HeadingErrorIsSignedTowardTheCarsRight) {
    struct Case {
        const char* label;
        float car_yaw;
        Vector3 target;
        float expected;
    };
    // Yaw 90 turns the car to face +x, which puts a target at +z on its left, hence -90. The first
    // row has its target 5 up and still gives 0: height plays no part in the heading.
    const Case cases[] = {
        {"ahead", 0.0f, {0.0f, 5.0f, 10.0f}, 0.0f},
        {"right", 0.0f, {10.0f, 0.0f, 0.0f}, 90.0f},
        {"left", 0.0f, {-10.0f, 0.0f, 0.0f}, -90.0f},
        {"ahead right", 0.0f, {10.0f, 0.0f, 10.0f}, 45.0f},
        {"turned car, ahead", 90.0f, {10.0f, 0.0f, 0.0f}, 0.0f},
        {"turned car, its left", 90.0f, {0.0f, 0.0f, 10.0f}, -90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CarPose car{Vector3{}, Quaternion::angle_axis(c.car_yaw, Vector3::kUp), 0.0f};
        EXPECT_NEAR(heading_error(car, c.target), c.expected, 1e-3f);
    }
    const CarPose car{Vector3{}, Quaternion::kIdentity, 0.0f};
    // Straight behind may come out as +180 or -180, both correct, so only the size is checked.
    EXPECT_NEAR(abs_value(heading_error(car, {0.0f, 0.0f, -10.0f})), 180.0f, 1e-3f);
}

TEST(Autopilot, PullingWithoutMovingReversesWithTheWheelsTurnedAway) {
    const AutopilotSettings settings;
    const CarPose stuck{Vector3{}, Quaternion::kIdentity, 0.0f};
    const Vector3 target{20.0f, 0.0f, 20.0f};
    struct Case {
        const char* label;
        float dt;
        bool reverses;
    };
    const Case cases[] = {{"game time runs", 0.02f, true}, {"time stands still", 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AutopilotState state;
        // Enough 0.02 s calls to pass the stuck limit, with two spare for the truncation and for
        // the call that reacts. A limit of 1 second would give 50 + 2 = 52 calls. The row with
        // zero `dt` makes as many calls but adds up no time, so it must still be pulling forward.
        const int calls = static_cast<int>(settings.stuck_seconds / 0.02f) + 2;
        VehicleControls last;
        for (int i = 0; i < calls; ++i)
            last = autopilot_controls(stuck, target, c.dt, state, settings);
        if (!c.reverses) {
            EXPECT_GT(last.throttle, 0.0f);
            continue;
        }
        EXPECT_LT(last.throttle, 0.0f);
        EXPECT_LT(last.steer, 0.0f) << "reversing with the wheels to the left swings the nose right";
        // This pose reports 5 m/s, so the car no longer looks stuck while the loop below uses up
        // the reversing time.
        const CarPose moving{Vector3{}, Quaternion::kIdentity, 5.0f};
        for (int i = 0; i < static_cast<int>(settings.reverse_seconds / 0.02f) + 1; ++i)
            autopilot_controls(moving, target, 0.02f, state, settings);
        EXPECT_GT(autopilot_controls(moving, target, 0.02f, state, settings).throttle, -1.0f)
            << "the reverse ends after reverse_seconds";
    }
}

/// Drives the player's car with the autopilot through `targets` in turn (each counts as reached
/// within `reach` metres) for at most `seconds` of game time. Returns the game seconds taken, or
/// a negative number when the last target was not reached.
struct DriveResult {
    // Stays negative unless the last target is reached, so callers can test for success with
    // `seconds > 0`.
    float seconds = -1.0f;
    // Starts at zero and is only ever lowered, so a negative result means the car really rolled
    // backward.
    float slowest_speed = 0.0f;
};

DriveResult autopilot_drive(VehicleWorld& w, GameObject& car, const std::vector<Vector3>& targets,
                            float reach, float seconds) {
    VehicleController& controller = controller_of(car);
    AutopilotState state;
    DriveResult result;
    std::size_t next = 0;
    const double began = w.t.world.time();
    while (w.t.world.time() - began < seconds) {
        const Vector3 at = car.position();
        // The car's height is dropped, so targets must be given with y = 0. `++next` runs only
        // when the current target is within reach, and reaching the last one leaves the loop
        // before `targets[next]` could be read past the end.
        if (distance(Vector3{at.x, 0.0f, at.z}, targets[next]) < reach && ++next == targets.size()) {
            result.seconds = static_cast<float>(w.t.world.time() - began);
            break;
        }
        const CarPose pose{at, car.rotation(), controller.forward_speed()};
        apply_controls(w.input, autopilot_controls(pose, targets[next], w.t.world.delta_time(), state));
        w.t.frames(1, 0.02f);
        result.slowest_speed = std::fmin(result.slowest_speed, controller.forward_speed());
    }
    // Runs after success and after a timeout alike, so no control stays pressed for whatever the
    // caller does next.
    release_controls(w.input);
    return result;
}

TEST(Autopilot, EveryCarReachesATargetAHundredMetresAwayRoundACorner) {
    for (const std::string& name : kCarTemplates) {
        SCOPED_TRACE(name);
        VehicleWorld w;
        w.ground();
        // The block covers x 7 to 57 and z -60 to 10, which bars the straight line from the start
        // to the last target. The route goes 60 m ahead to (0, 20) and then 40 m to the right.
        w.box("Block", {32.0f, 2.0f, -25.0f}, {50.0f, 4.0f, 70.0f});
        GameObject& car = w.car(name, {0.0f, 0.5f, -40.0f});
        w.play(1.0f);
        const DriveResult drive =
            autopilot_drive(w, car, {{0.0f, 0.0f, 20.0f}, {40.0f, 0.0f, 20.0f}}, 4.0f, 30.0f);
        EXPECT_GT(drive.seconds, 0.0f);
        EXPECT_LT(drive.seconds, 20.0f);
        EXPECT_GT(car.up().y, 0.95f);
    }
}

TEST(Autopilot, ACarNosedIntoAWallBacksOutToReachATargetBehindIt) {
    VehicleWorld w;
    w.ground();
    // The wall's near face is at z = 3.5 - 0.5 = 3, just ahead of a car that starts at z = 0
    // facing it. With the target behind and to the right, the way out is backward.
    w.box("Wall", {0.0f, 1.5f, 3.5f}, {20.0f, 3.0f, 1.0f});
    GameObject& car = w.car("Car Sedan", {0.0f, 0.5f, 0.0f});
    w.play(1.0f);
    const DriveResult drive = autopilot_drive(w, car, {{12.0f, 0.0f, -15.0f}}, 3.0f, 40.0f);
    EXPECT_GT(drive.seconds, 0.0f);
    EXPECT_LT(drive.slowest_speed, -1.0f) << "it should have reversed";
}

}  // namespace
}  // namespace hw::testing

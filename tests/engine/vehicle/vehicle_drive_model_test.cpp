// The driving rules without physics: what the throttle asks of the wheels, the engine's fade near
// top speed, and the steering angle that shrinks with speed.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/drive_model.h"

namespace hw::vehicle {
namespace {

// Calls the three driving rules with plain numbers, so no world or car is needed. drive_demand
// turns throttle, speed and handbrake into a pull, a brake and a hold, pull_share gives the part
// of the engine's pull left at a speed, and steer_angle_for gives the wheel angle. Speed is
// signed, negative when rolling backward, and its sign against that of the throttle decides
// between pulling and braking.
TEST(DriveModel, ThrottleDrivesBrakesAgainstTheMotionAndHoldsASlowCar) {
    struct Case {
        const char* label;
        float throttle;
        float speed;
        bool handbrake;
        DriveDemand expected;
    };
    // The expected triple is drive, brake, hold. A back pedal of -0.7 brakes at 10 but reverses at
    // 0.2, which is slow enough to count as standing. At 0.8 the car still counts as rolling, so
    // it brakes, and is also slow enough to be held. A throttle of 0.02 counts as none, and the
    // handbrake shows up in `hold` only, not as a brake amount.
    const Case cases[] = {
        {"forward from rest", 1.0f, 0.0f, false, {1.0f, 0.0f, false}},
        {"back pedal while rolling forward brakes", -0.7f, 10.0f, false, {0.0f, 0.7f, false}},
        {"back pedal from rest reverses", -0.7f, 0.2f, false, {-0.7f, 0.0f, false}},
        {"forward while rolling back brakes", 0.5f, -3.0f, false, {0.0f, 0.5f, false}},
        {"braking a slow car holds it", -1.0f, 0.8f, false, {0.0f, 1.0f, true}},
        {"no throttle at speed coasts", 0.0f, 12.0f, false, {0.0f, 0.0f, false}},
        {"no throttle when slow holds", 0.02f, -0.6f, false, {0.0f, 0.0f, true}},
        {"handbrake cuts the engine", 1.0f, 5.0f, true, {0.0f, 0.0f, false}},
        {"handbrake holds a slow car under throttle", 1.0f, 0.3f, true, {0.0f, 0.0f, true}},
        {"throttle beyond the axis is limited", 3.0f, 0.0f, false, {1.0f, 0.0f, false}},
        {"a broken throttle counts as none", std::nanf(""), 0.0f, false, {0.0f, 0.0f, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const DriveDemand got = drive_demand(c.throttle, c.speed, c.handbrake);
        EXPECT_FLOAT_EQ(got.drive, c.expected.drive);
        EXPECT_FLOAT_EQ(got.brake, c.expected.brake);
        EXPECT_EQ(got.hold, c.expected.hold);
    }
}

TEST(DriveModel, EnginePullFadesOutAtTopSpeedInEitherDirection) {
    const float top = 20.0f;
    const float reverse_top = top * kReverseSpeedShare;
    EXPECT_EQ(pull_share(1.0f, 0.0f, top), 1.0f);
    // The fade covers only the last kTopSpeedFadeShare of the top speed, so the pull is still full
    // where it begins. Beyond the top the share stays at 0 and does not turn into a backward pull.
    EXPECT_EQ(pull_share(1.0f, top * (1.0f - kTopSpeedFadeShare), top), 1.0f);
    EXPECT_GT(pull_share(1.0f, top * 0.99f, top), 0.0f);
    EXPECT_EQ(pull_share(1.0f, top, top), 0.0f);
    EXPECT_EQ(pull_share(1.0f, top + 5.0f, top), 0.0f);
    EXPECT_EQ(pull_share(-1.0f, -reverse_top, top), 0.0f);
    EXPECT_EQ(pull_share(-1.0f, -reverse_top * 0.5f, top), 1.0f);
    // Reverse pull while still rolling forward moves away from the reverse limit, so nothing is
    // taken off.
    EXPECT_EQ(pull_share(-1.0f, 0.3f, top), 1.0f);
    EXPECT_EQ(pull_share(0.0f, 0.0f, top), 0.0f);
}

TEST(DriveModel, SteeringAngleShrinksWithSpeedAndKeepsItsSign) {
    const float max_angle = 30.0f;
    const float top = 25.0f;
    EXPECT_FLOAT_EQ(steer_angle_for(1.0f, 0.0f, max_angle, top), max_angle);
    EXPECT_FLOAT_EQ(steer_angle_for(-0.5f, 0.0f, max_angle, top), -0.5f * max_angle);
    // Half the top speed must give an angle strictly between the full one and the floor,
    // kFastSteerShare of it. At twice the top speed the angle rests on that floor, so some
    // steering remains.
    const float half_way = steer_angle_for(1.0f, top * 0.5f, max_angle, top);
    EXPECT_LT(half_way, max_angle);
    EXPECT_GT(half_way, kFastSteerShare * max_angle);
    EXPECT_FLOAT_EQ(steer_angle_for(1.0f, top * 2.0f, max_angle, top), kFastSteerShare * max_angle);
    EXPECT_FLOAT_EQ(steer_angle_for(1.0f, -top, max_angle, top), kFastSteerShare * max_angle)
        << "reversing fast narrows the steering too";
}

}  // namespace
}  // namespace hw::vehicle

// The car on Bullet: resting, pulling, steering, braking, walls, determinism and time scales.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/vehicle/drive_model.h"
#include "vehicle_test_world.h"

namespace hw::testing {
namespace {

/// Degrees of tilt of the slope cases.
constexpr float kSlope = 5.0f;

// The same tilt is applied to the ground, the spawn point and the car, so the car starts parallel
// to the surface it lands on.
struct RestCase {
    const char* label;
    Quaternion tilt;
};

const RestCase kRestCases[] = {
    {"flat", Quaternion::kIdentity},
    {"nose uphill", Quaternion::angle_axis(-kSlope, Vector3::kRight)},
    {"across the slope", Quaternion::angle_axis(kSlope, Vector3::kForward)},
};

// Each car on each slope gets a new world, with no controls held. The first 2 s let the suspension
// settle; the drift is then measured over the next 10 s, where even a slow creep adds up to more
// than 3 cm.
TEST(VehicleRest, EveryCarSettlesOnItsWheelsAndStaysPutForTenSeconds) {
    for (const std::string& name : kCarTemplates) {
        for (const RestCase& rest : kRestCases) {
            SCOPED_TRACE(name + ", " + rest.label);
            VehicleWorld w;
            w.ground(rest.tilt);
            // Turning the offset with the slope puts the car half a metre off the surface along
            // its normal, not straight up.
            GameObject& car = w.car(name, rest.tilt * Vector3{0.0f, 0.5f, 0.0f}, rest.tilt);
            VehicleController& controller = controller_of(car);
            w.play(2.0f);
            const Vector3 settled = car.position();
            const Quaternion settled_turn = car.rotation();
            w.play(10.0f);
            EXPECT_LT(distance(car.position(), settled), 0.03f);
            EXPECT_LT(angle(settled_turn, car.rotation()), 0.5f);
            EXPECT_EQ(controller.grounded_wheels(), 4);
            EXPECT_LT(abs_value(controller.forward_speed()), 0.01f);
            EXPECT_TRUE(w.t.log->texts(LogLevel::kWarning).empty());
        }
    }
}

// Compares the resting height with that of the same car on bare ground. The trigger slab reaches
// up to y = 0.3 and the box on the car layer up to 0.2. Were the wheel rays to stop at either one,
// the car would ride far more than the allowed 5 mm higher.
TEST(VehicleRest, WheelRaysPassThroughTriggersAndOtherCars) {
    VehicleWorld reference;
    reference.ground();
    GameObject& alone = reference.car("Car Sedan", {0.0f, 0.5f, 0.0f});
    reference.play(3.0f);

    VehicleWorld w;
    w.ground();
    w.box("Trigger slab", {0.0f, 0.2f, 0.0f}, {10.0f, 0.2f, 10.0f})
        .get_component<BoxCollider>()
        ->set_trigger(true);
    w.box("Car roof", {0.0f, 0.15f, 0.0f}, {10.0f, 0.1f, 10.0f}).set_layer(VehicleController::kCarLayer);
    GameObject& car = w.car("Car Sedan", {0.0f, 0.5f, 0.0f});
    w.play(3.0f);
    EXPECT_NEAR(car.position().y, alone.position().y, 0.005f);
}

TEST(VehicleDrive, FullThrottleReachesNearTopSpeedAndNotBeyond) {
    for (const std::string& name : kCarTemplates) {
        SCOPED_TRACE(name);
        VehicleWorld w;
        w.ground();
        // Starting far back leaves a long straight for 15 s at full throttle.
        GameObject& car = w.car(name, {0.0f, 0.5f, -450.0f});
        VehicleController& controller = controller_of(car);
        w.play(1.0f);
        w.hold(1.0f);
        float fastest = 0.0f;
        float reached_at = -1.0f;
        for (int i = 0; i < 15 * 50; ++i) {
            w.play(0.02f);
            fastest = std::fmax(fastest, controller.forward_speed());
            // The negative start value marks "not reached yet", so only the first crossing of 90
            // percent is stored. A car that never gets there keeps -1 and fails the check below.
            if (reached_at < 0.0f && controller.forward_speed() > 0.9f * controller.max_speed)
                reached_at = static_cast<float>(i) * 0.02f;
        }
        EXPECT_GT(reached_at, 0.0f) << "fastest " << fastest;
        EXPECT_LT(reached_at, 15.0f);
        // `fastest` is sampled after each frame, so a brief overshoot fails as well as a lasting
        // one.
        EXPECT_LE(fastest, controller.max_speed);
        EXPECT_LT(abs_value(car.position().x), 0.5f) << "it should run straight";
        EXPECT_GT(car.up().y, 0.99f);
    }
}

TEST(VehicleDrive, PositiveSteeringTurnsTowardPlusXWhenFacingPlusZ) {
    const float kSteers[] = {1.0f, -1.0f};
    for (float steer : kSteers) {
        SCOPED_TRACE(steer);
        VehicleWorld w;
        w.ground();
        GameObject& car = w.car("Car Sedan", {0.0f, 0.5f, 0.0f});
        w.play(1.0f);
        w.hold(0.6f, steer);
        w.play(3.0f);
        // Multiplying by `steer` mirrors the left turn onto the right one, so the same limits
        // serve both directions.
        EXPECT_GT(car.position().x * steer, 1.0f);
        EXPECT_GT(yaw_of(car) * steer, 20.0f);
        EXPECT_GT(car.up().y, 0.97f) << "it should stay on its wheels in the turn";
    }
}

TEST(VehicleDrive, BrakeStopsTheCarThenReverseTakesOverUpToItsLimit) {
    for (const std::string& name : kCarTemplates) {
        SCOPED_TRACE(name);
        VehicleWorld w;
        w.ground();
        GameObject& car = w.car(name, {0.0f, 0.5f, -150.0f});
        VehicleController& controller = controller_of(car);
        w.play(1.0f);
        w.hold(1.0f);
        // The time limit ends the loop for a car that never gets to 15 m/s. The real speed is read
        // afterwards, so the estimate below fits whatever was reached.
        while (controller.forward_speed() < 15.0f && w.t.world.time() < 20.0)
            w.play(0.02f);
        const float from = controller.forward_speed();
        const float mass = car.get_component<Rigidbody>()->mass();
        // Stopping time under constant braking: speed divided by force over mass. At 15 m/s with a
        // deceleration of 7.5 it would be 2 s, and the checks would accept 1 to 3 s.
        const float expected = from / (controller.brake_force / mass);
        w.hold(-1.0f);
        float stopped_after = 0.0f;
        // Stops at kDirectionSpeed because from there on the same pedal means reverse, not brake.
        // The cap of three times the estimate lies above the accepted 1.5, so a car that does not
        // stop ends the loop and then fails.
        while (controller.forward_speed() > vehicle::kDirectionSpeed && stopped_after < 3.0f * expected) {
            w.play(0.02f);
            stopped_after += 0.02f;
        }
        EXPECT_GT(stopped_after, 0.5f * expected);
        EXPECT_LT(stopped_after, 1.5f * expected);
        // The full back pedal is still held, so the car now pulls backward and should come close
        // to its reverse limit without passing it.
        w.play(6.0f);
        const float reverse_limit = controller.max_speed * vehicle::kReverseSpeedShare;
        EXPECT_LT(controller.forward_speed(), -0.8f * reverse_limit);
        EXPECT_GE(controller.forward_speed(), -reverse_limit);
    }
}

TEST(VehicleDrive, HandbrakeStopsTheCarAndHoldsIt) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Hatch", {0.0f, 0.5f, 0.0f});
    VehicleController& controller = controller_of(car);
    w.play(1.0f);
    w.hold(1.0f);
    w.play(3.0f);
    // Makes sure the car is really moving, as a car at rest would pass the stopping checks without
    // braking.
    ASSERT_GT(controller.forward_speed(), 8.0f);
    w.hold(0.0f, 0.0f, true);
    w.play(6.0f);
    EXPECT_TRUE(controller.controls().handbrake);
    EXPECT_LT(abs_value(controller.forward_speed()), 0.05f) << "coasting alone would still roll";
    const Vector3 stopped = car.position();
    // Throttle and handbrake together: the handbrake has to win.
    w.hold(0.8f, 0.0f, true);
    w.play(3.0f);
    EXPECT_LT(distance(car.position(), stopped), 0.05f) << "a held handbrake keeps the car from pulling away";
}

TEST(VehicleDrive, HittingAWallAtSpeedLeavesTheCarUprightAndCalm) {
    for (const std::string& name : kCarTemplates) {
        SCOPED_TRACE(name);
        VehicleWorld w;
        w.ground();
        // The wall's near face is at z = 39.5. Full throttle is held for 8 s, so the car also
        // keeps pushing after the impact, when it might climb the wall or be thrown up. `highest`
        // records that for every frame.
        w.box("Wall", {0.0f, 2.0f, 40.0f}, {30.0f, 4.0f, 1.0f});
        GameObject& car = w.car(name, {0.0f, 0.5f, 0.0f});
        VehicleController& controller = controller_of(car);
        w.play(1.0f);
        w.hold(1.0f);
        float highest = 0.0f;
        for (int i = 0; i < 8 * 50; ++i) {
            w.play(0.02f);
            highest = std::fmax(highest, car.position().y);
        }
        // Letting go and waiting 3 s separates the impact from its outcome: by then the car must
        // be at rest on all four wheels.
        w.hold(0.0f);
        w.play(3.0f);
        EXPECT_LT(car.position().z, 40.0f);
        EXPECT_LT(highest, 2.0f);
        EXPECT_GT(car.up().y, 0.95f);
        EXPECT_LT(car.get_component<Rigidbody>()->velocity().magnitude(), 0.05f);
        EXPECT_EQ(controller.grounded_wheels(), 4);
    }
}

TEST(VehicleDrive, RefusedSettingsAreReplacedWithOneWarningEach) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Sedan", {0.0f, 0.5f, 0.0f});
    VehicleController& controller = controller_of(car);
    // Both fields are spoiled before the first frame is played, so the script meets them when it
    // starts running.
    controller.suspension_length = -1.0f;
    controller.spring = std::nanf("");
    w.play(4.0f);
    // Four seconds of play and still one warning per bad field: the usable value is written back
    // into the setting, as the next check shows for the suspension, so there is nothing left to
    // report on later steps.
    EXPECT_EQ(w.t.log->texts(LogLevel::kWarning).size(), 2u);
    EXPECT_GT(controller.suspension_length, 0.0f);
    EXPECT_EQ(controller.grounded_wheels(), 4);
    EXPECT_GT(car.position().y, 0.3f);
}

/// Writes where the car is at the start of every fixed step.
class StepRecorder final : public Script {
public:
    // Both fields must be set before the first fixed step, since fixed_update uses them without
    // checking.
    ObjectRef car;
    // Not owned; the vector belongs to the caller and has to exist for as long as steps are run.
    std::vector<Vector3>* path = nullptr;

    void fixed_update() { path->push_back(car->position()); }
};

/// The car's position at every fixed step of a drive whose controls change with the step count,
/// played at time scale `scale` for `steps` fixed steps.
std::vector<Vector3> drive_path(float scale, int steps) {
    VehicleWorld w;
    w.ground();
    w.box("Wall", {10.0f, 2.0f, 60.0f}, {10.0f, 4.0f, 1.0f});
    GameObject& car = w.car("Car Racer", {0.0f, 0.5f, 0.0f});
    std::vector<Vector3> path;
    auto& recorder = w.t.world.create_object("Recorder").add_script<StepRecorder>();
    recorder.car = car.ref();
    recorder.path = &path;
    w.t.world.set_time_scale(scale);
    // Counts recorded steps and not frames, because at a slow time scale many frames pass without
    // a step. At scale 0.02 a 0.02 s frame adds 0.0004 s of game time, so with 50 steps to the
    // second it takes 50 frames to make one step.
    while (static_cast<int>(path.size()) < steps) {
        // One phase lasts 25 steps, half a game second. Deriving the controls from the step count
        // and not from elapsed frames gives each step the same input at any scale. Every fourth
        // phase (3, 7, 11 and so on) backs up at half throttle, and phase 9, steps 225 to 249,
        // adds the handbrake.
        const auto phase = static_cast<int>(path.size()) / 25;
        w.hold(phase % 4 == 3 ? -0.5f : 1.0f, std::sin(static_cast<float>(phase)) * 0.7f, phase == 9);
        w.t.frames(1, 0.02f);
    }
    // Drops any steps the last frame recorded beyond the count asked for, so paths from different
    // runs have equal length.
    path.resize(static_cast<std::size_t>(steps));
    return path;
}

TEST(VehicleDrive, TheSameControlsGiveTheSamePathToTheBit) {
    const std::vector<Vector3> first = drive_path(1.0f, 600);
    const std::vector<Vector3> second = drive_path(1.0f, 600);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "step " << i;
    // Two cars that never moved would also agree, so the path has to lead somewhere.
    EXPECT_GT(distance(first.front(), first.back()), 5.0f);
}

TEST(VehicleDrive, SlowMotionDrivesTheSamePathPerGameSecond) {
    const std::vector<Vector3> normal = drive_path(1.0f, 400);
    // These scales spread one fixed step over about 10, 20 and 50 frames.
    for (float scale : {0.1f, 0.05f, 0.02f}) {
        SCOPED_TRACE(scale);
        const std::vector<Vector3> slow = drive_path(scale, 400);
        ASSERT_EQ(slow.size(), normal.size());
        // Index 49 is the 50th step, the end of the first game second; going on by 50 compares the
        // paths once per second, eight times in 400 steps. Here 5 cm of difference is allowed,
        // where two runs at the same scale must match exactly.
        for (std::size_t i = 49; i < slow.size(); i += 50)
            EXPECT_LT(distance(slow[i], normal[i]), 0.05f) << "game second " << (i + 1) / 50;
    }
}

}  // namespace
}  // namespace hw::testing

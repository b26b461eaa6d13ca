// The bundled "park-levels" scene played as a player would: the chosen level alone is shown with
// the selected car at its start, every course can be driven to its bay, the finish pays and opens
// the next level, the clock and the pond end a run, and the in-level panels lead on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "engine/vehicle/autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "levels/checpoint.h"
#include "levels/checpointstart.h"
#include "levels/finishingparking.h"
#include "levels/timergame.h"
#include "platform/render/renderer.h"
#include "progress/progress_keys.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

constexpr int kLevels = 10;
constexpr int kCars = 4;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kParkedTimeScale = 0.1f;
constexpr float kTimeUpTimeScale = 0.05f;

std::string level_path(int n) {
    return "Level " + std::to_string(n);
}
std::string finish_path(int n) {
    return level_path(n) + "/Bay/Finish";
}
std::string clock_path(int n) {
    return "Canvas/Asli/Clock " + std::to_string(n);
}

/// The object at `path` (a root's name, then children's names), switched on or not.
GameObject* find_any(const World& world, std::string_view path) {
    const std::string_view root = path.substr(0, path.find('/'));
    for (GameObject* candidate : world.scene_roots()) {
        if (candidate->name() != root) continue;
        if (root.size() == path.size()) return candidate;
        if (GameObject* found = candidate->find_child(path.substr(root.size() + 1))) return found;
    }
    return nullptr;
}

/// Horizontal distance between two points.
float flat_distance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// The game started in "park-levels" with level `n` chosen and car `car` selected.
struct ParkingRun {
    testing::BundledGame game;

    ParkingRun(int n, int car = 0) : ParkingRun(std::to_string(n), car) {}
    ParkingRun(const std::string& stored_choice, int car) {
        game.world->prefs().set_string(progress::kParkingChoiceKey, stored_choice);
        progress::select_car(game.world->prefs(), car);
        EXPECT_TRUE(game.load("park-levels"));
    }

    World& world() { return *game.world; }
    /// The player's car: the active object tagged "Player".
    GameObject* car() { return world().find_with_tag("Player"); }
    template <class T>
    T* script_at(const std::string& path) {
        GameObject* object = find_any(world(), path);
        return object ? object->get_component<T>() : nullptr;
    }
    std::string stored(std::string_view key) { return world().prefs().get_string(key); }

    /// The nearest active object of the course still to be reached: a start, a checkpoint or a
    /// parking finish, as a player following the markers would see them.
    GameObject* next_marker(Vector3 from) {
        GameObject* best = nullptr;
        float best_distance = std::numeric_limits<float>::max();
        std::function<void(GameObject&)> visit = [&](GameObject& object) {
            if (!object.active_in_hierarchy()) return;
            const bool marker = object.get_component<checpointstart>() || object.get_component<checpoint>() ||
                                object.get_component<finishingparking>();
            const float distance = flat_distance(object.position(), from);
            if (marker && !object.removal_pending() && distance < best_distance) {
                best = &object;
                best_distance = distance;
            }
            for (GameObject* child : object.children())
                visit(*child);
        };
        for (GameObject* root : world().scene_roots())
            visit(*root);
        return best;
    }

    /// Drives the car with the autopilot toward `target()` (re-chosen every frame) until `done()`
    /// holds or `seconds` of real time have passed; returns done().
    bool drive(const std::function<GameObject*(Vector3)>& target, const std::function<bool()>& done,
               float seconds) {
        AutopilotState state;
        for (float t = 0.0f; t < seconds && !done(); t += kFrame) {
            GameObject* driven = car();
            auto* vehicle = driven ? driven->get_component<VehicleController>() : nullptr;
            GameObject* goal = driven ? target(driven->position()) : nullptr;
            if (vehicle && goal) {
                const CarPose pose{driven->position(), driven->rotation(), vehicle->forward_speed()};
                apply_controls(game.input(), autopilot_controls(pose, goal->position(),
                                                                kFrame * world().time_scale(), state));
            } else {
                release_controls(game.input());
            }
            world().step(kFrame);
        }
        release_controls(game.input());
        return done();
    }
    /// Follows the course markers until the finish panel shows.
    bool drive_course(float seconds) {
        return drive([this](Vector3 from) { return next_marker(from); },
                     [this] { return game.active("Canvas/Finish"); }, seconds);
    }
};

TEST(ParkingScenes, TheChosenLevelAloneIsShownWithTheSelectedCarAtItsStart) {
    // The stored choice and the level shown: anything but "1" .. "10" leaves the scene as built,
    // which plays level 1.
    const struct {
        std::string stored;
        int shown;
        int car;
    } cases[] = {{"1", 1, 0}, {"2", 2, 1},  {"7", 7, 2}, {"10", 10, 3},
                 {"", 1, 1},  {"11", 1, 0}, {"07", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("parking = \"" + c.stored + "\"");
        ParkingRun run(c.stored, c.car);
        run.game.play(0.5f);
        for (int n = 1; n <= kLevels; ++n)
            EXPECT_EQ(run.game.active(level_path(n)), n == c.shown) << level_path(n);
        ASSERT_EQ(run.world().find_all_with_tag("Player").size(), 1u) << "one car, from the shown level only";
        GameObject* spawn = run.world().find(level_path(c.shown) + "/Spawn");
        ASSERT_NE(spawn, nullptr);
        EXPECT_LT(flat_distance(run.car()->position(), spawn->position()), 1.0f);
        auto* vehicle = run.car()->get_component<VehicleController>();
        ASSERT_NE(vehicle, nullptr);
        EXPECT_TRUE(vehicle->grounded()) << "the car stands on the ground";
        GameObject* body = run.car()->find_child("Body");
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->get_component<Renderer>(), nullptr);
        ASSERT_NE(body->get_component<Renderer>()->shared_material(), nullptr);
        const std::string paints[kCars] = {"Paint Hatch", "Paint Sedan", "Paint Pickup", "Paint Racer"};
        EXPECT_EQ(body->get_component<Renderer>()->shared_material()->name(), paints[c.car])
            << "the selected car";
    }
}

TEST(ParkingScenes, EveryCourseLeadsToItsBayWhereTheFinishPaysAndOpensTheNextLevel) {
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(level_path(n));
        ParkingRun run(n, n % kCars);
        const auto* finish = run.script_at<finishingparking>(finish_path(n));
        ASSERT_NE(finish, nullptr);
        const int payout = finish->scoreValue;
        EXPECT_GT(payout, 0);
        const std::string opened = finish->NexLevelName;
        EXPECT_EQ(opened, progress::parking_key(std::min(n + 1, kLevels)))
            << "the key the parking menu reads";
        EXPECT_NE(run.stored(opened), "On");

        ASSERT_TRUE(run.drive_course(150.0f)) << "the finish panel never showed";
        EXPECT_EQ(progress::coins(run.world().prefs()), payout);
        EXPECT_EQ(run.stored(opened), "On");
        EXPECT_FLOAT_EQ(run.world().time_scale(), kParkedTimeScale);
        EXPECT_FALSE(run.game.active("Canvas/Asli"));
        EXPECT_FALSE(run.game.active("Canvas/Gameover")) << "parked within the time limit";
        EXPECT_FALSE(run.game.active("Canvas/Dead"));
        EXPECT_FALSE(find_any(run.world(), clock_path(n))->active_self()) << "the clock stops at the finish";
        run.game.play(1.0f);
        EXPECT_EQ(progress::coins(run.world().prefs()), payout) << "a finish pays once";
    }
}

TEST(ParkingScenes, TheFinishPanelRestartsTheSameLevelAndThePausePanelLeavesToTheGarage) {
    ParkingRun run(4, 1);
    ASSERT_TRUE(run.drive_course(150.0f));
    const int paid = progress::coins(run.world().prefs());

    ASSERT_TRUE(run.game.click("Canvas/Finish/Restart"));
    run.game.play(0.1f);
    EXPECT_EQ(run.world().scene_name(), "park-levels");
    EXPECT_TRUE(run.game.active(level_path(4))) << "the choice survives a restart";
    EXPECT_FALSE(run.game.active("Canvas/Finish"));
    EXPECT_FLOAT_EQ(run.world().time_scale(), 1.0f);
    EXPECT_EQ(progress::coins(run.world().prefs()), paid) << "a restart keeps the payout";
    EXPECT_EQ(run.stored(progress::parking_key(5)), "On");

    // Until the countdown has gone, it keeps the playing screen on every frame.
    ASSERT_TRUE(run.game.play_until([&] { return !run.game.active("Canvas/Countdown"); }, 5.0f));
    ASSERT_TRUE(run.game.active("Canvas/Asli/Pause")) << "the countdown leaves the playing screen on";
    ASSERT_TRUE(run.game.click("Pause"));
    EXPECT_FLOAT_EQ(run.world().time_scale(), 0.0f);
    EXPECT_TRUE(run.game.active("Canvas/Menu"));
    EXPECT_FALSE(run.game.active("Canvas/Asli"));
    ASSERT_TRUE(run.game.click("Resume"));
    EXPECT_FLOAT_EQ(run.world().time_scale(), 1.0f);
    EXPECT_TRUE(run.game.active("Canvas/Asli"));
    ASSERT_TRUE(run.game.click("Pause"));
    ASSERT_TRUE(run.game.click("Canvas/Menu/Garage"));
    run.game.play(0.1f);
    EXPECT_EQ(run.world().scene_name(), "garage");
    EXPECT_FLOAT_EQ(run.world().time_scale(), 1.0f);
}

TEST(ParkingScenes, StandingStillUntilTheClockRunsOutEndsTheLevelWithoutPay) {
    ParkingRun run(1);
    const auto* clock = run.script_at<timergame>(clock_path(1));
    ASSERT_NE(clock, nullptr);
    const float limit = clock->timeLeft;
    // The start under the car switches the clock on; it counts from the countdown's "go", when the
    // playing screen that holds it shows.
    ASSERT_TRUE(run.game.play_until([&] { return run.game.active(clock_path(1)); }, 5.0f));
    run.game.play(limit - 0.2f);
    EXPECT_FALSE(run.game.active("Canvas/Gameover"));
    ASSERT_TRUE(run.game.play_until([&] { return run.game.active("Canvas/Gameover"); }, 0.5f));
    EXPECT_TRUE(run.game.active("Canvas/Gameover/Time up"));
    EXPECT_FALSE(run.game.active(level_path(1)));
    EXPECT_FALSE(run.game.active("Canvas/Asli"));
    EXPECT_FLOAT_EQ(run.world().time_scale(), kTimeUpTimeScale);
    EXPECT_EQ(progress::coins(run.world().prefs()), 0);
    EXPECT_FALSE(progress::is_parking_open(run.world().prefs(), 2));
    ASSERT_TRUE(run.game.click("Canvas/Gameover/Garage"));
    run.game.play(0.1f);
    EXPECT_EQ(run.world().scene_name(), "garage");
}

TEST(ParkingScenes, DrivingIntoThePondShowsTheDeathPanel) {
    ParkingRun run(7);
    GameObject* pond = run.world().find(level_path(7) + "/Pond");
    ASSERT_NE(pond, nullptr);
    ASSERT_TRUE(
        run.drive([pond](Vector3) { return pond; }, [&] { return run.game.active("Canvas/Dead"); }, 60.0f));
    EXPECT_FALSE(run.game.active("Canvas/Asli"));
    EXPECT_TRUE(run.game.active(level_path(7) + "/Pond/Splash"));
    EXPECT_TRUE(run.game.active(level_path(7) + "/Pond/Pond camera"));
    EXPECT_FALSE(run.game.active("Canvas/Finish"));
    ASSERT_TRUE(run.game.click("Canvas/Dead/Restart"));
    run.game.play(0.1f);
    EXPECT_TRUE(run.game.active(level_path(7)));
    EXPECT_FALSE(run.game.active("Canvas/Dead"));
}

}  // namespace
}  // namespace hw

// Cars against plain bodies in the same run: a physics step with 16 cars driving in circles (four
// wheel rays, suspension and tyre forces each) and the same step with 16 bare bodies of the same
// shape and mass gliding through the air without gravity, so the ratio is what the wheels cost.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_ratio.h"

#include "engine/input/install_input.h"
#include "engine/physics/install_physics.h"
#include "engine/vehicle/install_vehicles.h"
#include "engine/vehicle/vehicle_controller.h"
#include "platform/physics/all.h"
#include "platform/world.h"

namespace {

constexpr int kCars = 16;
constexpr float kDt = 0.02f;

/// A world with a 1000 m ground slab and 16 car-sized bodies in a row, with or without wheels.
std::unique_ptr<hw::World> make_world(bool wheels) {
    auto world = std::make_unique<hw::World>();
    hw::install_input(*world);
    hw::install_physics(*world);
    hw::install_vehicles(*world);
    hw::GameObject& ground = world->create_object("Ground");
    ground.set_position({0.0f, -0.5f, 0.0f});
    ground.add_component<hw::BoxCollider>().set_size({1000.0f, 1.0f, 1000.0f});
    for (int i = 0; i < kCars; ++i) {
        hw::GameObject& car = world->create_object("Car");
        car.set_layer(hw::VehicleController::kCarLayer);
        car.set_position({static_cast<float>(i) * 12.0f - 90.0f, wheels ? 0.6f : 5.0f, 0.0f});
        auto scope = world->build_scope();
        car.add_component<hw::Rigidbody>().set_mass(1300.0f);
        auto& shell = car.add_component<hw::BoxCollider>();
        shell.set_size({1.9f, 1.3f, 4.6f});
        shell.set_center({0.0f, 0.4f, 0.0f});
        if (!wheels) {
            car.get_component<hw::Rigidbody>()->set_use_gravity(false);
            car.get_component<hw::Rigidbody>()->set_velocity({0.0f, 0.0f, 5.0f});
            continue;
        }
        auto& controller = car.add_script<hw::VehicleController>();
        controller.player_controlled = false;
        controller.set_controls({0.6f, 0.5f, false});
    }
    for (int i = 0; i < 50; ++i)
        world->step(kDt);
    return world;
}

// The ratio is a step with the cars over the same step with the bare bodies.
void BM_CarsDrivingOnTheirWheels(benchmark::State& state) {
    auto cars = make_world(true);
    auto bodies = make_world(false);
    hw::bench::run_against_baseline(
        state, [&] { cars->step(kDt); }, [&] { bodies->step(kDt); });
    state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_CarsDrivingOnTheirWheels)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

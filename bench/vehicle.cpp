// Cars in the same run against two baselines: a physics step with 16 cars driving in circles (four
// wheel rays, suspension and tyre forces each) against the same step with 16 bare bodies of the
// same shape and mass gliding through the air without gravity (the ratio is what the wheels cost),
// and against bare Bullet stepping 16 of its own ray-cast vehicles (btRaycastVehicle) with the
// same wheels, springs, grip, engine pull and steering on the same ground.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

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

/// The same 16 cars as Bullet's own ray-cast vehicles in a bare Bullet world with the physics
/// world's settings: a 1000 m static ground slab, each car a 1300 kg body whose box shell sits 0.4 m
/// above its centre of mass, four wheels at the car's mounts with its spring, damper, travel, radius
/// and grip (Bullet scales spring and damper by the body's mass, so they are given per kilogram),
/// engine pull on the front wheels and the front wheels turned as the cars' controls ask.
struct BareVehicles {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape ground_shape{btVector3(500.0f, 0.5f, 500.0f)};
    btBoxShape shell_shape{btVector3(0.95f, 0.65f, 2.3f)};
    btCompoundShape car_shape;
    btRigidBody ground{0.0f, nullptr, &ground_shape};  ///< a body: Bullet's wheels stand only on bodies
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::vector<btTransform> placements;

    BareVehicles() {
        const hw::VehicleController car;
        constexpr float kMass = 1300.0f;
        constexpr float kThrottle = 0.6f;
        constexpr float kSteer = 0.5f;
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(&ground);
        car_shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)),
                                &shell_shape);

        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = car.spring / kMass;
        tuning.m_suspensionCompression = car.damper / kMass;
        tuning.m_suspensionDamping = car.damper / kMass;
        tuning.m_maxSuspensionTravelCm = car.suspension_length * 100.0f;
        tuning.m_frictionSlip = car.grip;
        tuning.m_maxSuspensionForce = 1e6f;
        const float steer = -kSteer * car.max_steer_angle * std::numbers::pi_v<float> / 180.0f;
        const float pull = kThrottle * car.motor_force / 2.0f;
        for (int i = 0; i < kCars; ++i) {
            btVector3 inertia;
            car_shape.calculateLocalInertia(kMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &car_shape, inertia);
            info.m_startWorldTransform.setOrigin(
                btVector3(static_cast<float>(i) * 12.0f - 90.0f, 0.6f, 0.0f));
            info.m_angularDamping = 1.0f - std::exp(-0.05f);
            auto body = std::make_unique<btRigidBody>(info);
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                const bool front = w < 2;
                const btVector3 mount((w % 2 == 0 ? -0.5f : 0.5f) * car.track_width, 0.0f,
                                      (front ? 0.5f : -0.5f) * car.wheel_base);
                vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), car.suspension_length,
                                  car.wheel_radius, tuning, front);
                if (front) {
                    vehicle->setSteeringValue(steer, w);
                    vehicle->applyEngineForce(pull, w);
                }
            }
            world.addAction(vehicle.get());
            bodies.push_back(std::move(body));
            vehicles.push_back(std::move(vehicle));
        }
        placements.resize(bodies.size());
        for (int i = 0; i < 50; ++i)
            step();
    }
    BareVehicles(const BareVehicles&) = delete;
    BareVehicles& operator=(const BareVehicles&) = delete;
    ~BareVehicles() {
        for (auto& vehicle : vehicles)
            world.removeAction(vehicle.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        world.removeRigidBody(&ground);
    }

    /// One fixed step as the physics world takes it, then every car's placement copied out.
    void step() {
        world.stepSimulation(kDt, 0, kDt);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            placements[i] = bodies[i]->getWorldTransform();
    }
    /// Wheels of every car on the ground now.
    int grounded_wheels() const {
        int count = 0;
        for (const auto& vehicle : vehicles)
            for (int w = 0; w < vehicle->getNumWheels(); ++w)
                count += vehicle->getWheelInfo(w).m_raycastInfo.m_isInContact ? 1 : 0;
        return count;
    }
};

/// Wheels of every car of `world` on the ground at its latest fixed step.
int grounded_wheels(hw::World& world) {
    int count = 0;
    for (hw::GameObject* root : world.scene_roots())
        if (auto* car = root->get_component<hw::VehicleController>()) count += car->grounded_wheels();
    return count;
}

// The ratio is a frame of the world with its cars over bare Bullet's step of its own ray-cast
// vehicles doing the same wheels.
void BM_CarsAgainstBulletRaycastVehicle(benchmark::State& state) {
    auto cars = make_world(true);
    BareVehicles bare;
    hw::bench::run_against_baseline(
        state, [&] { cars->step(kDt); }, [&] { bare.step(); });
    state.counters["wheels_down"] = grounded_wheels(*cars);
    state.counters["bare_wheels_down"] = bare.grounded_wheels();
    state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_CarsAgainstBulletRaycastVehicle)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

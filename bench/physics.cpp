// The physics world against bare Bullet doing the same work in the same run: a step with 500
// falling bodies and 50 triggers (placements written back, trigger overlaps found), 1,000 ray
// casts into a settled pile, and the step again with 10,000 extra objects that have no physics.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/install_physics.h"
#include "platform/physics/all.h"
#include "platform/world.h"

namespace {

constexpr int kBodies = 500;
constexpr int kTriggers = 50;
constexpr int kSteps = 100;  ///< steps timed per iteration, from a freshly built scene
constexpr int kRays = 1000;
constexpr float kRayLength = 21.0f;  ///< from y = 20 down to the ground's underside
constexpr float kDt = 0.02f;

/// One falling body of the scene: a box of side 0.8 or a sphere of radius 0.4.
struct BodyPlan {
    hw::Vector3 position;
    bool box;
};

/// 500 bodies in a 10 x 10 x 5 grid above the ground, boxes and spheres alternating.
std::vector<BodyPlan> body_layout() {
    std::vector<BodyPlan> bodies;
    for (int i = 0; i < kBodies; ++i) {
        const int x = i % 10, z = (i / 10) % 10, y = i / 100;
        bodies.push_back({{(x - 4.5f) * 1.5f + 0.1f * y, 1.0f + 1.5f * y, (z - 4.5f) * 1.5f}, i % 2 == 0});
    }
    return bodies;
}

/// 50 trigger pads of 3 x 2 x 3 on the ground, a 10 x 5 grid over the pile's area.
std::vector<hw::Vector3> trigger_layout() {
    std::vector<hw::Vector3> pads;
    for (int i = 0; i < kTriggers; ++i)
        pads.push_back({(i % 10 - 4.5f) * 1.6f, 1.0f, (i / 10 - 2.0f) * 3.2f});
    return pads;
}

/// Down-pointing rays over the pile, spread evenly.
std::vector<hw::Vector3> ray_origins() {
    std::vector<hw::Vector3> origins;
    for (int i = 0; i < kRays; ++i)
        origins.push_back({(i % 40 - 19.5f) * 0.4f, 20.0f, (i / 40 - 12.0f) * 0.6f});
    return origins;
}

// --- bare Bullet ---------------------------------------------------------------------------

/// The same scene built directly with Bullet, with the same world settings.
struct BareScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape ground_shape{btVector3(30, 0.5f, 30)};
    btBoxShape box_shape{btVector3(0.4f, 0.4f, 0.4f)};
    btSphereShape sphere_shape{0.4f};
    btBoxShape pad_shape{btVector3(1.5f, 1.0f, 1.5f)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> pads;
    std::vector<btTransform> placements;

    BareScene() {
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        ground.setCollisionShape(&ground_shape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&ground);
        ground.forceActivationState(ISLAND_SLEEPING);
        for (const hw::Vector3& at : trigger_layout()) {
            auto pad = std::make_unique<btCollisionObject>();
            pad->setCollisionShape(&pad_shape);
            pad->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            pad->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addCollisionObject(pad.get());
            pad->forceActivationState(ISLAND_SLEEPING);
            pads.push_back(std::move(pad));
        }
        for (const BodyPlan& plan : body_layout()) {
            btCollisionShape* shape = plan.box ? static_cast<btCollisionShape*>(&box_shape) : &sphere_shape;
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            info.m_startWorldTransform.setOrigin(
                btVector3(plan.position.x, plan.position.y, plan.position.z));
            info.m_angularDamping = 1.0f - std::exp(-0.05f);
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
        placements.resize(bodies.size());
    }
    ~BareScene() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        for (auto& pad : pads)
            world.removeCollisionObject(pad.get());
        world.removeCollisionObject(&ground);
    }

    /// One step: simulate, copy every awake body's placement out, count the trigger overlaps.
    int step() {
        world.stepSimulation(kDt, 0, kDt);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i]->isActive()) placements[i] = bodies[i]->getWorldTransform();
        int overlaps = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const bool trigger =
                !manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse();
            if (trigger && manifold->getNumContacts() > 0) ++overlaps;
        }
        return overlaps;
    }
};

void BM_BareBulletStep(benchmark::State& state) {
    int overlaps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<BareScene>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            overlaps += scene->step();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(overlaps);
    state.counters["overlaps_per_step"] =
        benchmark::Counter(overlaps, benchmark::Counter::kAvgIterations) / static_cast<double>(kSteps);
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMillisecond);

/// The nearest hit that is not a trigger, as the physics world's ray cast reports by default.
struct SolidRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
};

void BM_BareBulletRays(benchmark::State& state) {
    BareScene scene;
    for (int i = 0; i < 300; ++i)
        scene.step();
    scene.world.updateAabbs();
    const auto origins = ray_origins();
    int hits = 0;
    for (auto _ : state) {
        for (const hw::Vector3& o : origins) {
            const btVector3 from(o.x, o.y, o.z);
            const btVector3 to(o.x, o.y - kRayLength, o.z);
            SolidRayCallback callback(from, to);
            scene.world.rayTest(from, to, callback);
            hits += callback.hasHit();
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_BareBulletRays)->Unit(benchmark::kMicrosecond);

// --- the physics world -----------------------------------------------------------------------

/// Counts the bodies a pad holds, as the game's triggers react to what stays inside.
class PadCounter final : public hw::Script {
public:
    int* overlaps = nullptr;
    void on_trigger_stay(hw::Collider&) { ++*overlaps; }
    void on_trigger_enter(hw::Collider&) { ++*overlaps; }
};

/// The same scene as world objects with colliders, bodies and trigger scripts, plus `plain`
/// objects without physics.
struct WorldScene {
    hw::World world;
    hw::Physics* physics = nullptr;
    int overlaps = 0;

    explicit WorldScene(int plain) {
        for (int i = 0; i < plain; ++i)
            world.create_object("Plain");
        physics = &hw::install_physics(world);
        hw::GameObject& ground = world.create_object("Ground");
        ground.set_position({0.0f, -0.5f, 0.0f});
        ground.add_component<hw::BoxCollider>().set_size({60.0f, 1.0f, 60.0f});
        for (const hw::Vector3& at : trigger_layout()) {
            hw::GameObject& pad = world.create_object("Pad");
            pad.set_position(at);
            auto& box = pad.add_component<hw::BoxCollider>();
            box.set_size({3.0f, 2.0f, 3.0f});
            box.set_trigger(true);
            pad.add_script<PadCounter>().overlaps = &overlaps;
        }
        for (const BodyPlan& plan : body_layout()) {
            hw::GameObject& body = world.create_object("Body");
            body.set_position(plan.position);
            if (plan.box)
                body.add_component<hw::BoxCollider>().set_size({0.8f, 0.8f, 0.8f});
            else
                body.add_component<hw::SphereCollider>().set_radius(0.4f);
            body.add_component<hw::Rigidbody>();
        }
    }
    /// One physics step as the frame loop runs it.
    void step() { physics->on_fixed_step(world, kDt); }
};

void BM_WorldPhysicsStep(benchmark::State& state) {
    const int plain = static_cast<int>(state.range(0));
    long overlaps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<WorldScene>(plain);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            scene->step();
        state.PauseTiming();
        overlaps += scene->overlaps;
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["events_per_step"] =
        benchmark::Counter(static_cast<double>(overlaps), benchmark::Counter::kAvgIterations) /
        static_cast<double>(kSteps);
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_WorldPhysicsStep)->Arg(0)->Arg(10000)->ArgName("plain_objects")->Unit(benchmark::kMillisecond);

void BM_WorldRaycasts(benchmark::State& state) {
    WorldScene scene(0);
    for (int i = 0; i < 300; ++i)
        scene.step();
    const auto origins = ray_origins();
    int hits = 0;
    for (auto _ : state) {
        for (const hw::Vector3& o : origins) {
            hw::RaycastHit hit;
            hits +=
                scene.physics->raycast(o, hw::Vector3::kDown, kRayLength, hw::LayerMask::everything(), &hit);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_WorldRaycasts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The physics world against bare Bullet doing the same work in the same run: whole frames of
// World::step with 500 or 5,000 falling bodies and 50 triggers (placements written back, trigger
// overlaps found and delivered), the same with 10,000 extra objects that have no physics, and
// 1,000 ray casts into a settled pile whose hits must match Bullet's ray by ray.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "engine/physics/install_physics.h"
#include "platform/physics/all.h"
#include "platform/world.h"

namespace {

constexpr int kTriggers = 50;
constexpr int kSteps = 60;  ///< steps timed per iteration, from a freshly built scene
constexpr int kRays = 1000;
constexpr float kRayLength = 21.0f;  ///< from y = 20 down to the ground's underside
constexpr float kDt = 0.02f;

/// One falling body of the scene: a box of side 0.8 or a sphere of radius 0.4.
struct BodyPlan {
    hw::Vector3 position;
    bool box;
};

/// `count` bodies in layers of a square grid (10 x 10 for 500, 20 x 20 for 5,000) above the
/// ground, boxes and spheres alternating.
std::vector<BodyPlan> body_layout(int count) {
    const int side = count > 1000 ? 20 : 10;
    const float middle = 0.5f * static_cast<float>(side - 1);
    std::vector<BodyPlan> bodies;
    for (int i = 0; i < count; ++i) {
        const int x = i % side, z = (i / side) % side, y = i / (side * side);
        bodies.push_back({{(static_cast<float>(x) - middle) * 1.5f + 0.1f * static_cast<float>(y),
                           1.0f + 1.5f * static_cast<float>(y), (static_cast<float>(z) - middle) * 1.5f},
                          i % 2 == 0});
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

    explicit BareScene(int body_count) {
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
        for (const BodyPlan& plan : body_layout(body_count)) {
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

/// The nearest hit that is not a trigger, as the physics world's ray cast reports by default.
struct SolidRayCallback final : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->hasContactResponse();
    }
};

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

    WorldScene(int body_count, int plain) {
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
        for (const BodyPlan& plan : body_layout(body_count)) {
            hw::GameObject& body = world.create_object("Body");
            body.set_position(plan.position);
            if (plan.box)
                body.add_component<hw::BoxCollider>().set_size({0.8f, 0.8f, 0.8f});
            else
                body.add_component<hw::SphereCollider>().set_radius(0.4f);
            body.add_component<hw::Rigidbody>();
        }
    }
    /// One frame of one fixed step, through the whole frame loop.
    void step() { world.step(kDt); }
};

// Goal: ratio <= 1.1 (frames of the physics world over bare Bullet's steps, same scene).
void BM_PhysicsFrames(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int plain = static_cast<int>(state.range(1));
    std::unique_ptr<WorldScene> mine;
    std::unique_ptr<BareScene> bare;
    std::int64_t bare_overlaps = 0;
    std::int64_t events_before = 0;
    std::int64_t events = 0;
    hw::bench::run_against_baseline(
        state,
        [&] {
            if (mine) events += mine->overlaps - events_before;
            mine.reset();
            bare.reset();
            mine = std::make_unique<WorldScene>(bodies, plain);
            bare = std::make_unique<BareScene>(bodies);
            mine->world.step(0.0f);
            events_before = mine->overlaps;
        },
        [&] {
            for (int i = 0; i < kSteps; ++i)
                mine->step();
        },
        [&] {
            for (int i = 0; i < kSteps; ++i)
                bare_overlaps += bare->step();
        });
    if (mine) events += mine->overlaps - events_before;
    const double steps = static_cast<double>(state.iterations()) * kSteps;
    state.counters["events_per_step"] = static_cast<double>(events) / steps;
    state.counters["bare_overlaps_per_step"] = static_cast<double>(bare_overlaps) / steps;
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_PhysicsFrames)
    ->Args({500, 0})
    ->Args({500, 10000})
    ->ArgNames({"bodies", "plain_objects"})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsFrames)
    ->Args({5000, 0})
    ->ArgNames({"bodies", "plain_objects"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// 1,000 rays into a pile settled for 300 steps, against Bullet's closest-hit ray test on the
// bare scene settled alike. Both sides must hit as often; `rays_apart` counts rays whose hit
// differs by more than 5 cm (the two piles may settle a little differently).
void BM_Raycasts(benchmark::State& state) {
    constexpr int kBodies = 500;
    WorldScene scene(kBodies, 0);
    BareScene bare(kBodies);
    for (int i = 0; i < 300; ++i) {
        scene.step();
        bare.step();
    }
    bare.world.updateAabbs();
    const auto origins = ray_origins();
    std::vector<float> mine(origins.size()), theirs(origins.size());
    hw::bench::run_against_baseline(
        state,
        [&] {
            for (std::size_t i = 0; i < origins.size(); ++i) {
                hw::RaycastHit hit;
                mine[i] = scene.physics->raycast(origins[i], hw::Vector3::kDown, kRayLength,
                                                 hw::LayerMask::everything(), &hit)
                              ? hit.distance
                              : -1.0f;
            }
        },
        [&] {
            for (std::size_t i = 0; i < origins.size(); ++i) {
                const hw::Vector3& o = origins[i];
                const btVector3 from(o.x, o.y, o.z);
                const btVector3 to(o.x, o.y - kRayLength, o.z);
                SolidRayCallback callback(from, to);
                bare.world.rayTest(from, to, callback);
                theirs[i] = callback.hasHit() ? callback.m_closestHitFraction * kRayLength : -1.0f;
            }
        });
    int hits = 0, bare_hits = 0, far_apart = 0;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        hits += mine[i] >= 0.0f;
        bare_hits += theirs[i] >= 0.0f;
        if ((mine[i] >= 0.0f) != (theirs[i] >= 0.0f) || std::fabs(mine[i] - theirs[i]) > 0.05f) ++far_apart;
    }
    state.counters["hits"] = hits;
    state.counters["bare_hits"] = bare_hits;
    state.counters["rays_apart"] = far_apart;
    if (hits != bare_hits) state.SkipWithError("the ray casts hit a different number of times than Bullet's");
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_Raycasts)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

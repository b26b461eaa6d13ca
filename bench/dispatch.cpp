// Frame dispatch: the cost of update() per script against a raw loop of indirect calls, and
// the cost of scripts that declare no hook at all.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/world.h"

namespace {

constexpr int kScripts = 10000;

/// A script whose update does nothing the compiler can see through.
class EmptyUpdate final : public hw::Script {
public:
    void update() { benchmark::DoNotOptimize(this); }
};

/// A script without hooks.
class NoHooks final : public hw::Script {
public:
    int value = 0;
};

/// The baseline: one object per entry, called through a virtual function.
struct RawBase {
    virtual ~RawBase() = default;
    virtual void update() = 0;
};
struct RawEmpty final : RawBase {
    void update() override { benchmark::DoNotOptimize(this); }
};

// Baseline: the same script objects of a world, called through a plain array of function
// pointers with no world around them.
void BM_RawIndirectLoopOverTheSameScripts(benchmark::State& state) {
    hw::World world;
    struct Call {
        hw::Script* script;
        void (*fn)(hw::Script&);
    };
    std::vector<Call> calls;
    for (int i = 0; i < kScripts; ++i) {
        auto& script = world.create_object("o").add_script<EmptyUpdate>();
        calls.push_back({&script, [](hw::Script& s) { static_cast<EmptyUpdate&>(s).update(); }});
    }
    benchmark::DoNotOptimize(calls.data());
    for (auto _ : state)
        for (const Call& call : calls)
            call.fn(*call.script);
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_RawIndirectLoopOverTheSameScripts);

// A second reference point: small objects packed by the allocator, called through a vtable.
void BM_RawVirtualLoopPackedObjects(benchmark::State& state) {
    std::vector<std::unique_ptr<RawBase>> objects;
    for (int i = 0; i < kScripts; ++i)
        objects.push_back(std::make_unique<RawEmpty>());
    for (auto _ : state)
        for (auto& object : objects)
            object->update();
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_RawVirtualLoopPackedObjects);

void BM_WorldFrameWithUpdates(benchmark::State& state) {
    hw::World world;
    for (int i = 0; i < kScripts; ++i)
        world.create_object("o").add_script<EmptyUpdate>();
    world.step(0.0f);
    for (auto _ : state)
        world.step(0.0f);
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_WorldFrameWithUpdates);

void BM_WorldFrameWithoutHooks(benchmark::State& state) {
    hw::World world;
    for (int i = 0; i < kScripts; ++i)
        world.create_object("o").add_script<NoHooks>();
    world.step(0.0f);
    for (auto _ : state)
        world.step(0.0f);
    state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_WorldFrameWithoutHooks);

void BM_WorldFrameEmpty(benchmark::State& state) {
    hw::World world;
    world.step(0.0f);
    for (auto _ : state)
        world.step(0.0f);
}
BENCHMARK(BM_WorldFrameEmpty);

}  // namespace

BENCHMARK_MAIN();

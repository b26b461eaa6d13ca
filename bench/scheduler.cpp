// Scheduled calls: insert and fire with 100,000 repeating calls pending.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/timer_heap.h"
#include "platform/world.h"

namespace {

constexpr int kPending = 100000;

/// Schedules a repeating call and counts its runs.
class Repeater final : public hw::Script {
public:
    long long runs = 0;
    void arm(float delay, float period) { invoke_repeating(&Repeater::tick, delay, period); }
    void tick() { ++runs; }
};

// Each frame of 0.01 s fires about 1,000 of the 100,000 calls (periods 1 s, phases spread),
// and each firing re-inserts its call: one pop and one push per operation counted.
void BM_WorldRepeatingCalls(benchmark::State& state) {
    hw::World world;
    std::vector<Repeater*> repeaters;
    for (int i = 0; i < kPending; ++i) {
        auto& r = world.create_object("r").add_script<Repeater>();
        r.arm(static_cast<float>(i) / kPending, 1.0f);
        repeaters.push_back(&r);
    }
    world.step(0.0f);
    long long before = 0;
    for (auto* r : repeaters)
        before += r->runs;
    for (auto _ : state)
        world.step(0.01f);
    long long after = 0;
    for (auto* r : repeaters)
        after += r->runs;
    state.SetItemsProcessed(after - before);
    state.counters["fired_per_frame"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WorldRepeatingCalls);

// The same pop-and-push traffic on the bare timer heap, without the world around it.
void BM_TimerHeapPopPush(benchmark::State& state) {
    hw::TimerHeap heap;
    std::uint64_t order = 0;
    for (int i = 0; i < kPending; ++i)
        heap.push(static_cast<double>(i) / kPending, order++, i);
    for (auto _ : state) {
        hw::TimerHeap::Entry top = heap.top();
        heap.pop();
        heap.push(top.due + 1.0, order++, top.payload);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimerHeapPopPush);

}  // namespace

BENCHMARK_MAIN();

// Scheduled calls with 100,000 calls pending: repeating calls firing and going back in, and
// one-shot invoke calls asked for and fired, each against the same heap operations on the bare
// timer heap (replace-top for a repeating call, push and pop for a one-shot).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_ratio.h"
#include "engine/core/timer_heap.h"
#include "platform/world.h"

namespace {

constexpr int kPending = 100000;
constexpr int kOneShotsPerFrame = 1000;
constexpr float kFrame = 0.01f;

/// Schedules a repeating call and counts its runs.
class Repeater final : public hw::Script {
public:
    std::int64_t* runs = nullptr;
    void arm(std::int64_t& counter, float delay, float period) {
        runs = &counter;
        invoke_repeating(&Repeater::tick, delay, period);
    }
    void tick() { ++*runs; }
};

/// Asks for a one-shot call every frame; the call fires in the next frame.
class OneShot final : public hw::Script {
public:
    std::int64_t* fired = nullptr;
    void update() { invoke(&OneShot::later, kFrame * 0.5f); }
    void later() { ++*fired; }
};

/// A bare heap holding `pending` entries spread over one second.
struct BareHeap {
    hw::TimerHeap heap;
    std::uint64_t order = 0;
    explicit BareHeap(int pending) {
        for (int i = 0; i < pending; ++i)
            heap.push(static_cast<double>(i) / pending, order++, static_cast<std::uint32_t>(i));
    }
    /// `count` earliest timers each put back one second later in one replace-top, as the world
    /// puts back a repeating call.
    void repeat_top(std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i) {
            const hw::TimerHeap::Entry top = heap.top();
            heap.replace_top(top.due + 1.0, order++, top.payload);
        }
    }
};

// A frame of 0.01 s fires about 1,000 of the 100,000 repeating calls (periods 1 s, phases
// spread) and puts each back in. Baseline: the same number of replace-tops (the earliest timer
// put back one period later in one sift) on a bare heap of the same size.
void BM_RepeatingCalls(benchmark::State& state) {
    hw::World world;
    std::int64_t runs = 0;
    for (int i = 0; i < kPending; ++i)
        world.create_object("r").add_script<Repeater>().arm(runs, static_cast<float>(i) / kPending, 1.0f);
    world.step(0.0f);
    BareHeap bare(kPending);
    std::int64_t runs_before_frame = runs;
    std::int64_t fired_last = kPending / 100;
    const std::int64_t before = runs;
    hw::bench::run_against_baseline(
        state,
        [&] {
            if (runs != runs_before_frame) fired_last = runs - runs_before_frame;
            runs_before_frame = runs;
        },
        [&] { world.step(kFrame); }, [&] { bare.repeat_top(fired_last); });
    const std::int64_t fired = runs - before;
    state.SetItemsProcessed(fired);
    state.counters["fired_per_frame"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RepeatingCalls)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every frame 1,000 scripts ask for a one-shot invoke that fires in the next frame, with 100,000
// repeating calls pending far ahead. Baseline: 1,000 pushes and 1,000 pops on a bare heap of the
// same size.
void BM_OneShotInvokes(benchmark::State& state) {
    hw::World world;
    std::int64_t repeats = 0;
    for (int i = 0; i < kPending; ++i)
        world.create_object("r").add_script<Repeater>().arm(repeats,
                                                            1000.0f + static_cast<float>(i) / kPending, 1.0f);
    std::int64_t fired = 0;
    for (int i = 0; i < kOneShotsPerFrame; ++i)
        world.create_object("o").add_script<OneShot>().fired = &fired;
    world.step(0.0f);
    world.step(kFrame);
    BareHeap bare(kPending);
    double now = 0.0;
    const std::int64_t before = fired;
    hw::bench::run_against_baseline(
        state, [&] { world.step(kFrame); },
        [&] {
            now += kFrame;
            for (int i = 0; i < kOneShotsPerFrame; ++i)
                bare.heap.push(now - 1.0, bare.order++, static_cast<std::uint32_t>(i));
            for (int i = 0; i < kOneShotsPerFrame; ++i)
                bare.heap.pop();
        });
    state.SetItemsProcessed(fired - before);
    state.counters["fired_per_frame"] =
        static_cast<double>(fired - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneShotInvokes)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Frame dispatch: a whole frame of 1/60 s with every engine service installed, against a raw loop
// of virtual calls on as many heap objects; and what scripts that never run cost a frame (inactive
// scripts that have never started, scripts without hooks) against the same frame without them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/settings/settings.h"
#include "platform/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The bundled game's settings, so the services are configured as in play.
const hw::Settings& game_settings() {
    static const hw::Settings settings = [] {
        hw::SettingsResult loaded = hw::load_settings(HARVELWIND_CONTENT_DIR "/settings.toml");
        return loaded.ok() ? loaded.settings : hw::Settings{};
    }();
    return settings;
}

/// A world with every service a game world has.
std::unique_ptr<hw::World> game_world() {
    auto world =
        std::make_unique<hw::World>(game_settings().time, std::make_unique<hw::MemoryPreferenceStore>());
    hw::install_services(*world, game_settings());
    return world;
}

/// A script whose update changes its own state (the baseline's objects do the same work).
class Ticker final : public hw::Script {
public:
    std::uint64_t ticks = 0;
    float phase = 0.0f;
    void update() {
        ++ticks;
        phase += 0.25f;
    }
};

/// A script with start and update whose object stays inactive: it never starts.
class Dormant final : public hw::Script {
public:
    std::uint64_t ticks = 0;
    void start() { ++ticks; }
    void update() { ++ticks; }
};

/// A script without hooks.
class NoHooks final : public hw::Script {
public:
    int value = 0;
};

// --- the baseline: virtual calls the compiler cannot resolve ----------------------------------

/// A heap object called through its vtable; two final kinds, picked at run time, so the loop
/// cannot be devirtualised.
struct RawBase {
    virtual ~RawBase() = default;
    virtual void update() = 0;
    std::uint64_t ticks = 0;
    float phase = 0.0f;
};
struct RawTicker final : RawBase {
    [[gnu::noinline]] void update() override {
        ++ticks;
        phase += 0.25f;
    }
};
struct RawTocker final : RawBase {
    [[gnu::noinline]] void update() override {
        ticks += 2;
        phase -= 0.25f;
    }
};

/// `count` objects, each allocated on its own beside a block the size of a game object (as a
/// script sits beside its object), called in allocation order.
struct RawLoop {
    std::vector<std::unique_ptr<RawBase>> objects;
    std::vector<std::unique_ptr<unsigned char[]>> neighbours;

    explicit RawLoop(int count) {
        int kind = 1;
        benchmark::DoNotOptimize(kind);
        for (int i = 0; i < count; ++i) {
            neighbours.emplace_back(new unsigned char[sizeof(hw::GameObject)]);
            if ((i & kind) == 0)
                objects.push_back(std::make_unique<RawTicker>());
            else
                objects.push_back(std::make_unique<RawTocker>());
        }
    }
    void run() {
        for (const auto& object : objects)
            object->update();
        benchmark::ClobberMemory();
    }
};

// --- benchmarks --------------------------------------------------------------------------------

// Goal: ratio <= 1.2 (a frame of n active update scripts over n raw virtual calls).
void BM_FrameOfActiveUpdates(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto world = game_world();
    for (int i = 0; i < count; ++i)
        world->create_object("o").add_script<Ticker>();
    world->step(kFrame);
    RawLoop raw(count);
    hw::bench::run_against_baseline(
        state, [&] { world->step(kFrame); }, [&] { raw.run(); });
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfActiveUpdates)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// Compares a frame of a world holding `count` objects made by `add` with the frame of the same
/// world without them; sets `ns_per_script`, the extra frame time per script.
template <class Add>
void frame_against_empty(benchmark::State& state, Add add) {
    const int count = static_cast<int>(state.range(0));
    auto empty = game_world();
    auto full = game_world();
    for (int i = 0; i < count; ++i)
        add(*full);
    empty->step(kFrame);
    full->step(kFrame);
    const double measured = hw::bench::run_against_baseline(
        state, [&] { full->step(kFrame); }, [&] { empty->step(kFrame); });
    const double baseline = state.counters["baseline_ns"] * 1e-9;
    state.counters["ns_per_script"] = (measured - baseline) * 1e9 / count;
    state.SetItemsProcessed(state.iterations() * count);
}

// Goal: ratio ~1, ns_per_script ~0 (inactive scripts that never started cost a frame nothing).
void BM_FrameWithInactiveNeverStarted(benchmark::State& state) {
    frame_against_empty(state, [](hw::World& world) {
        hw::GameObject& object = world.create_object("o");
        object.set_active(false);
        object.add_script<Dormant>();
    });
}
BENCHMARK(BM_FrameWithInactiveNeverStarted)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Scripts without hooks cost a frame nothing either.
void BM_FrameWithScriptsWithoutHooks(benchmark::State& state) {
    frame_against_empty(state, [](hw::World& world) { world.create_object("o").add_script<NoHooks>(); });
}
BENCHMARK(BM_FrameWithScriptsWithoutHooks)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

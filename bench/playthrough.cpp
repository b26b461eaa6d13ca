// The bundled route played headless as `harvelwind play` plays it (every service, the scene
// files, the narrator and the console), on a progress store in memory and with no output: how
// many seconds of game time and of unscaled time one second of the thread's CPU time plays (the
// wall time of an idle machine), and frames per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_ratio.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "game/game_scripts.h"
#include "harness/console_commands.h"
#include "harness/narrator.h"
#include "harness/playthrough.h"
#include "harness/transcript.h"

namespace {

/// What one playthrough covered.
struct Played {
    double game_seconds = 0.0;
    double unscaled_seconds = 0.0;
    double frames = 0.0;
    std::string failure;
};

/// Plays the whole route once in a new world.
Played play_route(const hw::Settings& settings, const hw::Playthrough& route) {
    Played played;
    hw::Transcript transcript(nullptr);
    hw::World world(settings.time, std::make_unique<hw::MemoryPreferenceStore>());
    world.set_build_list(settings.build_list);
    hw::install_services(world, settings);
    hw::register_game_scripts(world.scripts());
    hw::FileSceneOptions scene_files;
    scene_files.audio_root = HARVELWIND_CONTENT_DIR;
    world.add_scene_source(std::make_shared<hw::FileSceneSource>(
        std::make_shared<hw::DiskContentFiles>(HARVELWIND_CONTENT_DIR), scene_files));
    hw::Narrator& narrator =
        world.add_service<hw::Narrator>(std::make_unique<hw::Narrator>(world, transcript));
    world.load_scene(0);
    world.step(0.0f);
    if (world.scene_index() < 0) {
        played.failure = "the start scene could not be loaded";
        return played;
    }
    hw::ConsoleOptions options;
    options.echo = false;
    hw::Console console(world, transcript, options);
    console.set_narrator(&narrator);
    if (!hw::run_playthrough(console, route, played.failure) && played.failure.empty())
        played.failure = "the playthrough stopped";
    played.game_seconds = world.time();
    played.unscaled_seconds = world.unscaled_time();
    played.frames = static_cast<double>(world.frame_count());
    return played;
}

// Goal: game_speed >= 5000 (game seconds per second of CPU time).
void BM_Playthrough(benchmark::State& state) {
    const hw::SettingsResult settings = hw::load_settings(HARVELWIND_CONTENT_DIR "/settings.toml");
    if (!settings.ok()) {
        state.SkipWithError("the bundled settings do not load");
        return;
    }
    const std::string content = HARVELWIND_CONTENT_DIR;
    const hw::Playthrough route = hw::load_playthrough(content + "/playthrough", content + "/..");
    if (!route.ok()) {
        state.SkipWithError(route.error.c_str());
        return;
    }
    std::vector<double> times;
    Played played;
    for (auto _ : state) {
        const double begin = hw::bench::thread_seconds();
        played = play_route(settings.settings, route);
        const double spent = hw::bench::thread_seconds() - begin;
        state.SetIterationTime(spent);
        times.push_back(spent);
        if (!played.failure.empty()) {
            state.SkipWithError(played.failure.c_str());
            return;
        }
    }
    const double spent = hw::bench::median(times);
    state.counters["game_speed"] = played.game_seconds / spent;
    state.counters["unscaled_speed"] = played.unscaled_seconds / spent;
    state.counters["fps"] = played.frames / spent;
    state.counters["game_s"] = played.game_seconds;
    state.counters["frames"] = played.frames;
}
BENCHMARK(BM_Playthrough)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

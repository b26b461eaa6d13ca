// Loading the bundled main map (the check, the build, the awake calls) into a world with every
// service and the game's scripts, against one nlohmann::json parse of the map's file.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bench_ratio.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "platform/world.h"

// The game's script folders, registered as the app registers them.
#include "game/game_scripts.h"

namespace {

constexpr const char* kMap = "DemoGlobalMap";

std::string read_file(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

/// A world set up as the play session sets one up, reading the bundled content folder.
struct GameWorld {
    hw::SettingsResult settings = hw::load_settings(HARVELWIND_CONTENT_DIR "/settings.toml");
    hw::World world{settings.settings.time, std::make_unique<hw::MemoryPreferenceStore>()};
    std::shared_ptr<hw::FileSceneSource> scenes;

    GameWorld() {
        world.set_build_list(settings.settings.build_list);
        hw::install_services(world, settings.settings);
        hw::register_game_scripts(world.scripts());
        hw::FileSceneOptions options;
        options.audio_root = HARVELWIND_CONTENT_DIR;
        scenes = std::make_shared<hw::FileSceneSource>(
            std::make_shared<hw::DiskContentFiles>(HARVELWIND_CONTENT_DIR), options);
        world.add_scene_source(scenes);
    }
    /// Checks scene `name` and builds it beside what the world holds, awake calls included, as
    /// the frame's scene switch does; true when it loaded.
    bool load(const char* name) {
        if (!scenes->check_scene(world, name)) return false;
        auto scope = world.build_scope();
        return scenes->build_scene(world, name);
    }
    /// Replaces every scene object by nothing (not timed).
    void clear() {
        world.load_scene("empty");
        world.step(0.0f);
    }
};

// Goal: ratio <= 2 (a load of the map, its file's parse shared with earlier loads, over one
// nlohmann parse of the file).
void BM_LoadMap(benchmark::State& state) {
    GameWorld game;
    if (!game.settings.ok()) {
        state.SkipWithError("the bundled settings do not load");
        return;
    }
    auto list = game.world.build_list();
    list.push_back("empty");
    game.world.set_build_list(list);
    game.world.add_code_scene("empty", [](hw::World&) {});
    const std::string text = read_file(std::string(HARVELWIND_CONTENT_DIR) + "/scenes/" + kMap + ".json");
    bool loaded = true;
    std::size_t objects = 0;
    hw::bench::run_against_baseline(
        state, [&] { game.clear(); }, [&] { loaded = loaded && game.load(kMap); },
        [&] {
            nlohmann::json parsed = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(parsed);
            objects = parsed.size();
        });
    if (!loaded) state.SkipWithError("the map does not load");
    state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
    benchmark::DoNotOptimize(objects);
}
BENCHMARK(BM_LoadMap)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

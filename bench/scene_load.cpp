// Loading the bundled main map (the check, the build, the awake calls) into a world with every
// service and the game's scripts: warm (the scene source keeps the parses and the compiled scene
// of earlier loads) against one nlohmann::json parse of the map's file, and cold (a fresh scene
// source every time, so every file is read, parsed and compiled again) against reading and
// parsing with nlohmann::json every file that load reads.

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

/// The content folder on disk, noting the path of every file read through it.
class RecordingFiles final : public hw::ContentFiles {
public:
    explicit RecordingFiles(std::shared_ptr<const hw::ContentFiles> disk) : disk_(std::move(disk)) {}
    std::optional<std::string> read(const std::string& relative, std::size_t max_bytes,
                                    std::string& error) const override {
        read_.insert(relative);
        return disk_->read(relative, max_bytes, error);
    }
    bool exists(const std::string& relative) const override { return disk_->exists(relative); }
    std::vector<std::string> list(const std::string& folder) const override { return disk_->list(folder); }
    std::string version(const std::string& relative) const override { return disk_->version(relative); }
    /// Relative paths of the files read so far.
    const std::set<std::string>& files_read() const { return read_; }

private:
    std::shared_ptr<const hw::ContentFiles> disk_;
    mutable std::set<std::string> read_;
};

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
    /// A fresh scene source over the content folder, sharing nothing with earlier ones.
    static std::shared_ptr<hw::FileSceneSource> fresh_source(std::shared_ptr<RecordingFiles>& files) {
        files =
            std::make_shared<RecordingFiles>(std::make_shared<hw::DiskContentFiles>(HARVELWIND_CONTENT_DIR));
        hw::FileSceneOptions options;
        options.audio_root = HARVELWIND_CONTENT_DIR;
        return std::make_shared<hw::FileSceneSource>(files, options);
    }
    /// Checks and builds scene `name` with `source` as load() does with the world's own source.
    bool load_with(hw::FileSceneSource& source, const char* name) {
        if (!source.check_scene(world, name)) return false;
        auto scope = world.build_scope();
        return source.build_scene(world, name);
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

// Goal: ratio <= 2 (a load of the map by a scene source made just before it, so nothing of an
// earlier load is reused, over reading and parsing with nlohmann::json every file such a load
// reads: the map, its templates and the materials).
void BM_LoadMapCold(benchmark::State& state) {
    GameWorld game;
    if (!game.settings.ok()) {
        state.SkipWithError("the bundled settings do not load");
        return;
    }
    auto list = game.world.build_list();
    list.push_back("empty");
    game.world.set_build_list(list);
    game.world.add_code_scene("empty", [](hw::World&) {});

    std::shared_ptr<RecordingFiles> files;
    std::shared_ptr<hw::FileSceneSource> source = GameWorld::fresh_source(files);
    if (!game.load_with(*source, kMap)) {
        state.SkipWithError("the map does not load");
        return;
    }
    std::vector<std::string> texts;
    std::vector<std::string> paths;
    for (const std::string& relative : files->files_read())
        if (relative.ends_with(".json"))
            paths.push_back(std::string(HARVELWIND_CONTENT_DIR) + "/" + relative);
    std::size_t bytes = 0;
    for (const std::string& path : paths)
        bytes += read_file(path).size();

    bool loaded = true;
    std::size_t values = 0;
    hw::bench::run_against_baseline(
        state,
        [&] {
            game.clear();
            source = GameWorld::fresh_source(files);
        },
        [&] { loaded = loaded && game.load_with(*source, kMap); },
        [&] {
            for (const std::string& path : paths) {
                nlohmann::json parsed = nlohmann::json::parse(read_file(path));
                benchmark::DoNotOptimize(parsed);
                values += parsed.size();
            }
        });
    if (!loaded) state.SkipWithError("the map does not load");
    state.counters["files"] = static_cast<double>(paths.size());
    state.counters["files_kb"] = static_cast<double>(bytes) / 1024.0;
    benchmark::DoNotOptimize(values);
}
BENCHMARK(BM_LoadMapCold)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

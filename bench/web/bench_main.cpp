// The game's benchmark entry for a browser tab (driven by bench/web/bench-web.mjs through
// bench/web/bench.html). Two modes, chosen by the first argument:
//   route  plays the bundled route as `harvelwind play --fresh` does and returns its exit status;
//          its output reaches the page's print callbacks line by line.
//   chase  opens the main map's chase view in the page's canvas and draws a frame per browser
//          frame callback; the page counts frames through hw_bench_frames().
// Everything of the chase view lives on the heap for the tab's lifetime (main returns right after
// the frame loop is scheduled).

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui_service.h"
#include "engine/window/window_view.h"
#include "game/game_scripts.h"
#include "harness/play_session.h"
#include "platform/render/quality_settings.h"
#include "platform/world.h"

namespace {

constexpr const char* kContentDir = "/content";

/// The chase view's world and window, made once by main().
struct ChaseView {
    std::unique_ptr<hw::World> world;
    std::unique_ptr<hw::window::WindowView> view;
    double last_frame_ms = 0.0;
    unsigned frames = 0;
    double busy_ms = 0.0;  ///< time spent inside the frames (the game, the scene walk, GL calls)
};

ChaseView* g_chase = nullptr;

void chase_frame(void* arg) {
    ChaseView& chase = *static_cast<ChaseView*>(arg);
    const double now = emscripten_get_now();
    float dt = static_cast<float>((now - chase.last_frame_ms) / 1000.0);
    chase.last_frame_ms = now;
    if (!(dt > 0.0f) || dt > 0.1f) dt = 1.0f / 60.0f;
    chase.view->run_frame(dt);
    ++chase.frames;
    chase.busy_ms += emscripten_get_now() - now;
}

/// Opens the main map at `width` x `height` canvas points past its first hint and the intro's camera
/// flight (the car's chase camera, as bench/render.cpp draws it), at quality `level`
/// (below 0: the game's own choice); 0 or an exit status.
int open_chase(int width, int height, int level) {
    hw::SettingsResult settings = hw::load_settings(std::filesystem::path(kContentDir) / "settings.toml");
    if (!settings.ok()) {
        for (const auto& error : settings.errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    auto* chase = new ChaseView();
    chase->world =
        std::make_unique<hw::World>(settings.settings.time, std::make_unique<hw::MemoryPreferenceStore>());
    hw::World& world = *chase->world;
    world.set_build_list(settings.settings.build_list);
    hw::QualityLevels& quality_levels = settings.settings.quality;
    if (quality_levels.browser_default_level >= 0)
        quality_levels.default_level = quality_levels.browser_default_level;
    hw::install_services(world, settings.settings);
    hw::register_game_scripts(world.scripts());
    hw::FileSceneOptions files;
    files.audio_root = kContentDir;
    world.add_scene_source(
        std::make_shared<hw::FileSceneSource>(std::make_shared<hw::DiskContentFiles>(kContentDir), files));
    world.load_scene("DemoGlobalMap");
    world.step(0.0f);
    if (world.scene_name() != "DemoGlobalMap") {
        std::fprintf(stderr, "bench: the main map does not load\n");
        return 2;
    }
    world.run_for(2.0f, 1.0f / 60.0f);
    if (auto* ui = world.service<hw::UiService>()) ui->click("Got it");
    world.run_for(32.0f, 1.0f / 60.0f);
    if (auto* quality = world.service<hw::QualitySettings>(); quality && level >= 0)
        quality->set_level(level, true);

    hw::window::ViewConfig config;
    config.window.width = width;
    config.window.height = height;
    config.window.gles = true;
    config.sound = false;
    config.models_dir = std::string(kContentDir) + "/models";
    std::string error;
    chase->view = hw::window::WindowView::open(world, config, error);
    if (!chase->view) {
        std::fprintf(stderr, "window: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "bench: chase view %dx%d on %s\n", width, height, chase->view->describe().c_str());
    chase->last_frame_ms = emscripten_get_now();
    g_chase = chase;
    emscripten_set_main_loop_arg(chase_frame, chase, 0, false);
    return 0;
}

}  // namespace

extern "C" {
/// Frames the chase view has drawn so far (0 before it opened).
EMSCRIPTEN_KEEPALIVE unsigned hw_bench_frames() {
    return g_chase ? g_chase->frames : 0;
}
/// Milliseconds the chase view's frames have spent in the game's code so far.
EMSCRIPTEN_KEEPALIVE double hw_bench_busy_ms() {
    return g_chase ? g_chase->busy_ms : 0.0;
}
}

/// Arguments: route | chase [WIDTH HEIGHT [LEVEL]] (the canvas's size in CSS pixels, default
/// 1280 720; the quality level, default the one a browser tab starts at).
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "route") {
        hw::PlayOptions options;
        options.content_dir = kContentDir;
        options.fresh = true;
        const int status = hw::run_play(options);
        std::fflush(stdout);
        std::fflush(stderr);
        return status;
    }
    if (mode == "chase") {
        const int width = argc > 3 ? std::max(1, std::atoi(argv[2])) : 1280;
        const int height = argc > 3 ? std::max(1, std::atoi(argv[3])) : 720;
        const int level = argc > 4 ? std::atoi(argv[4]) : -1;
        return open_chase(width, height, level);
    }
    std::fprintf(stderr, "usage: bench (route | chase [WIDTH HEIGHT])\n");
    return 2;
}

// The game in a browser tab: the world, its window on the page's canvas and the progress store, driven
// one frame per browser frame callback. Everything lives on the heap for the page's lifetime, because
// main() returns to the browser right after the first frame is scheduled.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "browser_log.h"
#include "engine/core/log_sinks.h"
#include "engine/install_services.h"
#include "engine/prefs/open_preference_store.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui_service.h"
#include "engine/window/event_mapper.h"
#include "engine/window/window_view.h"
#include "game/game_scripts.h"
#include "harness/play_state.h"
#include "platform/world.h"

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kProgressDir = "/progress";
constexpr double kSyncDelayMs = 1000.0;

// Copies the in-memory progress folder to IndexedDB (asynchronously); the page reports failures.
EM_JS(void, hw_sync_progress, (), {
    if (Module.hwSyncProgress) Module.hwSyncProgress();
});

// Shows or hides the page's loading overlay once the first frame is drawn.
EM_JS(void, hw_page_ready, (), {
    if (Module.hwReady) Module.hwReady();
});

// Hands the page the JSON text of the game's state (Module.hwState).
EM_JS(void, hw_give_state, (const char* json), { Module.hwState = UTF8ToString(json); });

// One line of the game's log on the browser console's method of its level (info, warn, error).
EM_JS(void, hw_console_line, (const char* method, const char* text), {
    const line = UTF8ToString(text);
    const name = UTF8ToString(method);
    (console[name] || console.log).call(console, line);
});

// Tells the player in the page (the progress store's trouble); the page shows the line until tapped.
EM_JS(void, hw_tell_player, (const char* text), {
    if (Module.hwNotice) Module.hwNotice(UTF8ToString(text));
});

/// The game's log on the browser's console (the page test reads scene changes from it).
void console_line(std::string_view method, std::string_view text) {
    hw_console_line(std::string(method).c_str(), std::string(text).c_str());
}

/// Warnings and errors of the progress store, for the player to read in the page.
void tell_player(std::string_view text) {
    hw_tell_player(std::string(text).c_str());
}

/// When the progress files last changed: size and time of the store and its journal.
std::string progress_stamp() {
    std::string stamp;
    std::error_code ec;
    for (const char* name : {"progress.db", "progress.db-wal"}) {
        const std::filesystem::path path = std::filesystem::path(kProgressDir) / name;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) continue;
        const auto time = std::filesystem::last_write_time(path, ec);
        stamp += std::to_string(size) + ":" +
                 std::to_string(static_cast<long long>(time.time_since_epoch().count())) + ";";
    }
    return stamp;
}

/// One browser tab's game: made once by main(), never destroyed (the tab's end is the game's end).
struct PageGame {
    hw::Log boot_log;
    std::unique_ptr<hw::World> world;
    std::unique_ptr<hw::window::WindowView> view;
    double last_frame_ms = 0.0;
    std::string synced_stamp;
    double change_seen_ms = -1.0;
    bool ready = false;
    bool resumed = false;  ///< the page let the game go on again: the next frame is a plain one

    /// Syncs the progress folder at most a second after its files changed (a write batch landed).
    void sync_when_changed(double now) {
        const std::string stamp = progress_stamp();
        if (stamp == synced_stamp) {
            change_seen_ms = -1.0;
            return;
        }
        if (change_seen_ms < 0.0) change_seen_ms = now;
        if (now - change_seen_ms < kSyncDelayMs) return;
        synced_stamp = stamp;
        change_seen_ms = -1.0;
        hw_sync_progress();
    }
};

/// The tab's one game, for the calls the page makes into it; set once by main(), never freed.
PageGame* the_game = nullptr;

void run_frame(void* arg) {
    PageGame& game = *static_cast<PageGame*>(arg);
    const double now = emscripten_get_now();
    float dt = static_cast<float>((now - game.last_frame_ms) / 1000.0);
    game.last_frame_ms = now;
    if (!(dt > 0.0f) || game.resumed) dt = 1.0f / 60.0f;
    game.resumed = false;
    game.view->run_frame(dt);
    if (!game.ready) {
        game.ready = true;
        hw_page_ready();
    }
    game.sync_when_changed(now);
}

}  // namespace

extern "C" {
/// Called by the page when it is hidden or closed: the progress folder is synced at once.
EMSCRIPTEN_KEEPALIVE void hw_page_hidden() {
    hw_sync_progress();
}

/// Called by the page: 1 holds the game (the page is hidden, or it asks to turn the phone), 0
/// lets it go on. A held game is not stepped, drawn or heard; its time scale stays as it was.
EMSCRIPTEN_KEEPALIVE void hw_page_hold(int held) {
    if (!the_game || !the_game->view) return;
    const bool was = the_game->view->held();
    the_game->view->set_host_held(held != 0);
    if (was && held == 0) the_game->resumed = true;
}

/// Called by the page with the screen's safe-area insets in CSS pixels and the device pixels per
/// CSS pixel: the interface keeps its buttons out of notches and rounded corners.
EMSCRIPTEN_KEEPALIVE void hw_page_safe_area(float left, float top, float right, float bottom,
                                            float css_scale) {
    if (!the_game || !the_game->world) return;
    hw::UiService* ui = the_game->world->service<hw::UiService>();
    if (!ui) return;
    const float s = css_scale > 0.0f ? css_scale : 1.0f;
    ui->set_css_scale(s);
    ui->set_safe_area(hw::ScreenInsets{left * s, right * s, bottom * s, top * s});
}

/// Called by the page (its tests and tools): puts the game's state as JSON in Module.hwState
/// (see play_state.h; rectangles in CSS pixels). Reads the game, changes nothing; "null" before
/// the game started.
EMSCRIPTEN_KEEPALIVE void hw_page_state() {
    if (!the_game || !the_game->view) {
        hw_give_state("null");
        return;
    }
    std::vector<hw::ScreenControl> controls;
    const hw::window::EventMapper& events = the_game->view->events();
    for (const hw::window::TouchHoldZone& zone : events.hold_zones())
        controls.push_back({zone.name, zone.rect});
    const std::string json = hw::play_state_json(*the_game->world, events.mapping(), controls);
    hw_give_state(json.c_str());
}
}

/// Arguments from the page: [--touch] [WIDTH HEIGHT] (the canvas's size in CSS pixels).
int main(int argc, char** argv) {
    bool touch = false;
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--touch") touch = true;
        if (arg == "--size" && i + 2 < argc) {
            width = std::max(1, std::atoi(argv[i + 1]));
            height = std::max(1, std::atoi(argv[i + 2]));
            i += 2;
        }
    }
    hw::SettingsResult settings = hw::load_settings(std::filesystem::path(kContentDir) / "settings.toml");
    if (!settings.ok()) {
        for (const auto& error : settings.errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    hw::QualityLevels& quality = settings.settings.quality;
    if (quality.browser_default_level >= 0) quality.default_level = quality.browser_default_level;
    auto* game = new PageGame();
    // The store's own lines (a damaged store kept aside, writes that fail) reach the player too.
    auto told = std::make_shared<hw::CaptureLogSink>();
    game->boot_log.add_sink(std::make_shared<hw::web::BrowserLogSink>(console_line, tell_player));
    game->boot_log.add_sink(told);
    auto store =
        hw::open_preference_store(std::filesystem::path(kProgressDir) / "progress.db", game->boot_log);
    game->world = std::make_unique<hw::World>(settings.settings.time, std::move(store));
    hw::World& world = *game->world;
    world.log().add_sink(std::make_shared<hw::web::BrowserLogSink>(console_line));
    world.set_build_list(settings.settings.build_list);
    hw::install_services(world, settings.settings);
    hw::register_game_scripts(world.scripts());
    hw::FileSceneOptions scene_files;
    scene_files.audio_root = kContentDir;
    world.add_scene_source(std::make_shared<hw::FileSceneSource>(
        std::make_shared<hw::DiskContentFiles>(kContentDir), scene_files));

    hw::window::ViewConfig config;
    config.window.width = width;
    config.window.height = height;
    config.window.gles = true;
    config.touch = touch;
    config.sound = true;
    config.models_dir = std::string(kContentDir) + "/models";
    config.screenshot_dir = std::string(kProgressDir) + "/screenshots";
    std::string error;
    game->view = hw::window::WindowView::open(world, config, error);
    if (!game->view) {
        std::fprintf(stderr, "window: %s\n", error.c_str());
        return 1;
    }
    std::printf("window: %dx%d on %s%s\n", width, height, game->view->describe().c_str(),
                touch ? ", touch controls" : "");
    the_game = game;
    world.load_scene(0);
    world.step(0.0f);
    // A store started afresh (the damaged one kept aside) reaches IndexedDB within a second, not at
    // the first write.
    game->synced_stamp = told->count(hw::LogLevel::kError) > 0 ? std::string() : progress_stamp();
    game->boot_log.clear_sinks();
    game->boot_log.add_sink(std::make_shared<hw::web::BrowserLogSink>(console_line, tell_player));
    game->last_frame_ms = emscripten_get_now();
    emscripten_set_main_loop_arg(run_frame, game, 0, false);
    return 0;
}

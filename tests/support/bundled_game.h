#pragma once
// The bundled game as the app runs it, for the whole-game tests: the content folder's settings,
// every engine service, every script, the scene files of content/, an in-memory progress store.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log_sinks.h"
#include "engine/input/input_service.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui_service.h"
#include "game/game_scripts.h"
#include "platform/world.h"

namespace hw::testing {

/// The folder the game's content is read from.
inline std::filesystem::path bundled_content() {
    return std::filesystem::path(HARVELWIND_SOURCE_DIR) / "content";
}

/// One world playing the bundled content headless; frames are 1/60 s of real time unless told.
/// `store` replaces the in-memory progress store (for tests that reopen a file); `developer_panel`
/// stands for the settings' [developer] panel.
struct BundledGame {
    explicit BundledGame(std::unique_ptr<PreferenceStore> store = nullptr, bool developer_panel = false) {
        SettingsResult loaded = load_settings(bundled_content() / "settings.toml");
        EXPECT_TRUE(loaded.ok());
        settings = loaded.settings;
        settings.developer_panel = developer_panel;
        world = std::make_unique<World>(settings.time,
                                        store ? std::move(store) : std::make_unique<MemoryPreferenceStore>());
        log = std::make_shared<CaptureLogSink>();
        world->log().add_sink(log);
        world->set_build_list(settings.build_list);
        install_services(*world, settings);
        register_game_scripts(world->scripts());
        FileSceneOptions files;
        files.audio_root = bundled_content();
        world->add_scene_source(
            std::make_shared<FileSceneSource>(std::make_shared<DiskContentFiles>(bundled_content()), files));
    }

    /// Loads `scene` and runs the frame that applies it; true when it is the running scene.
    bool load(std::string_view scene) {
        world->load_scene(scene);
        world->step(0.0f);
        return world->scene_name() == scene;
    }
    /// Plays `seconds` of real time in frames of `dt`.
    void play(float seconds, float dt = 1.0f / 60.0f) { world->run_for(seconds, dt); }
    /// Plays frames until `done()` holds or `seconds` of real time passed; returns done().
    template <class Done>
    bool play_until(Done done, float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds && !done(); t += dt)
            world->step(dt);
        return done();
    }
    /// Clicks the active interactable button with this path or label and plays one frame.
    bool click(std::string_view path_or_label) {
        UiService* ui = world->service<UiService>();
        const bool clicked = ui != nullptr && ui->click(path_or_label);
        world->step(1.0f / 60.0f);
        return clicked;
    }
    /// The input service, for holding keys and axes.
    InputService& input() { return *world->service<InputService>(); }
    /// True when the object at `path` exists and is active in the hierarchy.
    bool active(std::string_view path) const {
        const GameObject* object = world->find(path);
        return object != nullptr && object->active_in_hierarchy();
    }

    Settings settings;
    std::unique_ptr<World> world;
    std::shared_ptr<CaptureLogSink> log;
};

}  // namespace hw::testing

// harvelwind: plays the game headless and offers the developer commands.

#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "demo_scene.h"
#include "engine/audio/music_demo.h"
#include "engine/core/log_sinks.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/open_preference_store.h"
#include "engine/scene/file_scene_source.h"
#include "engine/scene/scene_commands.h"
#include "engine/settings/settings.h"
#include "game_scripts.h"
#include "label_narrator.h"
#include "music/music_visulizer.h"
#include "music/now_playing.h"
#include "on_foot_demo.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace {

/// Options of `harvelwind play`.
struct PlayOptions {
    std::string prefs_path;
    bool fresh = false;
    float seconds = 6.0f;
    float frame = 1.0f / 60.0f;
    std::string scene;
    std::string settings_path = HARVELWIND_CONTENT_DIR "/settings.toml";
};

/// Prints what the progress store holds for the player: coins, cars, unlocks, rewards.
void print_progress(const hw::PreferenceStore& prefs) {
    namespace progress = hw::progress;
    std::printf("-- progress store\n");
    std::printf("   coins: %d\n", progress::coins(prefs));
    std::printf("   selected car: %d\n", progress::selected_car(prefs));
    std::string owned;
    for (int car = 0; car < 32; ++car)
        if (progress::is_owned(prefs, car)) owned += (owned.empty() ? "" : ", ") + std::to_string(car);
    std::printf("   owned cars: %s\n", owned.empty() ? "none" : owned.c_str());
    std::string levels;
    for (int n = 1; n <= 20; ++n)
        if (progress::is_unlocked(prefs, progress::level_key(n)))
            levels += (levels.empty() ? "" : ", ") + std::to_string(n);
    std::printf("   unlocked levels: %s\n", levels.empty() ? "none" : levels.c_str());
    std::string parking = "1";
    for (int n = 2; n <= 10; ++n)
        if (progress::is_parking_open(prefs, n)) parking += ", " + std::to_string(n);
    std::printf("   open parking levels: %s\n", parking.c_str());
    std::printf("   rating reward paid: %s, social reward paid: %s\n",
                progress::int_flag(prefs, progress::kRatingRewardKey) ? "yes" : "no",
                progress::int_flag(prefs, progress::kSocialRewardKey) ? "yes" : "no");
}

int play(const PlayOptions& options) {
    hw::SettingsResult settings = hw::load_settings(options.settings_path);
    if (!settings.ok()) {
        for (const auto& error : settings.errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!(options.frame > 0.0f) || !(options.seconds >= 0.0f)) {
        std::fprintf(stderr, "play: --frame must be > 0 and --seconds >= 0\n");
        return 2;
    }

    hw::Log boot_log;
    boot_log.add_sink(std::make_shared<hw::StreamLogSink>(stdout));
    std::unique_ptr<hw::PreferenceStore> store;
    std::filesystem::path fresh_dir;
    if (options.fresh) {
        char pattern[] = "/tmp/harvelwind-fresh-XXXXXX";
        if (const char* dir = mkdtemp(pattern)) fresh_dir = dir;
        store = fresh_dir.empty() ? std::make_unique<hw::MemoryPreferenceStore>()
                                  : hw::open_preference_store(fresh_dir / "progress.db", boot_log);
    } else {
        std::filesystem::path path =
            options.prefs_path.empty() ? hw::default_store_path() : std::filesystem::path(options.prefs_path);
        store = hw::open_preference_store(path, boot_log);
    }

    hw::World world(settings.settings.time, std::move(store));
    world.log().add_sink(std::make_shared<hw::StreamLogSink>(stdout));
    world.set_build_list(settings.settings.build_list);
    hw::install_services(world, settings.settings);
    hw::register_game_scripts(world.scripts());
    {
        hw::FileSceneOptions scene_files;
        scene_files.audio_root = HARVELWIND_CONTENT_DIR;
        world.add_scene_source(std::make_shared<hw::FileSceneSource>(
            std::make_shared<hw::DiskContentFiles>(HARVELWIND_CONTENT_DIR), scene_files));
    }
    hw::register_demo_scene(world);
    hw::register_on_foot_demo(world);
    hw::add_music_scene<hw::MusicVisulizer, hw::NowPlaying>(
        world, HARVELWIND_CONTENT_DIR "/audio/harvelwind-drive.wav");
    if (options.scene.empty())
        world.load_scene(0);
    else
        world.load_scene(options.scene);
    world.step(0.0f);
    if (world.scene_index() < 0) {
        if (!fresh_dir.empty()) std::filesystem::remove_all(fresh_dir);
        return 2;
    }
    if (world.scene_name() == "music") hw::narrate_label(world, "Canvas/NowPlaying");
    world.run_for(options.seconds, options.frame);

    std::printf("-- played \"%s\": %.2f s of game time in %llu frames\n", world.scene_name().c_str(),
                world.time(), static_cast<unsigned long long>(world.frame_count()));
    print_progress(world.prefs());
    if (!fresh_dir.empty()) std::filesystem::remove_all(fresh_dir);
    return 0;
}

/// Options of `harvelwind check`, `schema` and `dump`.
struct SceneOptions {
    std::vector<std::string> targets;
    std::string scene;
    std::string content = HARVELWIND_CONTENT_DIR;
};

/// A world for the scene commands: an in-memory progress store, every engine service (from the
/// content folder's settings when they read, else the defaults), every game script; its log goes
/// to stderr so that stdout holds only the command's output.
std::unique_ptr<hw::World> tool_world(const std::string& content) {
    hw::SettingsResult settings = hw::load_settings(std::filesystem::path(content) / "settings.toml");
    if (!settings.ok()) settings.settings = hw::Settings{};
    auto world =
        std::make_unique<hw::World>(settings.settings.time, std::make_unique<hw::MemoryPreferenceStore>());
    world->log().add_sink(std::make_shared<hw::StreamLogSink>(stderr));
    world->set_build_list(settings.settings.build_list);
    hw::install_services(*world, settings.settings);
    hw::register_game_scripts(world->scripts());
    return world;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Harvelwind: a driving game, played headless"};
    app.require_subcommand(0, 1);
    PlayOptions options;
    CLI::App* play_command = app.add_subcommand("play", "play the game headless (the default command)");
    play_command->add_option("--prefs", options.prefs_path,
                             "progress store file (default: the user's data directory)");
    play_command->add_flag("--fresh", options.fresh, "start from an empty, temporary progress store");
    play_command->add_option("--seconds", options.seconds, "seconds of real time to play")
        ->check(CLI::NonNegativeNumber);
    play_command->add_option("--frame", options.frame, "seconds of real time per frame")
        ->check(CLI::PositiveNumber);
    play_command->add_option("--settings", options.settings_path, "settings file")->check(CLI::ExistingFile);
    play_command->add_option(
        "--scene", options.scene,
        "scene of the build list to play (default: the first: demo; also on-foot, music)");

    SceneOptions scene_options;
    CLI::App* check_command = app.add_subcommand(
        "check", "check scene, template and materials files (default: all bundled content)");
    check_command->add_option("targets", scene_options.targets, "files or folders to check");
    check_command->add_option("--content", scene_options.content, "the bundled content folder");
    CLI::App* schema_command =
        app.add_subcommand("schema", "print the JSON Schema of scene and template files");
    CLI::App* dump_command = app.add_subcommand("dump", "load a scene and print it back in the scene format");
    dump_command->add_option("scene", scene_options.scene, "a scene name of the build list, or a scene file")
        ->required();
    dump_command->add_option("--content", scene_options.content, "the content folder");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    const hw::LayerNames layers;
    if (check_command->parsed()) {
        auto world = tool_world(scene_options.content);
        return hw::check_command(*world, scene_options.targets, scene_options.content, layers, std::cout,
                                 std::cerr);
    }
    if (schema_command->parsed()) {
        auto world = tool_world(scene_options.content);
        return hw::schema_command(world->scripts(), layers, std::cout);
    }
    if (dump_command->parsed()) {
        auto world = tool_world(scene_options.content);
        return hw::dump_command(*world, scene_options.scene, scene_options.content, layers, std::cout,
                                std::cerr);
    }
    return play(options);
}

// harvelwind: plays the game headless and offers the developer commands.

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/scene_commands.h"
#include "engine/settings/settings.h"
#include "game/game_scripts.h"
#include "harness/interface_view.h"
#include "harness/play_session.h"
#include "harness/transcript.h"
#include "platform/world.h"
#include "prefs_command.h"
#include "records_command.h"
#include "soak/soak_runner.h"

namespace {

/// Options of `harvelwind check`, `schema` and `dump`.
struct SceneOptions {
    // `check` fills this list and `dump` fills `scene`; an empty list means all bundled content.
    // `schema` declares no options of its own, so it reads `content` at its compiled-in default.
    std::vector<std::string> targets;
    std::string scene;
    std::string content = HARVELWIND_CONTENT_DIR;
    bool layout_wanted = false;  ///< check --layout was given
    hw::LayoutScreen layout;     ///< its screen
};

/// A world for the scene commands: an in-memory progress store, every engine service (from the
/// content folder's settings when they read, else the defaults), every game script; its log goes
/// to stderr so that stdout holds only the command's output.
std::unique_ptr<hw::World> tool_world(const std::string& content) {
    // A settings file that does not load does not stop the command. The whole result is replaced
    // by default settings, so nothing half-read reaches the world.
    hw::SettingsResult settings = hw::load_settings(std::filesystem::path(content) / "settings.toml");
    if (!settings.ok()) settings.settings = hw::Settings{};
    // The time settings go in through the constructor, and the store lives in memory, so checking
    // or dumping a scene neither reads nor changes a player's saved progress.
    auto world =
        std::make_unique<hw::World>(settings.settings.time, std::make_unique<hw::MemoryPreferenceStore>());
    // The sink is added before the services and scripts are installed, so that whatever they log
    // on the way is written to stderr too.
    world->log().add_sink(std::make_shared<hw::StreamLogSink>(stderr));
    world->set_build_list(settings.settings.build_list);
    hw::install_services(*world, settings.settings);
    hw::register_game_scripts(world->scripts());
    return world;
}

/// Exit status of every command-line mistake (an unknown or malformed option, a value out of range).
constexpr int kUsageStatus = 2;

/// A check that the option's text is a number from `lowest` to `highest`; the message names the
/// range and repeats the text as written (never a long expansion of the number).
CLI::Validator number_in(double lowest, double highest, const std::string& unit) {
    // Built once and used twice: in the failure message and as the validator's description. The
    // lambda copies it together with both limits, because the validator is still used after this
    // function has returned.
    const std::string range =
        "a number of " + unit + " from " + hw::format_number(lowest) + " to " + hw::format_number(highest);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            // strtod stops at the first character it cannot use, so comparing `end` with the end
            // of the text refuses "0.5s". Empty text needs its own test, since there `end` already
            // equals the end. The isfinite test refuses "inf", "nan" and overflows such as
            // "1e999"; a NaN would otherwise pass, as it is neither below `lowest` nor above
            // `highest`.
            const double value = std::strtod(text.c_str(), &end);
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) ||
                value < lowest || value > highest)
                return "must be " + range + ", got \"" + hw::escape_control(text) + "\"";
            // CLI11 takes an empty string as acceptance and a filled one as the error to show.
            return "";
        },
        range);
}

/// A check that the option's text is a whole number from 0 to 2^64 - 1, written in decimal digits.
CLI::Validator seed_number() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const std::string expected = "must be a whole number from 0 to 18446744073709551615";
            // Digits are checked first because strtoull is more lenient: it skips leading blanks
            // and accepts a sign, so "-1" would wrap round to 18446744073709551615 instead of
            // being refused.
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                return expected + ", got \"" + hw::escape_control(text) + "\"";
            // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE
            // would refuse a good seed. The returned value cannot replace this test:
            // 18446744073709551616 yields the same number as the valid maximum
            // 18446744073709551615.
            errno = 0;
            std::strtoull(text.c_str(), nullptr, 10);
            if (errno == ERANGE) return expected + ", got \"" + hw::escape_control(text) + "\"";
            return "";
        },
        "0..18446744073709551615");
}

/// Declares the window options of `harvelwind play` on `play_command`, filling `window`.
void add_window_options(CLI::App& play_command, hw::WindowPlayOptions& window, bool& window_if_display) {
    // The options are bound by reference and filled while CLI11 parses, so `window` and
    // `window_if_display` must outlive the parse. The second flag is kept apart from
    // `window.window` because main first has to find out whether there is a display.
    play_command.add_flag("--window", window.window,
                          "play in a window (by hand, or watch --playthrough/--input); see docs/window.md");
    play_command.add_flag("--window-if-display", window_if_display,
                          "--window when there is a display, else play headless and say so (scripts/play)");
    play_command
        .add_option_function<std::string>(
            "--size",
            [&window](const std::string& text) {
                // The parser writes the size straight into `window`. A size it rejects becomes a
                // ValidationError, which main turns into the usage status like other command-line
                // mistakes.
                std::string error;
                if (!hw::parse_window_size(text, window, error)) throw CLI::ValidationError(error);
            },
            "window size WIDTHxHEIGHT (default 1280x720)")
        ->type_name("WxH");
    play_command.add_flag("--fullscreen", window.fullscreen, "fill the screen");
    play_command.add_flag(
        "--touch", window.touch,
        "the mouse is a finger (Ctrl adds a second one for pinches); scenes use their touch controls");
    play_command.add_flag("--gles", window.gles, "draw with OpenGL ES 3.0 instead of OpenGL 3.3 core");
    play_command.add_option("--screenshot", window.screenshot,
                            "write the last frame as PNG when the session ends");
    play_command.add_option(
        "--record", window.record_dir,
        "write every frame as DIR/frame-000001.png ... at the fixed --frame time, and the sound as "
        "DIR/audio.wav");
}

/// Declares the options of `harvelwind play` on `play_command`, filling `options`.
void add_play_options(CLI::App& play_command, hw::PlayOptions& options, std::uint64_t& seed,
                      bool& window_if_display) {
    play_command.add_option("--prefs", options.prefs_path,
                            "progress store file (default: the user's data directory)");
    play_command.add_flag("--fresh", options.fresh,
                          "play on an empty progress store that is removed afterwards");
    play_command.add_option("--scene", options.scene,
                            "scene of the build list to start in (default: the first)");
    play_command
        .add_option("--frame", options.frame, "seconds of real time per frame, 0.001 to 1 (default 1/60)")
        ->check(number_in(0.001, 1.0, "seconds"));
    // The number lands in a variable of its own, not in `options`. main copies it over only when
    // --seed was given, so that without it the seed of the settings file stays in force.
    play_command
        .add_option("--seed", seed,
                    "seed of the simulated ad network, 0 to 2^64-1 (default: the settings file's)")
        ->check(seed_number());
    play_command.add_flag("--realtime", options.realtime, "pace frames to the wall clock");
    play_command.add_flag("--console", options.console,
                          "read console commands from standard input instead of the playthrough");
    play_command
        .add_option("--input", options.input_file, "play an input timeline instead of the playthrough")
        ->check(CLI::ExistingFile);
    // The meaning depends on --input: with a timeline it is the time played after the timeline,
    // otherwise a limit for the whole session. main passes it on as that limit only when the
    // option was really given.
    play_command
        .add_option("--seconds", options.seconds,
                    "with --input: seconds played after the timeline ends (default 6); else the session "
                    "ends after this many seconds of play (the route, the console or the window); 0 to 3600")
        ->check(number_in(0.0, 3600.0, "seconds"));
    play_command
        .add_option("--playthrough", options.playthrough,
                    "a playthrough folder or file (default: the content folder's playthrough)")
        ->check(CLI::ExistingPath);
    play_command.add_flag("--trace", options.trace, "trace every progress store write");
    play_command.add_flag("--quiet", options.quiet, "print only the progress summary and failures");
    play_command.add_flag(
        "--ads-log", options.ads_log,
        "print the simulated ad network's own \"ads:\" lines (always kept in the transcript)");
    play_command.add_option("--settings", options.settings_path, "settings file")->check(CLI::ExistingFile);
    play_command.add_option("--content", options.content_dir, "the bundled content folder")
        ->check(CLI::ExistingDirectory);
    add_window_options(play_command, options.window, window_if_display);
}

/// Declares the options of `harvelwind soak` on `soak_command`, filling `options`.
void add_soak_options(CLI::App& soak_command, hw::SoakOptions& options, std::string& duration) {
    soak_command.add_option("--seed", options.seed,
                            "seed of the random players (world i plays from seed and i)");
    soak_command.add_option("--worlds", options.worlds, "number of worlds (default 8)")
        ->check(CLI::Range(1, 1000000));
    soak_command.add_option("--seconds", options.seconds, "seconds of play per world (default 120)")
        ->check(CLI::Range(0.1, 1.0e7));
    // The lower bound is 0, not 1 as for --worlds, so an explicit --jobs 0 is accepted here.
    soak_command
        .add_option("--jobs", options.jobs,
                    "worlds playing at once, one process each (default: one per core)")
        ->check(CLI::Range(0, 1024));
    // Kept as plain text here. main converts it after parsing, and only when no --replay is given,
    // so a malformed duration is reported there and not by CLI11.
    soak_command.add_option("--for", duration,
                            "keep starting worlds until this much wall time has passed (90s, 20m, 1h)");
    soak_command.add_option(
        "--prefs-dir", options.prefs_dir,
        "folder for the worlds' progress stores while they play (default: a temporary folder)");
    soak_command.add_option("--failures", options.failures_dir,
                            "folder for the scripts of failures (default: soak-failures)");
    // A callback is used because the flag clears a field instead of setting one. The count it
    // receives is ignored, so repeating the flag changes nothing; --quiet below works the same
    // way.
    soak_command.add_flag(
        "--no-shrink", [&options](std::int64_t) { options.shrink = false; }, "do not shrink failing scripts");
    soak_command.add_flag(
        "--quiet", [&options](std::int64_t) { options.progress = false; }, "no progress lines");
    soak_command
        .add_option_function<std::string>(
            "--plant",
            [&options](const std::string& name) {
                // The name is looked up while parsing, so an unknown fault ends the program before
                // any world starts. The list of names stands in the message and again in the help
                // text; both have to follow parse_soak_fault when a fault is added.
                const std::optional<hw::SoakFault> fault = hw::parse_soak_fault(name);
                if (!fault)
                    throw CLI::ValidationError("--plant",
                                               "expected double-payment, repeat-reward, slower-record, "
                                               "stray-record, short-ghost or trial-pays");
                options.plant = *fault;
            },
            "plant a fault in every store to see the soak catch it: double-payment, repeat-reward, "
            "slower-record, stray-record, short-ghost or trial-pays")
        ->type_name("FAULT");
    soak_command.add_option("--replay", options.replay_file, "replay a failing script the soak wrote")
        ->check(CLI::ExistingFile);
    soak_command.add_option("--settings", options.settings_path, "settings file")->check(CLI::ExistingFile);
    soak_command.add_option("--content", options.content_dir, "the bundled content folder")
        ->check(CLI::ExistingDirectory);
}

}  // namespace

// Declares every subcommand, parses the command line once, then tries the subcommands in turn;
// each branch returns its own exit status. Whatever matches none of them falls through to the end
// and plays the game, which is how `play` becomes the default.
int main(int argc, char** argv) {
    CLI::App app{"Harvelwind: a driving game, played headless or in a window"};
    // No subcommand is allowed as well as one. The play options belong to `play` itself, though,
    // so `harvelwind` alone plays with defaults while `harvelwind --fresh` is a usage error; it
    // has to be `harvelwind play --fresh`.
    app.require_subcommand(0, 1);
    // This and the other option structs below are captured by reference in the declarations, so
    // they must stay in scope until app.parse has run.
    hw::PlayOptions options;
    options.content_dir = HARVELWIND_CONTENT_DIR;
    std::uint64_t seed = 0;
    bool window_if_display = false;
    CLI::App* play_command = app.add_subcommand(
        "play", "play the game headless, or in a window with --window (the default command)");
    add_play_options(*play_command, options, seed, window_if_display);

    SceneOptions scene_options;
    CLI::App* check_command = app.add_subcommand(
        "check", "check scene, template and materials files (default: all bundled content)");
    check_command->add_option("targets", scene_options.targets, "files or folders to check");
    check_command->add_option("--content", scene_options.content, "the bundled content folder");
    check_command
        ->add_option_function<std::string>(
            "--layout",
            [&scene_options](const std::string& text) {
                std::string error;
                if (!hw::parse_layout_screen(text, scene_options.layout, error))
                    throw CLI::ValidationError(error);
                // Reached only for a screen that parsed. The flag is what later selects the layout
                // check in place of the ordinary file check.
                scene_options.layout_wanted = true;
            },
            "lay every screen canvas out at this screen size (device pixels, @ CSS scale) and report "
            "overlaps, cut-off widgets, overflowing text, small touch targets and hidden widgets")
        ->type_name("WxH[@scale]");
    CLI::App* schema_command =
        app.add_subcommand("schema", "print the JSON Schema of scene and template files");
    CLI::App* dump_command = app.add_subcommand("dump", "load a scene and print it back in the scene format");
    dump_command->add_option("scene", scene_options.scene, "a scene name of the build list, or a scene file")
        ->required();
    dump_command->add_option("--content", scene_options.content, "the content folder");
    hw::SoakOptions soak_options;
    soak_options.content_dir = HARVELWIND_CONTENT_DIR;
    std::string soak_duration;
    CLI::App* soak_command =
        app.add_subcommand("soak", "random play in many worlds at once, checking the game as it goes");
    add_soak_options(*soak_command, soak_options, soak_duration);
    hw::PrefsOptions prefs_options;
    CLI::App* prefs_command = hw::add_prefs_command(app, prefs_options);
    hw::RecordsOptions records_options;
    CLI::App* records_command = hw::add_records_command(app, records_options);
    try {
        // CLI11 reports --help by throwing as well. app.exit prints the fitting text and returns 0
        // for help, which is passed on; its various nonzero codes all become kUsageStatus.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : kUsageStatus;
    }
    const hw::LayerNames layers;
    // Must come before the plain check below, whose condition is also true when --layout is given.
    // The layout check receives a function instead of a world, and each call of it builds a fresh
    // one.
    if (check_command->parsed() && scene_options.layout_wanted) {
        const std::string content = scene_options.content;
        return hw::layout_check_command([&content] { return tool_world(content); }, scene_options.targets,
                                        scene_options.content, layers, scene_options.layout, std::cout,
                                        std::cerr);
    }
    if (check_command->parsed()) {
        auto world = tool_world(scene_options.content);
        return hw::check_command(*world, scene_options.targets, scene_options.content, layers, std::cout,
                                 std::cerr);
    }
    if (schema_command->parsed()) {
        // The world is built for its script registry: the schema is printed from the scripts
        // registered there.
        auto world = tool_world(scene_options.content);
        return hw::schema_command(world->scripts(), layers, std::cout);
    }
    if (prefs_command->parsed()) return hw::run_prefs_command(prefs_options, std::cout, std::cerr);
    if (records_command->parsed()) return hw::run_records_command(records_options, std::cout, std::cerr);
    if (dump_command->parsed()) {
        auto world = tool_world(scene_options.content);
        return hw::dump_command(*world, scene_options.scene, scene_options.content, layers, std::cout,
                                std::cerr);
    }
    if (soak_command->parsed()) {
        // A replay is handled first and returns, so --for is not even parsed when both are given.
        if (!soak_options.replay_file.empty()) return hw::run_soak_replay(soak_options, std::cout, std::cerr);
        if (!soak_duration.empty()) {
            soak_options.wall_seconds = hw::parse_soak_duration(soak_duration);
            if (!soak_options.wall_seconds) {
                std::cerr << "soak: --for needs a duration such as 90s, 20m or 1h, got \"" << soak_duration
                          << "\"\n"
                          << soak_command->help();
                // The same value as kUsageStatus, because a bad duration is a command-line mistake
                // that merely shows up after parsing.
                return 2;
            }
        }
        // The exit status comes back through the last argument and is 0 unless run_soak changes
        // it.
        int status = 0;
        hw::run_soak(soak_options, std::cout, std::cerr, status);
        return status;
    }
    // The count tells a given option from an absent one, which the value cannot: `seed` starts at
    // 0, and 0 is also a seed the user may ask for. The same goes for --seconds, where 0 is within
    // the accepted range.
    if (play_command->count("--seed") > 0) options.seed = seed;
    if (play_command->count("--seconds") > 0) options.window.seconds = options.seconds;
    // An explicit --window skips the display test. Otherwise an empty reason means a window can be
    // opened; any other reason is printed to stderr and play goes on headless.
    if (window_if_display && !options.window.window) {
        if (const std::string why = hw::no_window_reason(); why.empty())
            options.window.window = true;
        else
            std::cerr << "play: " << why << ", playing headless"
                      << (why.starts_with("no display")
                              ? "; with a display the game opens in a window (--screenshot FILE and --record "
                                "DIR draw without one)\n"
                              : "\n");
    }
    // Has to follow the display test above, which may just have turned the window on; done
    // earlier, --window-if-display --size 800x600 would be told that --size is ignored. The
    // options are only reported, and play continues.
    if (!options.window.wanted()) {
        for (const char* window_only : {"--size", "--fullscreen", "--touch", "--gles"})
            if (play_command->count(window_only) > 0)
                std::cerr << "play: " << window_only
                          << " only acts on a window (--window, --record or --screenshot); ignored\n";
    }
    // --realtime fills just the outer field, so the window options need their own copy before play
    // starts.
    options.window.realtime = options.realtime;
    return hw::run_play(options);
}

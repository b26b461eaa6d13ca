// `harvelwind play`: one headless session of the game.

#include "harness/play_session.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/input/input_service.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/prefs/open_preference_store.h"
#include "engine/prefs/preference_listing.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "game/game_scripts.h"
#include "harness/console_commands.h"
#include "harness/interface_view.h"
#include "harness/line_reader.h"
#include "harness/narrator.h"
#include "harness/player_actions.h"
#include "harness/playthrough.h"
#include "harness/progress_summary.h"
#include "harness/realtime_pacer.h"
#include "harness/trace.h"
#include "harness/transcript.h"

namespace hw {

namespace {

/// Longest an input timeline may play before the session gives up on it, seconds.
constexpr double kTimelineLimitSeconds = 3600.0;

/// Files the signal handler removes: the --fresh store's database and its journals, then its
/// folder. A signal handler can only reach plain memory set up beforehand, so this one table is
/// the process's; it holds paths only while a --fresh session runs.
struct FreshCleanup {
    static constexpr int kFiles = 5;
    // Includes the terminating zero; a folder whose paths might not fit is not entered in the
    // table.
    static constexpr std::size_t kLength = 256;
    char paths[kFiles][kLength] = {};
    // volatile sig_atomic_t is the kind of object a signal handler may portably read while the
    // program writes it. It is set only after the paths are complete.
    volatile std::sig_atomic_t armed = 0;
};
FreshCleanup g_fresh_cleanup;

/// The signals that end the process unless handled: each removes the --fresh store first.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// A compile-time constant because it also sizes the array of earlier handlers in FreshStoreFolder.
constexpr int kEndingSignalCount = static_cast<int>(std::size(kEndingSignals));

// Runs inside a signal, so it keeps to calls POSIX allows there (unlink, rmdir, signal, raise) and
// allocates nothing.
extern "C" void remove_fresh_store_and_die(int signal_number) {
    if (g_fresh_cleanup.armed) {
        // Stops before the last slot, which holds the folder: rmdir works only on an empty folder,
        // so the files must go first. A journal that does not exist just makes unlink fail, which
        // is ignored.
        for (int i = 0; i + 1 < FreshCleanup::kFiles; ++i)
            if (g_fresh_cleanup.paths[i][0]) unlink(g_fresh_cleanup.paths[i]);
        rmdir(g_fresh_cleanup.paths[FreshCleanup::kFiles - 1]);
    }
    // The default action must be back before the signal is raised again, or this handler would be
    // entered once more. The process then ends by the signal itself, and its parent sees that.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

/// The temporary folder of a --fresh store, in $TMPDIR (else /tmp); removed when the session ends
/// (after the world and its store are gone, since it is made before them), or when a signal that
/// ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT) comes.
class FreshStoreFolder {
public:
    FreshStoreFolder() {
        // Only an absolute TMPDIR is used; unset, empty or relative values fall back to /tmp.
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") + "/harvelwind-fresh-XXXXXX";
        // mkdtemp fills in the X's inside `pattern` and creates the folder. On failure path_ stays
        // empty, which open_store takes as the sign to play on memory.
        if (const char* made = mkdtemp(pattern.data())) path_ = made;
        // The 32 spare characters cover the longest name added, "/progress.db-journal" with 20,
        // and the final zero. A folder path of 223 characters is the longest accepted. A longer
        // one is still used and removed by the destructor, but no signal handlers are set for it.
        if (path_.empty() || path_.string().size() + 32 >= FreshCleanup::kLength) return;
        const std::string store = (path_ / "progress.db").string();
        // The folder must stay last, since the handler treats the last slot as the one to rmdir.
        const std::string files[FreshCleanup::kFiles] = {store, store + "-wal", store + "-shm",
                                                         store + "-journal", path_.string()};
        for (int i = 0; i < FreshCleanup::kFiles; ++i)
            std::strncpy(g_fresh_cleanup.paths[i], files[i].c_str(), FreshCleanup::kLength - 1);
        // Armed after the paths are copied and before the handlers are installed, so the handler
        // never runs on a half-filled table.
        g_fresh_cleanup.armed = 1;
        for (int i = 0; i < kEndingSignalCount; ++i)
            previous_[i] = std::signal(kEndingSignals[i], remove_fresh_store_and_die);
        handlers_set_ = true;
    }
    // A copy would remove the same folder and put back the same handlers a second time.
    FreshStoreFolder(const FreshStoreFolder&) = delete;
    FreshStoreFolder& operator=(const FreshStoreFolder&) = delete;
    ~FreshStoreFolder() {
        // The error_code form reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
        if (!handlers_set_) return;
        // Disarmed before the earlier handlers return, so a signal arriving in between ends the
        // process without touching the paths again.
        g_fresh_cleanup.armed = 0;
        for (int i = 0; i < kEndingSignalCount; ++i)
            std::signal(kEndingSignals[i], previous_[i]);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool handlers_set_ = false;
    void (*previous_[kEndingSignalCount])(int) = {};
};

// A --fresh session ignores prefs_path altogether. Without a temporary folder it gets a memory
// store, which starts just as empty.
std::unique_ptr<PreferenceStore> open_store(const PlayOptions& options, const FreshStoreFolder* fresh,
                                            Log& log) {
    if (fresh) {
        if (fresh->path().empty()) return std::make_unique<MemoryPreferenceStore>();
        return open_preference_store(fresh->path() / "progress.db", log);
    }
    const std::filesystem::path path =
        options.prefs_path.empty() ? default_store_path() : std::filesystem::path(options.prefs_path);
    return open_preference_store(path, log);
}

std::string build_list_text(const World& world) {
    std::string names;
    // The opening quote travels with the separator: two scenes give "a", "b", and an empty list
    // gives an empty text.
    for (const std::string& name : world.build_list())
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
    return names;
}

void add_scene_files(World& world, const std::string& content_dir) {
    FileSceneOptions scene_files;
    scene_files.audio_root = content_dir;
    world.add_scene_source(
        std::make_shared<FileSceneSource>(std::make_shared<DiskContentFiles>(content_dir), scene_files));
}

// Steps the world directly, without the console: first until the timeline ends, then for --seconds
// more. A request to quit stops either loop.
int play_timeline(World& world, const PlayOptions& options, bool watched) {
    InputTimelineResult timeline = load_input_timeline(options.input_file);
    if (!timeline.ok()) {
        for (const std::string& error : timeline.errors)
            std::fprintf(stderr, "play: %s\n", error.c_str());
        return 2;
    }
    InputService* input = input_service(world);
    if (!input) {
        std::fprintf(stderr, "play: the game has no input service to play %s\n", options.input_file.c_str());
        return 2;
    }
    input->play(std::move(timeline.timeline));
    // Frames are paced when --realtime asks for it or when a live window shows them.
    RealtimePacer pacer(options.frame, options.realtime || watched);
    // plan_session has already refused a frame length that is not above zero, so the division
    // holds. With 0.02 s frames the limit is 180000 frames; reaching it ends the loop without an
    // error.
    const auto limit = static_cast<std::uint64_t>(kTimelineLimitSeconds / options.frame);
    for (std::uint64_t frame = 0; frame < limit && !input->timeline_finished() && !world.quit_requested();
         ++frame) {
        pacer.wait();
        world.step(options.frame);
    }
    // Adding 0.5 rounds to the nearest frame. One second at 0.1f divides to slightly under 10,
    // which plain truncation would turn into 9 frames.
    const auto after = static_cast<std::uint64_t>(static_cast<double>(options.seconds) / options.frame + 0.5);
    for (std::uint64_t frame = 0; frame < after && !world.quit_requested(); ++frame) {
        pacer.wait();
        world.step(options.frame);
    }
    return 0;
}

/// `--window` when the window could not be opened: the bundled playthrough, as `harvelwind play`
/// plays headless.
int play_headless_fallback(Console& console, const std::filesystem::path& content, std::string& failure) {
    const Playthrough playthrough = load_playthrough(content / "playthrough", content.parent_path());
    if (!playthrough.ok()) {
        std::printf("playthrough: %s\n", playthrough.error.c_str());
        return 2;
    }
    // `failure` belongs to run_play, which writes it to the transcript after the window has been
    // finished.
    return run_playthrough(console, playthrough, failure) ? 0 : 1;
}

int play_console(Console& console, Transcript& transcript) {
    LineReader reader(stdin, stdout);
    int status = kPlayedThrough;
    std::string line;
    while (reader.read("> ", line)) {
        // A failed command does not end the session, but the status stays kCommandFailed even when
        // later commands succeed.
        CommandResult result = console.run_line(line);
        if (!result.ok) {
            transcript.alert(result.error);
            status = kCommandFailed;
        }
        if (result.quit) break;
    }
    // Ending the input at a terminal leaves the cursor behind the prompt, so the next output would
    // start on that line.
    if (reader.interactive()) std::fputc('\n', stdout);
    return status;
}

/// True when `store` is the memory stand-in open_preference_store gives for a file it cannot use.
bool store_unusable(const PreferenceStore& store, const PlayOptions& options, const FreshStoreFolder* fresh) {
    // The store's type is the only sign of a fallback, so every other kind of store counts as
    // usable.
    if (!dynamic_cast<const MemoryPreferenceStore*>(&store)) return false;
    // A memory store is expected only when --fresh found no temporary folder, because open_store
    // chose it on purpose. In the other cases a file was meant to be opened, so the answer is
    // true.
    return !(fresh && fresh->path().empty()) || !options.fresh;
}

}  // namespace

namespace {

/// What `harvelwind play` was asked to do, settled before the world is made.
struct PlaySessionPlan {
    SettingsResult settings;
    WindowPlayOptions window;  ///< the window options, without the window when there is no display
    bool timeline_mode = false;
    bool console_mode = false;
    bool by_hand = false;  ///< --window alone: the player drives
    // Loaded only when no other mode applies; in the console, timeline and by-hand modes it stays
    // as constructed.
    Playthrough playthrough;
};

/// Reads the settings and the route and settles the mode of play; nothing (with the message
/// printed) when the options or files cannot be played.
std::optional<PlaySessionPlan> plan_session(const PlayOptions& options) {
    PlaySessionPlan plan;
    const std::filesystem::path content = options.content_dir;
    const std::filesystem::path settings_path = options.settings_path.empty()
                                                    ? content / "settings.toml"
                                                    : std::filesystem::path(options.settings_path);
    plan.settings = load_settings(settings_path);
    if (!plan.settings.ok()) {
        for (const auto& error : plan.settings.errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        return std::nullopt;
    }
    // Written as negated comparisons so that NaN is refused too: `frame <= 0` would let it
    // through. play_timeline relies on this when it divides by the frame length.
    if (!(options.frame > 0.0f) || !(options.seconds >= 0.0f)) {
        std::fprintf(stderr, "play: --frame must be > 0 and --seconds >= 0\n");
        return std::nullopt;
    }
    // A seed from the command line replaces the one in the settings file for this run.
    if (options.seed) plan.settings.settings.ads.simulation.seed = *options.seed;
    // With no display nobody can play or watch the window: the session plays headless, and the
    // files asked for are drawn offscreen.
    plan.window = options.window;
    if (plan.window.window)
        if (const std::string why = no_window_reason(); !why.empty()) {
            // Only the plan's copy is changed; the console test below still reads the request in
            // `options`.
            plan.window.window = false;
            std::fprintf(stderr, "window: %s; playing headless%s\n", why.c_str(),
                         plan.window.wanted()
                             ? ", drawing the files asked for offscreen"
                             : " (--record DIR and --screenshot FILE draw without a display)");
        }
    plan.timeline_mode = !options.input_file.empty();
    // A scene on its own, such as `--scene garage`, opens the console. Together with a window, a
    // route or a timeline it only picks where that session starts. Because the requested window is
    // tested, a missing display does not turn `--window --scene garage` into a console session.
    plan.console_mode = options.console || (!options.window.window && !options.scene.empty() &&
                                            options.playthrough.empty() && !plan.timeline_mode);
    if (plan.console_mode && plan.timeline_mode) {
        std::fprintf(stderr, "play: --console and --input cannot be used together\n");
        return std::nullopt;
    }
    // `--window` alone plays by hand; with a route, an input timeline or the console, the window
    // shows that session.
    plan.by_hand =
        plan.window.window && options.playthrough.empty() && !plan.console_mode && !plan.timeline_mode;
    // Loading the route here reports a bad one before a store or world is made. A by-hand session
    // loads none yet; if its window fails to open later, play_headless_fallback loads the bundled
    // one.
    if (!plan.console_mode && !plan.timeline_mode && !plan.by_hand) {
        const std::filesystem::path source = options.playthrough.empty()
                                                 ? content / "playthrough"
                                                 : std::filesystem::path(options.playthrough);
        plan.playthrough = load_playthrough(source, content.parent_path());
        if (!plan.playthrough.ok()) {
            std::printf("playthrough: %s\n", plan.playthrough.error.c_str());
            return std::nullopt;
        }
    }
    return plan;
}

/// The log sink's options for `options`: the ad network's own lines when asked, and the trace
/// (straight to stdout under --quiet, else into the transcript).
TranscriptLogSink::Options sink_options_for(const PlayOptions& options, Transcript& transcript) {
    // Without --trace the trace callback stays unset. The callback that writes to the transcript
    // holds a reference, so the transcript must outlive each sink made from these options.
    TranscriptLogSink::Options sink_options;
    sink_options.print_ads = options.ads_log;
    if (options.trace && options.quiet)
        sink_options.trace = [](std::string_view line) {
            // A string_view need not end in a zero, so the line is written by length. The flush
            // puts each line out at once, even if the run ends abruptly.
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        };
    else if (options.trace)
        sink_options.trace = [&transcript](std::string_view line) { transcript.line(line); };
    return sink_options;
}

/// Tells what the session could not save: the store was unusable from the start (the game played
/// on memory), or writes it refused are still unsaved after one more try. True when either holds.
bool tell_store_trouble(World& world, Transcript& transcript, bool unusable_store) {
    // Returns before the retry below, because the memory store has no file behind it to try again.
    if (unusable_store) {
        transcript.line(
            "play: the progress store could not be used; this run played on memory and saved nothing");
        return true;
    }
    // The one last try; true means nothing is left unsaved, so there is nothing to tell.
    if (world.prefs().retry_unsaved()) return false;
    std::string keys;
    for (const std::string& key : world.prefs().unsaved_keys())
        keys += (keys.empty() ? "" : ", ") + format_preference_key(key);
    transcript.line("play: some progress was not saved (the store refused its writes): " + keys +
                    " hold this run's values only in memory");
    return true;
}

/// The session's last lines: the time played and the progress summary.
void tell_ending(World& world, Transcript& transcript) {
    transcript.line("-- played " + format_number(world.unscaled_time()) + " s in " +
                    std::to_string(world.frame_count()) + " frames, ending in \"" + world.scene_name() +
                    "\"");
    for (const std::string& line : progress_summary(world.prefs()))
        transcript.line(line);
}

}  // namespace

// Settles the plan, then makes transcript, store and world in that order, plays one mode and tells
// the ending. An early return relies on the same destruction order as a normal end.
int run_play(const PlayOptions& options) {
    std::optional<PlaySessionPlan> plan = plan_session(options);
    if (!plan) return kCouldNotStart;
    const std::filesystem::path content = options.content_dir;
    SettingsResult& settings = plan->settings;
    const WindowPlayOptions& window_options = plan->window;
    const bool timeline_mode = plan->timeline_mode;
    const bool console_mode = plan->console_mode;
    const bool by_hand = plan->by_hand;
    const Playthrough& playthrough = plan->playthrough;

    // Declared before the logs and the world, so it outlives the sinks and the narrator that write
    // into it.
    Transcript transcript(stdout);
    transcript.set_muted(options.quiet);
    const TranscriptLogSink::Options sink_options = sink_options_for(options, transcript);
    // The store is opened before the world and its log exist, so messages from opening it need a
    // log of their own.
    Log boot_log;
    boot_log.add_sink(std::make_shared<TranscriptLogSink>(transcript, sink_options));
    std::unique_ptr<FreshStoreFolder> fresh;
    if (options.fresh) fresh = std::make_unique<FreshStoreFolder>();
    std::unique_ptr<PreferenceStore> store = open_store(options, fresh.get(), boot_log);
    // Has to be asked now: the store is moved into the world below, and this pointer is empty
    // afterwards.
    const bool unusable_store = store_unusable(*store, options, fresh.get());

    int status = 0;
    {
        // The inner scope destroys the world, and the store it took over, before `fresh` removes
        // the folder.
        World world(settings.settings.time, std::move(store));
        world.log().add_sink(std::make_shared<TranscriptLogSink>(transcript, sink_options));
        world.set_build_list(settings.settings.build_list);
        install_services(world, settings.settings);
        register_game_scripts(world.scripts());
        add_scene_files(world, content.string());
        // The world owns the narrator; the reference serves the console and the last catch_up.
        Narrator& narrator = world.add_service<Narrator>(std::make_unique<Narrator>(world, transcript));
        if (options.trace && options.quiet)
            install_trace(world, stdout);
        else if (options.trace)
            install_trace(world, [&transcript](std::string_view line) { transcript.line(line); });

        // Declared after the world, so the window session is gone before the world it shows.
        std::unique_ptr<WindowSession> window;
        if (window_options.wanted()) {
            std::string error;
            window = open_window_session(world, window_options, options.content_dir, options.quiet, error);
            // Without a window the requested pictures could not be made, so the run stops here.
            // When only a live window was wanted, play goes on headless.
            if (!window && (!window_options.screenshot.empty() || window_options.recording())) {
                transcript.alert("play: no window to draw " +
                                 std::string(window_options.recording() ? "--record" : "--screenshot") +
                                 " in (" + error + "); nothing was played");
                return kCouldNotStart;
            }
            if (!window)
                std::fprintf(
                    stderr,
                    "window: %s; playing headless (--record DIR and --screenshot FILE draw without a "
                    "display)\n",
                    error.c_str());
        }

        if (options.scene.empty())
            world.load_scene(0);
        else
            world.load_scene(options.scene);
        // This step of zero seconds stands between the load and the test of its result, so no game
        // time has passed when the scene is checked.
        world.step(0.0f);
        if (world.scene_index() < 0) {
            if (!options.scene.empty())
                transcript.alert("play: the start scene \"" + options.scene +
                                 "\" could not be loaded (one of the build list: " + build_list_text(world) +
                                 ")");
            else if (world.build_list().empty())
                transcript.alert("play: the build list has no scene to start in");
            else
                transcript.alert("play: the first scene of the build list, \"" + world.build_list().front() +
                                 "\", could not be loaded (the build list: " + build_list_text(world) + ")");
            return kCouldNotStart;
        }

        ConsoleOptions console_options;
        console_options.frame = options.frame;
        console_options.realtime = options.realtime || (window && window->live());
        // Commands typed at a terminal are already on the screen; those from a pipe or a route are
        // echoed so that the transcript shows them.
        console_options.echo = !console_mode || isatty(STDIN_FILENO) == 0;
        // play_timeline steps the world itself and counts its own seconds, so the console gets no
        // limit in that mode.
        if (!timeline_mode) console_options.seconds_to_play = window_options.seconds;
        Console console(world, transcript, console_options);
        console.set_narrator(&narrator);
        std::string failure;
        // Playing by hand leaves `status` at 0. A by-hand plan whose window failed to open plays
        // the bundled route instead.
        if (by_hand && window)
            window->play_by_hand(options.frame);
        else if (by_hand)
            status = play_headless_fallback(console, content, failure);
        else if (timeline_mode)
            status = play_timeline(world, options, window && window->live());
        else if (console_mode)
            status = play_console(console, transcript);
        else
            status = run_playthrough(console, playthrough, failure) ? kPlayedThrough : kCommandFailed;
        // Comes before the last catch_up, so that whatever letting go changes can still be told.
        console.let_go();
        narrator.catch_up(world);
        // Unmuted only after the last narration: under --quiet the events stay hidden, but the
        // ending and any trouble are shown.
        transcript.set_muted(false);
        if (status == kCouldNotStart) return status;
        // finish() runs whatever the status is, but its failure replaces only a success, so an
        // earlier failure keeps its own code.
        if (window && !window->finish(transcript) && status == kPlayedThrough) status = kCommandFailed;
        if (!failure.empty()) transcript.line(failure);
        if (console.out_of_time())
            transcript.line("-- stopped after --seconds " + format_number(*window_options.seconds));
        // The call stands left of && so that the trouble is told even when the status already says
        // something else.
        if (tell_store_trouble(world, transcript, unusable_store) && status == kPlayedThrough)
            status = kStoreUnusable;
        // Reads the world's clock and store, so it has to run before the scope closes.
        tell_ending(world, transcript);
    }
    return status;
}

}  // namespace hw

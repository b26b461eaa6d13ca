#pragma once
// `harvelwind play`: one headless session of the game, driven by a playthrough, the console or an
// input timeline, ending with the progress summary.

#include <cstdint>
#include <optional>
#include <string>

#include "harness/window_play.h"

namespace hw {

/// Options of `harvelwind play`.
struct PlayOptions {
    std::string content_dir;            ///< the bundled content folder
    std::string settings_path;          ///< settings file ("" : settings.toml in the content folder)
    std::string prefs_path;             ///< progress store file ("": the player's default store)
    bool fresh = false;                 ///< play on an empty temporary store, removed at the end
    std::string scene;                  ///< scene to start in ("": the first of the build list)
    float frame = 1.0f / 60.0f;         ///< real seconds per frame
    float seconds = 6.0f;               ///< with an input timeline: seconds played after it ends
    std::optional<std::uint64_t> seed;  ///< replaces the simulated ad network's seed
    bool realtime = false;              ///< pace frames to the wall clock
    bool console = false;               ///< read commands from standard input
    std::string input_file;             ///< play this input timeline instead of commands
    std::string playthrough;            ///< folder or file of commands ("": content/playthrough)
    bool trace = false;                 ///< trace store writes and scene events
    bool quiet = false;                 ///< print only the summary (and failures)
    bool ads_log = false;               ///< print the simulated ad network's own "ads:" lines
    WindowPlayOptions window;           ///< the window, its recording and screenshot
};

/// Exit statuses of `harvelwind play`.
inline constexpr int kPlayedThrough = 0;
inline constexpr int kCommandFailed = 1;
inline constexpr int kCouldNotStart = 2;
inline constexpr int kStoreUnusable = 3;

/// Plays one session as `options` say; stdout gets the transcript and the summary. With the
/// window options the session is also shown in a window (played by hand when no playthrough,
/// input or console is asked for; with no display nobody can, so the session plays headless and
/// draws its files offscreen); a window that cannot open leaves the session headless, but when it
/// was to draw --screenshot or --record the session ends before playing with kCouldNotStart.
/// `--seconds` ends the route or the console after that much play (with --input it is the time
/// played after the timeline). With
/// `--scene` and neither a playthrough nor a timeline, the console opens in that scene (the window,
/// when there is one, is played by hand instead). Returns the exit status: kPlayedThrough,
/// kCommandFailed (a playthrough or console command failed), kCouldNotStart (bad settings, options,
/// timeline or start scene) or kStoreUnusable (some progress was not saved: the store could not be
/// used at all and the game played on memory, or it refused writes that were still unsaved at the
/// end, whose keys the summary names). Failures are printed under --quiet too. SIGINT, SIGTERM,
/// SIGHUP and SIGQUIT during --fresh remove the temporary store before the process ends by the signal.
int run_play(const PlayOptions& options);

}  // namespace hw

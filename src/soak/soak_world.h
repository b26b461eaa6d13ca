#pragma once
// One soak world: lives of random play on fresh progress stores, checked frame by frame, and the
// replay of a recorded life.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "harness/console_commands.h"
#include "harness/transcript.h"
#include "platform/world.h"
#include "soak/soak_invariants.h"
#include "soak/soak_store.h"

namespace hw {

/// What every soak world and replay is built from: the game's settings and content.
struct SoakSetup {
    Settings settings;
    std::string content_dir;
    SoakFault plant = SoakFault::kNone;  ///< a fault planted in every store, to prove the checks
};

/// One game of a soak world, from its start scene on a fresh store until it ended.
struct SoakLife {
    int index = 0;                   ///< 0 for the world's first game
    std::string start_scene;         ///< the scene it started in
    std::uint64_t ad_seed = 0;       ///< seed of the simulated ad network
    float frame = 1.0f / 60.0f;      ///< real seconds per frame (`play --frame`)
    std::vector<std::string> lines;  ///< the console lines played, in order (comments included)
    std::string end;                 ///< why it ended ("time is up", "the game asked to quit", ...)
    std::uint64_t frames = 0;        ///< frames its world ran, the start scene's first frame included
    std::string end_scene;           ///< the scene it ended in
};

/// Counts of a soak world (or of a whole soak, added up).
struct SoakStats {
    double seconds = 0.0;       ///< real seconds of play (frames times the frame length)
    double game_seconds = 0.0;  ///< game time played (scaled by the time scale)
    std::uint64_t frames = 0;
    std::uint64_t commands = 0;
    std::uint64_t clicks = 0;
    int lives = 0;
    int kills = 0;                            ///< store kills survived
    std::uint64_t writes_before_kills = 0;    ///< writes the killed writers had finished
    std::map<std::string, int> coin_changes;  ///< coin balance changes checked, by kind
    std::map<std::string, int> ledger;        ///< entries of the stores' books, by cause
    std::int64_t coins_booked = 0;            ///< coins earned in all the books, purchases taken off
    int commands_failed = 0;  ///< lives that ended on a command that failed (an autopilot timeout)
    std::set<std::string> scenes;
    std::map<std::string, SceneCoverage> coverage;
    std::map<std::string, int> allowed_lines;
    std::map<std::string, int> life_ends;  ///< why lives ended, with counts
    std::vector<std::string> actions;      ///< the random player's actions in use

    /// Adds `other` to these counts.
    void add(const SoakStats& other);
};

/// The outcome of one soak world.
struct SoakWorldResult {
    int world = 0;
    SoakStats stats;
    std::optional<SoakFailure> failure;
    SoakLife failing_life;  ///< the life that broke a rule (set with `failure`)
};

/// Which world to play and how long.
struct SoakWorldPlan {
    std::uint64_t seed = 1;              ///< the soak's seed
    int world = 0;                       ///< this world's index
    double seconds = 120.0;              ///< real seconds of play
    std::filesystem::path store_folder;  ///< where this world's store files live
};

/// Told of each life as it starts, of each line before it plays (so a crash leaves the lines that
/// led to it behind) and of each life as it ends.
struct SoakRecorder {
    std::function<void(const SoakLife& life)> life_started;
    std::function<void(const std::string& line)> line_played;
    std::function<void(const SoakLife& life)> life_ended;
};

/// A world of the game set up as `harvelwind play` sets it up (settings, services, scripts, scene
/// files, the start scene loaded and its first frame run) for the start, ad seed and frame length
/// of `life`, with a SoakWatch checking it and the progress store in a SoakStore under
/// `store_folder`. Owns its world.
class SoakGame {
public:
    SoakGame(const SoakSetup& setup, const SoakLife& life, const std::filesystem::path& store_folder);
    ~SoakGame();
    SoakGame(const SoakGame&) = delete;
    SoakGame& operator=(const SoakGame&) = delete;

    /// False when the store could not be opened or the start scene did not load (`watch()` holds
    /// the failure).
    bool started() const { return started_; }
    World& world() { return *world_; }
    Console& console() { return *console_; }
    SoakWatch& watch() { return *watch_; }
    SoakStore& store() { return *store_; }
    /// What the console said (kept, never printed).
    const Transcript& transcript() const { return transcript_; }

private:
    Transcript transcript_{nullptr};
    std::unique_ptr<World> world_;
    SoakWatch* watch_ = nullptr;
    SoakStore* store_ = nullptr;
    std::unique_ptr<Console> console_;
    bool started_ = false;
};

/// How one life of random play goes.
struct SoakLifePlan {
    std::uint64_t player_seed = 1;       ///< seed of the random player and of the store kills
    double seconds = 120.0;              ///< real seconds of play at most
    std::filesystem::path store_folder;  ///< where the life's store files live
};

/// The outcome of one life.
struct SoakLifeResult {
    SoakLife life;  ///< the start it was given, with the lines played and how it ended
    SoakStats stats;
    std::optional<SoakFailure> failure;
    bool started = false;  ///< false when the store or the start scene could not be set up
};

/// Plays one life from the start scene, ad seed and frame length of `start` on a fresh store: the
/// random player's lines until the time is up, the game quits, a command fails or a rule breaks;
/// the store is killed and reopened every 15 to 60 s of play. Buttons that quit the game are added
/// to `quit_buttons` (which the player presses only now and then).
SoakLifeResult play_soak_life(const SoakSetup& setup, const SoakLife& start, const SoakLifePlan& plan,
                              std::set<std::string>& quit_buttons, const SoakRecorder& recorder = {});

/// Plays one soak world: lives of random play until `plan.seconds` are played or a rule breaks.
/// Each life starts on a fresh store (the first in the first scene of the build list, later ones
/// now and then in another scene of it), kills and reopens its store now and then, and ends when
/// the time is up, the game quits or a command fails (an autopilot that did not get there), as a
/// playthrough would end there.
SoakWorldResult play_soak_world(const SoakSetup& setup, const SoakWorldPlan& plan,
                                const SoakRecorder& recorder = {});

/// The outcome of replaying a life's lines.
struct SoakReplay {
    std::optional<SoakFailure> failure;  ///< the rule the replay broke, if any
    std::string command_failure;         ///< the playthrough's failure line, if a command failed
    std::uint64_t frames = 0;
    std::string scene;  ///< the scene it ended in
    std::int32_t coins = 0;
};

/// Replays `life` exactly as `harvelwind play --fresh --seed AD_SEED --scene START --frame FRAME
/// --playthrough FILE` would play its lines, with the soak's checks on. `store_folder` holds the replay's
/// store.
SoakReplay replay_soak_life(const SoakSetup& setup, const SoakLife& life,
                            const std::filesystem::path& store_folder);

}  // namespace hw

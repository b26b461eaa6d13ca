#pragma once
// What a soak world checks while the random player plays, and what it saw of each scene.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/world.h"
#include "soak/soak_ledger.h"

namespace hw {

/// The first broken rule of a soak world.
struct SoakFailure {
    std::string kind;  ///< "error-log", "coins", "ledger", "records", "trial", "store", "time-scale",
                       ///< "dead-end", "exception", "crash", "start"
    std::string detail;       ///< one line saying what broke
    std::string scene;        ///< the scene playing when it broke
    std::uint64_t frame = 0;  ///< the world's frame count then
    /// What must match for a replay to count as the same failure: the kind and, for log lines,
    /// exceptions and crashes, the line, the exception or the signal (the numbers in other details
    /// change as a script is shrunk).
    std::string signature() const;
};

/// An engine log line (warning or error) a scene is known to write, with the reason it is fine.
struct AllowedLogLine {
    std::string_view scene;   ///< the scene it is allowed in ("" in every scene)
    std::string_view starts;  ///< the line starts with this text
    std::string_view reason;  ///< why this is not a fault
};
/// The allow list the soak plays with.
const std::vector<AllowedLogLine>& soak_allowed_log_lines();

/// The time scales the game sets (menus 1, mission area 0.02, after a mission 0.05, after a
/// parking finish 0.1, pause and game over 0).
bool is_game_time_scale(float scale);

/// What one scene showed and what of it was used, by object path.
struct SceneCoverage {
    std::set<std::string> buttons_seen;      ///< active, interactable buttons seen
    std::set<std::string> buttons_pressed;   ///< buttons the player clicked
    std::set<std::string> triggers_seen;     ///< active trigger colliders seen
    std::set<std::string> triggers_reached;  ///< triggers the player's object came inside
    std::set<std::string> triggers_all;      ///< every trigger collider of the scene, active or not
};

/// The checks of one soak world, as a service (frame and time-scale hooks) with a log sink and a
/// coin observer fed by the world's store, keeping the store's books (SoakLedger: every write, the
/// coins taken and finishes reached as their objects go, the rewarded videos' payouts from the
/// log) and settling them at the end of every frame. The first broken rule is kept, and the world is asked to
/// quit so the console stops at that very frame (as it would in a replay). Owned by the world.
class SoakWatch final : public WorldService, public LogSink {
public:
    /// Real seconds without any way out of a scene (no interactable button, and no trigger while
    /// the game runs) that count as a dead end.
    static constexpr double kDeadEndSeconds = 90.0;
    /// Frames between two looks at the scene for coverage and the dead-end check.
    static constexpr std::uint64_t kSceneLookFrames = 15;

    explicit SoakWatch(World& world) : world_(world) {}

    void on_frame_end(World& world) override;
    void on_time_scale_changed(World& world, float before, float after) override;
    void on_scene_loaded(World& world) override;
    void on_object_removed(GameObject& object) override;
    void write(LogLevel level, std::string_view text) override;

    /// Notes a write of the world's store in the books and checks the records' and the time trials'
    /// rules on it (called by the store's observer).
    void on_store_write(std::string_view key, const PreferenceValue& before, const PreferenceValue& after);
    /// The books of the world's store.
    const SoakLedger& ledger() const { return ledger_; }

    /// Checks one write of "AllScore" (called by the store's observer): the balance stays at least
    /// 0 and each change is one the game makes (a coin, a finish's running score, a reward, a car's
    /// price, all parking levels).
    void on_coins_written(std::int32_t before, std::int32_t after);
    /// Checks one write of a course's best time ("record.<course>.best"): a record never gets
    /// worse, so once a best is held a later one is never slower nor cleared.
    void on_best_time_written(std::string_view key, std::int32_t before, std::int32_t after);
    /// Checks one write of a record key ("record.<course>.<field>", not the trial or ghost switches):
    /// a record changes only at a finish (a finish trigger of the scene is going in this frame), and a
    /// ghost written with it replays to that finish: it reads back, holds one pose per fixed step of
    /// the best time stored with it (within one step), and its last pose is where the car that took
    /// the finish is, touching the finish trigger (within one fixed step of its travel).
    void on_record_written(std::string_view key, const PreferenceValue& after);
    /// Checks a write while the scene plays a time trial: a trial pays nothing and unlocks nothing, so
    /// coins come in only from rewards (5000) and no mission, stage or parking key becomes "On".
    void on_write_in_trial(std::string_view key, const PreferenceValue& before, const PreferenceValue& after);
    /// True when the scene plays a time trial (its record keeper says so).
    bool playing_trial() const;
    /// Records a failure found outside the hooks (a store kill, an exception); the first one wins.
    void fail(std::string kind, std::string detail);
    /// Notes a click by the player for coverage.
    void note_click(const std::string& path);

    /// The first broken rule, if any.
    const std::optional<SoakFailure>& failure() const { return failure_; }
    /// Coverage by scene name.
    const std::map<std::string, SceneCoverage>& coverage() const { return coverage_; }
    /// Writes of "AllScore" checked so far, by what the change was ("coin +100", "a car's price"...).
    const std::map<std::string, int>& coin_changes() const { return coin_changes_; }
    /// Allowed log lines seen, by their allow-list text.
    const std::map<std::string, int>& allowed_seen() const { return allowed_seen_; }

private:
    void look_at_scene();
    void settle_books();

    World& world_;
    std::optional<SoakFailure> failure_;
    std::map<std::string, SceneCoverage> coverage_;
    std::map<std::string, int> allowed_seen_;
    std::uint64_t frames_since_look_ = 0;
    std::map<std::string, int> coin_changes_;
    double seconds_without_way_out_ = 0.0;
    SoakLedger ledger_;
};

/// Adds a SoakWatch to `world` as a service and as a sink of its log; the world owns it. Clear the
/// log's sinks before the world goes if the world's teardown may still log.
SoakWatch& install_soak_watch(World& world);

}  // namespace hw

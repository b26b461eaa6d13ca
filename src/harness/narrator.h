#pragma once
// Tells, in short lines, what a player of the headless game sees happen.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness/transcript.h"
#include "platform/world.h"

namespace hw {

/// A world service that narrates the run into a transcript: scene loads (`== scene "garage"`),
/// interface panels shown and hidden (`   shows Canvas/Finish`, `   hides Canvas/Asli`; a panel
/// whose parent panel changed with it is left out), the coin balance ("AllScore", watched at the
/// end of every frame: `   coins 1000 -> 1500 (+500)`), time scale changes
/// (`   time scale 1 -> 0.05`), the game asking to quit, and what happens to the player: a mission
/// trigger taken (`   start taken: PATH`, `   checkpoint taken: PATH`, `   finish taken: PATH`
/// only when the finish trigger removed itself), the mission clock running out (`   time ran out:
/// PATH`),
/// a coin picked up (`   coin picked up: PATH`), a hit (`   hit: health 100 -> 85`,
/// `   hit: lives 3 -> 2`), the wanted state ("mojremcar": `   wanted: the police are after you`,
/// `   fine paid: no longer wanted`), and on foot the character's clip (`   on foot: run`) and
/// its landings below where it left the ground (`   on foot: lands after a drop of 12.0 m`), the
/// records' lines (`   split Checkpoint 1  12.34 s  -0.84 s ahead`, `   finish ... New record`), and once
/// when the store stops saving progress (a full disk: `   notice: your progress is not being saved
/// right now; ...`) and once when it saves again (`   notice: your progress is being saved again`),
/// as the world's UnsavedProgressRetry tells the player (without one: as the store has keys unsaved).
/// Deterministic: the same run gives the same lines. Added to the world by the play session; the transcript
/// must outlive it.
class Narrator final : public WorldService {
public:
    /// A narrator for `world` writing into `transcript`; starts from the world's current coins
    /// and shown panels without telling them.
    Narrator(World& world, Transcript& transcript);

    void on_frame_end(World& world) override;
    void on_object_active_changed(GameObject&, bool) override { panels_dirty_ = true; }
    void on_object_removed(GameObject& object) override;
    void on_object_switched(GameObject& object, bool active) override;
    void on_scene_loaded(World& world) override;
    void on_time_scale_changed(World& world, float before, float after) override;

    /// Tells what changed since the last time, now (the console calls it before `look`).
    void catch_up(World& world);

private:
    void tell_panels(World& world);
    void tell_coins(World& world);
    void tell_player(World& world);
    void tell_wanted(World& world);
    void tell_on_foot(World& world);
    void tell_saving(World& world);

    Transcript& transcript_;
    std::vector<std::string> pending_;  ///< trigger and coin lines of this frame, told at its end
    ObjectRef player_;                  ///< the car or character whose health and lives are watched
    std::optional<int> health_;
    std::optional<int> lives_;
    std::string clip_;       ///< the on-foot clip last told
    float fall_top_ = 0.0f;  ///< highest point of the current jump or fall
    bool airborne_ = false;  ///< the character's controller has it off the ground
    std::vector<std::string> shown_;
    std::int32_t coins_ = 0;
    std::int32_t wanted_ = 0;
    bool panels_dirty_ = true;
    bool quit_told_ = false;
    bool saving_ = true;  ///< progress was being saved at the last look (the retry service's word)
};

}  // namespace hw

#pragma once
// Progress the store could not write, while the game plays: tried again, and shown to the player.

#include <string_view>

#include "platform/handles.h"
#include "platform/world.h"

namespace hw {

/// A world service that asks the world's store to save its unsaved keys again once a second of
/// play has passed since the last try (writes that succeed also try them, in the store itself),
/// so progress left in memory by a full disk reaches the file soon after space comes back. Once
/// keys are unsaved the screen shows a notice at its top ("Saving notice", the words below; put
/// back after a scene load); once the store has saved everything for kSettledSeconds of play (a
/// nearly full disk takes some writes and refuses others) the notice says so for a few seconds
/// and goes. So the player is told once each time saving stops, and once when it works again.
class UnsavedProgressRetry final : public WorldService {
public:
    /// Seconds of play between two tries.
    static constexpr float kRetrySeconds = 1.0f;
    /// Seconds of play with nothing unsaved before the player is told that saving works again.
    static constexpr float kSettledSeconds = 2.0f;
    /// Seconds the notice says that saving works again before it goes.
    static constexpr float kSavedAgainSeconds = 3.0f;
    /// The notice's name and words.
    static constexpr std::string_view kNoticeName = "Saving notice";
    static constexpr std::string_view kNotSavedWords =
        "Your progress is not being saved right now. Play on: the game keeps trying.";
    static constexpr std::string_view kSavedAgainWords = "Your progress is being saved again.";

    void on_frame_end(World& world) override;
    /// False from the first unsaved key until saving has worked again for kSettledSeconds: what
    /// the player was last told.
    bool progress_saved() const { return saving_; }

private:
    void show(World& world, std::string_view words);

    float since_try_ = 0.0f;
    bool saving_ = true;            ///< what the player was last told
    float settled_for_ = 0.0f;      ///< seconds of play with nothing unsaved since saving stopped
    float saved_again_for_ = 0.0f;  ///< seconds the "saved again" words have been up
    ObjectRef notice_;
};

/// Adds an UnsavedProgressRetry to `world`.
void install_unsaved_progress_retry(World& world);

}  // namespace hw

#pragma once
// Trying again to save progress the store could not write, while the game plays.

#include "platform/world.h"

namespace hw {

/// A world service that asks the world's store to save its unsaved keys again once a second of
/// play has passed since the last try (writes that succeed also try them, in the store itself),
/// so progress left in memory by a full disk reaches the file soon after space comes back.
class UnsavedProgressRetry final : public WorldService {
public:
    /// Seconds of play between two tries.
    static constexpr float kRetrySeconds = 1.0f;

    void on_frame_end(World& world) override;

private:
    float since_try_ = 0.0f;
};

/// Adds an UnsavedProgressRetry to `world`.
void install_unsaved_progress_retry(World& world);

}  // namespace hw

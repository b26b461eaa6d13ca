#pragma once
// The adaptive quality: a ladder of ever cheaper profiles below the player's chosen level, and the
// governor that climbs it from the measured frame times.

#include <vector>

#include "engine/view/quality_profile.h"

namespace hw::view {

/// Lowest share of the window's pixels the 3D view is ever drawn at.
inline constexpr float kMinRenderScale = 0.5f;

/// The rungs from `ceiling` (rung 0, the chosen level) down to the cheapest picture: multisampling
/// off, the four-tap filter to one, the shadow map to 1024 then 512 texels over a shorter reach,
/// the render scale down in steps, the draw distance and the detail of far props, shadows off, and
/// at last a render scale of kMinRenderScale. Every rung's render scale is at most `scale_cap`
/// (never below kMinRenderScale); consecutive rungs always differ.
std::vector<QualityProfile> quality_ladder(const QualityProfile& ceiling, float scale_cap = 1.0f);

/// Picks the rung from frame times. Steps down one rung when the median of the frames since the
/// last change (at least `kWindow` of them) runs over the budget by 5% (a vsynced frame with room
/// takes the budget itself, give or take its jitter); after a quiet while on a
/// rung it tries the rung above, and a rung that proves too slow right after such a try is tried
/// again only after twice the wait (up to a minute), so a load between two rungs settles instead
/// of switching back and forth. A lot of room (median under 60% of the budget) shortens the wait.
class FrameGovernor {
public:
    /// Frames the median is taken over.
    static constexpr int kWindow = 12;

    /// A governor over `rungs` rungs (at least 1) aiming at `target_fps`, starting on rung 0.
    FrameGovernor(int rungs = 1, int target_fps = 60);
    /// Starts over on rung 0 of a ladder of `rungs` rungs (the player chose another level).
    void reset(int rungs);
    /// Takes one frame's duration in milliseconds (non-finite or negative ones are ignored, long
    /// ones count as 250 ms); true when the rung changed.
    bool note_frame(double frame_ms);
    /// The rung in force (0: the chosen level).
    int rung() const { return rung_; }
    /// Rung changes so far.
    int changes() const { return changes_; }

private:
    double median() const;
    void move_to(int rung);

    int rungs_ = 1;
    double budget_ms_ = 1000.0 / 60.0;
    int rung_ = 0;
    int changes_ = 0;
    bool last_move_up_ = false;
    double on_rung_ms_ = 0.0;
    std::vector<double> recent_;
    std::vector<double> wait_ms_;  ///< per rung r: time on rung r + 1 before trying r
};

}  // namespace hw::view

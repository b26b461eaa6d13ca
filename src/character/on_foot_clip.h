#pragma once
// Which clip the on-foot character shows in a grounded physics step, and how fast.

#include <string_view>

namespace hw {

/// A clip name and the playback speed wanted for it.
struct OnFootClip {
    std::string_view name;
    float speed = 1.0f;
};

/// The clip of a grounded step. `move_speed` is the distance covered since the previous grounded
/// step (units per step, not per second: above 0.07 is running, below walking, 0 standing);
/// `strafing` is the right mouse button held with a sideways input; `x` the sideways and `y` the
/// forward input after the step's turning and click-to-move; `rotation` the turn input applied in
/// the step. Walk clips play at 1 + 13 × move_speed, backwards when y < 0 (backing off diagonally
/// shows the mirrored 45° clip in reverse); run clips always play at 1.
OnFootClip choose_on_foot_clip(float move_speed, bool strafing, float x, float y, float rotation);

}  // namespace hw

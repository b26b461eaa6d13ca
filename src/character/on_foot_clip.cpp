/*
 * Sorts a step into standing, running or walking by the distance moved, then lets the turn input
 * or the signs of x and y pick the clip within that tier.
 */
#include "character/on_foot_clip.h"

namespace hw {

namespace {

constexpr float kRunStepDistance = 0.07f;
constexpr float kWalkRatePerDistance = 13.0f;

}  // namespace

OnFootClip choose_on_foot_clip(float move_speed, bool strafing, float x, float y, float rotation) {
    if (move_speed == 0.0f) {
        if (rotation < 0.0f) return {"shimmy_left", 1.0f};
        if (rotation > 0.0f) return {"shimmy_right", 1.0f};
        return {"idle", 1.0f};
    }
    if (move_speed > kRunStepDistance) {
        if (!strafing) return {"run", 1.0f};
        if (x < 0.0f) return {y > 0.0f ? "run_strafe_left_45" : "run_strafe_left_90", 1.0f};
        return {y > 0.0f ? "run_strafe_right_45" : "run_strafe_right_90", 1.0f};
    }
    // A step of 0.05 gives 1 + 13 × 0.05 = 1.65, while exactly 0.07 still counts as walking, at
    // 1.91. The sign flip below must precede the strafe cases, which all return this value.
    float walk = 1.0f + kWalkRatePerDistance * move_speed;
    if (y < 0.0f) walk = -walk;
    if (!strafing) return {"walk", walk};
    if (x < 0.0f) {
        if (y > 0.0f) return {"walk_strafe_left_45", walk};
        if (y == 0.0f) return {"walk_strafe_left_90", walk};
        return {"walk_strafe_right_45", walk};
    }
    if (y > 0.0f) return {"walk_strafe_right_45", walk};
    if (y == 0.0f) return {"walk_strafe_right_90", walk};
    return {"walk_strafe_left_45", walk};
}

}  // namespace hw

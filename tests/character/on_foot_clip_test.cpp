// The clip of a grounded step: standing, walking and running, plain and strafing, and the walk
// playback speed with its reverse cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/on_foot_clip.h"

namespace hw {
namespace {

// Each row gives the distance moved in one step, the strafe flag, both inputs and the rotation,
// then the expected clip and playback speed. With 0.02 s steps, 0.12 is a speed of 6 units per
// second and 0.06 is 3.
TEST(OnFootClip, FollowsTheMovementStrafeAndDirection) {
    struct Row {
        float m;
        bool strafing;
        float x;
        float y;
        float rotation;
        const char* clip;
        float speed;
    };
    // Walk playback speeds: 1 + 13 * 0.06 = 1.78 and 1 + 13 * 0.07 = 1.91.
    const float w06 = 1.0f + 13.0f * 0.06f;
    const float w07 = 1.0f + 13.0f * 0.07f;
    // Exactly 0.07 still walks and the next row value above it runs. Strafing backward at a walk
    // plays the 45 degree clip of the opposite side in reverse, while a run uses the 90 degree
    // clip of its own side at speed 1.
    const std::vector<Row> rows{
        {0.0f, false, 0.0f, 0.0f, 0.0f, "idle", 1.0f},
        {0.0f, false, 0.0f, 0.0f, -0.5f, "shimmy_left", 1.0f},
        {0.0f, false, 0.0f, 0.0f, 1.0f, "shimmy_right", 1.0f},
        {0.0f, true, 1.0f, 1.0f, 0.0f, "idle", 1.0f},
        {0.12f, false, 0.0f, 1.0f, 0.0f, "run", 1.0f},
        {0.12f, false, 0.0f, -1.0f, 0.0f, "run", 1.0f},
        {0.0700001f, false, 0.0f, 1.0f, 0.0f, "run", 1.0f},
        {0.12f, true, -1.0f, 1.0f, 0.0f, "run_strafe_left_45", 1.0f},
        {0.12f, true, -1.0f, 0.0f, 0.0f, "run_strafe_left_90", 1.0f},
        {0.12f, true, -1.0f, -1.0f, 0.0f, "run_strafe_left_90", 1.0f},
        {0.12f, true, 1.0f, 1.0f, 0.0f, "run_strafe_right_45", 1.0f},
        {0.12f, true, 1.0f, 0.0f, 0.0f, "run_strafe_right_90", 1.0f},
        {0.12f, true, 1.0f, -0.5f, 0.0f, "run_strafe_right_90", 1.0f},
        {0.07f, false, 0.0f, 1.0f, 0.0f, "walk", w07},
        {0.06f, false, 0.0f, 1.0f, 0.0f, "walk", w06},
        {0.06f, false, 0.0f, -1.0f, 0.0f, "walk", -w06},
        {0.06f, false, 0.0f, 0.0f, 0.0f, "walk", w06},
        {0.06f, true, -1.0f, 1.0f, 0.0f, "walk_strafe_left_45", w06},
        {0.06f, true, -1.0f, 0.0f, 0.0f, "walk_strafe_left_90", w06},
        {0.06f, true, -1.0f, -1.0f, 0.0f, "walk_strafe_right_45", -w06},
        {0.06f, true, 1.0f, 1.0f, 0.0f, "walk_strafe_right_45", w06},
        {0.06f, true, 1.0f, 0.0f, 0.0f, "walk_strafe_right_90", w06},
        {0.06f, true, 1.0f, -1.0f, 0.0f, "walk_strafe_left_45", -w06},
    };
    for (const Row& row : rows) {
        const OnFootClip clip = choose_on_foot_clip(row.m, row.strafing, row.x, row.y, row.rotation);
        SCOPED_TRACE(std::string(row.clip) + " m=" + std::to_string(row.m) + " x=" + std::to_string(row.x) +
                     " y=" + std::to_string(row.y));
        EXPECT_EQ(clip.name, row.clip);
        // Allows for rounding, since the expected speed is worked out separately from the
        // function's own.
        EXPECT_FLOAT_EQ(clip.speed, row.speed);
    }
}

}  // namespace
}  // namespace hw

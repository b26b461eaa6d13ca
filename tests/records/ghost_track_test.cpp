// The ghost's stream: poses come back within the quantisation, a damaged or foreign blob is refused,
// and a minute of driving takes well under 2 KB per second.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "records/ghost_track.h"

namespace hw {
namespace {

/// A car driven round a bend at about 20 m/s for `seconds`, one pose per 0.02 s step.
GhostTrack driven(float seconds) {
    GhostTrack track{"Car Hatch", 2, {}};
    // The cast cuts off any fraction; 20 s gives 1000 poses and 60 s gives 3000.
    const int steps = static_cast<int>(seconds / 0.02f);
    for (int i = 0; i < steps; ++i) {
        // Time comes from the index instead of a running sum, so rounding errors do not pile up
        // over thousands of steps.
        const float t = static_cast<float>(i) * 0.02f;
        const float heading = 0.15f * t;
        GhostPose pose;
        // A circle of radius 120 m at 0.15 rad/s gives 18 m/s, with a 1 cm bob so that the height
        // changes between poses too.
        pose.position = {120.0f * std::sin(heading) + 3.0f, 0.52f + 0.01f * std::sin(9.0f * t),
                         -400.0f + 120.0f * std::cos(heading)};
        pose.rotation = {0.0f, std::sin(heading / 2.0f), 0.0f, std::cos(heading / 2.0f)};
        track.poses.push_back(pose);
    }
    return track;
}

TEST(GhostTrack, PosesComeBackWithinTheQuantisation) {
    const GhostTrack track = driven(20.0f);
    std::string why;
    const auto back = decode_ghost(encode_ghost(track), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->car, "Car Hatch");
    EXPECT_EQ(back->paint, 2);
    ASSERT_EQ(back->poses.size(), track.poses.size());
    for (std::size_t i = 0; i < track.poses.size(); ++i) {
        EXPECT_NEAR(back->poses[i].position.x, track.poses[i].position.x, 0.001f) << i;
        EXPECT_NEAR(back->poses[i].position.z, track.poses[i].position.z, 0.001f) << i;
        // Components are compared directly, though a quaternion and its negative mean the same
        // turn. At 20 s the heading stays below 3 rad, so w is still positive; it would change
        // sign after about 21 s.
        EXPECT_NEAR(back->poses[i].rotation.y, track.poses[i].rotation.y, 1.0f / 16384.0f) << i;
        EXPECT_NEAR(back->poses[i].rotation.w, track.poses[i].rotation.w, 1.0f / 16384.0f) << i;
    }
}

TEST(GhostTrack, ADamagedCutOrForeignBlobIsRefusedWithAReason) {
    const std::string good = encode_ghost(driven(5.0f));
    std::string flipped = good;
    // The swap picks whichever letter is not already there, so the text really changes, and both
    // are valid base64, which leaves the checksum to notice.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    // Cutting eight characters removes two whole base64 groups, so the rest still decodes and the
    // checksum refuses it. Cutting one leaves a broken group, which fails earlier. A bare prefix
    // has no data to decode.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {flipped, "damaged (checksum does not match)"},
        {good.substr(0, good.size() - 8), "damaged (checksum does not match)"},
        {good.substr(0, good.size() - 1), "damaged (not base64)"},
        {"G2:" + good.substr(3), "a ghost of another version"},
        {"G1:", "damaged (not base64)"},
        {"hello", "not a ghost"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so a reason left by the previous one cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(decode_ghost(c.text, why)) << c.text.substr(0, 20);
        EXPECT_EQ(why, c.why) << c.text.substr(0, 20);
    }
}

TEST(GhostTrack, AMinuteOfDrivingTakesUnderTwoKilobytesPerSecond) {
    const float seconds = 60.0f;
    const std::string blob = encode_ghost(driven(seconds));
    const double per_second = static_cast<double>(blob.size()) / seconds;
    std::printf("ghost: %zu bytes stored for %.0f s of driving, %.0f bytes per second\n", blob.size(),
                static_cast<double>(seconds), per_second);
    // At 50 poses per second the limit leaves just under 41 characters of encoded text for each
    // pose.
    EXPECT_LT(per_second, 2048.0);
}

}  // namespace
}  // namespace hw

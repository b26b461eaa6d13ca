// The adaptive quality: the ladder below each level and the governor that climbs it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/view/quality_ladder.h"
#include "engine/view/render_fixture.h"
#include "platform/render/quality_settings.h"

namespace hw::testing {
namespace {

using view::FrameGovernor;
using view::QualityProfile;

// Checks adaptive quality in three stages. The first test walks the ladders built for four levels
// under three scale caps and requires quality never to rise from one rung to the next. The
// governor tests then feed made-up frame times to note_frame, whose true result marks a change of
// rung, so they need no clock and no GPU. The renderer tests join the two: a frame time is noted,
// a frame is drawn, and the stats read afterwards show the rung and scale in use.
TEST(QualityLadder, EveryLevelStepsDownToHalfScaleWithoutShadowsAndNeverBelow) {
    for (int level = 0; level < 4; ++level)
        for (float cap : {1.0f, 0.8f, 1.0f / 2.625f}) {
            const QualityProfile ceiling = view::quality_profile(level, 4);
            const auto ladder = view::quality_ladder(ceiling, cap);
            ASSERT_GE(ladder.size(), 2u) << "level " << level;
            EXPECT_EQ(ladder.front().shadow_size, ceiling.shadow_size);
            EXPECT_EQ(ladder.front().draw_distance, ceiling.draw_distance);
            EXPECT_FLOAT_EQ(ladder.back().resolution_scale, view::kMinRenderScale);
            EXPECT_EQ(ladder.back().shadow_size, 0);
            for (std::size_t i = 0; i < ladder.size(); ++i) {
                const QualityProfile& rung = ladder[i];
                EXPECT_GE(rung.resolution_scale, view::kMinRenderScale);
                // The floor wins over a smaller cap: 1 / 2.625 is about 0.381, so the limit there
                // is kMinRenderScale. The small margin absorbs float rounding.
                EXPECT_LE(rung.resolution_scale, std::max(cap, view::kMinRenderScale) + 1e-6f);
                if (i == 0) continue;
                const QualityProfile& above = ladder[i - 1];
                EXPECT_LE(rung.resolution_scale, above.resolution_scale)
                    << "level " << level << " rung " << i;
                EXPECT_LE(rung.shadow_size, above.shadow_size);
                EXPECT_LE(rung.shadow_taps, above.shadow_taps);
                EXPECT_LE(rung.msaa_samples, above.msaa_samples);
                EXPECT_LE(rung.draw_distance, above.draw_distance);
                // This bound runs the other way from those above: a larger minimum view size means
                // less is drawn.
                EXPECT_GE(rung.min_view_size, above.min_view_size);
            }
        }
}

TEST(FrameGovernor, SlowFramesStepDownAndFramesWithRoomClimbBack) {
    FrameGovernor governor(6, 60);
    // A frame has about 16.7 ms at 60 a second, so 40 ms is slow. The step must wait for the frame
    // that fills the window, not come on an earlier one.
    for (int i = 0; i < FrameGovernor::kWindow - 1; ++i)
        EXPECT_FALSE(governor.note_frame(40.0));
    EXPECT_TRUE(governor.note_frame(40.0)) << "a run of slow frames steps down";
    EXPECT_EQ(governor.rung(), 1);
    for (int i = 0; i < 200; ++i)
        governor.note_frame(40.0);
    EXPECT_EQ(governor.rung(), 5) << "down to the last rung and no further";
    // The frame limit makes a governor that never climbs fail the test instead of hanging it.
    for (int i = 0; i < 2000 && governor.rung() > 0; ++i)
        governor.note_frame(8.0);
    EXPECT_EQ(governor.rung(), 0) << "frames with room climb back to the chosen level";
}

TEST(FrameGovernor, OneLongFrameAndBadTimesChangeNothing) {
    FrameGovernor governor(4, 60);
    for (int i = 0; i < 100; ++i)
        governor.note_frame(i == 50 ? 3000.0 : 15.0);
    governor.note_frame(std::nan(""));
    governor.note_frame(-5.0);
    governor.note_frame(INFINITY);
    EXPECT_EQ(governor.rung(), 0);
    // The rung alone would miss a step down followed by a step back up, which also ends at 0.
    EXPECT_EQ(governor.changes(), 0);
}

TEST(FrameGovernor, ALoadBetweenTwoRungsSettlesInsteadOfSwitching) {
    // Rungs 0 to 2 take 24 ms, rungs 3 and below 14 ms, capped at 60 frames a second like vsync.
    FrameGovernor governor(6, 60);
    double elapsed = 0.0, slow = 0.0;
    int changes_in_last_half = 0;
    while (elapsed < 600000.0) {
        // The rung chosen by earlier frames sets the cost of the next one, which closes the loop
        // that could make the governor swing between rungs 2 and 3.
        const double ms = governor.rung() < 3 ? 24.0 : 1000.0 / 60.0;
        if (governor.note_frame(ms) && elapsed > 300000.0) ++changes_in_last_half;
        elapsed += ms;
        if (ms > 20.0) slow += ms;
    }
    EXPECT_EQ(governor.rung(), 3);
    EXPECT_LT(slow / elapsed, 0.02) << "tries of the slow rung take a small share of the time";
    // A failed try is two changes, one up and one back down, so 12 changes in the last five
    // simulated minutes allow six tries.
    EXPECT_LE(changes_in_last_half, 12) << "after the first minutes a try upward comes about once a minute";
}

TEST(AdaptiveRenderer, AForcedSlowFrameLowersTheScaleAndRoomRaisesItBack) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 0, 0});
    f.cube(Vector3{0, 0, 3}, Color::kRed);
    auto* quality = f.tw.world.service<QualitySettings>();
    quality->set_level(1);
    f.draw();
    EXPECT_FLOAT_EQ(f.renderer->stats().render_scale, 1.0f);
    for (int frame = 0; frame < 200 && f.renderer->stats().render_scale >= 1.0f; ++frame) {
        f.renderer->note_frame_time(50.0);
        f.draw();
    }
    EXPECT_LT(f.renderer->stats().render_scale, 1.0f);
    EXPECT_GE(f.renderer->stats().render_scale, view::kMinRenderScale);
    // Waits on the rung rather than the scale, because neighbouring rungs may share a scale and
    // full scale can return before rung 0 does.
    for (int frame = 0; frame < 5000 && f.renderer->stats().quality_rung > 0; ++frame) {
        f.renderer->note_frame_time(5.0);
        f.draw();
    }
    EXPECT_FLOAT_EQ(f.renderer->stats().render_scale, 1.0f);
    EXPECT_EQ(f.renderer->stats().quality_rung, 0);

    quality->set_adaptive(false);
    // The same 50 ms frames lowered the scale earlier in this test, so a rung still at 0 shows
    // that the switch works.
    for (int frame = 0; frame < 100; ++frame) {
        f.renderer->note_frame_time(50.0);
        f.draw();
    }
    EXPECT_EQ(f.renderer->stats().quality_rung, 0) << "with adaptation off the chosen level holds";
}

TEST(AdaptiveRenderer, APhonesPixelRatioCapsTheScale) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 0, 0});
    f.cube(Vector3{0, 0, 3}, Color::kRed);
    f.tw.world.service<QualitySettings>()->set_level(1);
    f.renderer->set_pixel_ratio(2.625f);
    f.draw();
    EXPECT_FLOAT_EQ(f.renderer->stats().render_scale, view::kMinRenderScale);
    // 1 / 1.25 is 0.8, above the floor, so the scale must rise again on the same renderer once the
    // ratio drops.
    f.renderer->set_pixel_ratio(1.25f);
    f.draw();
    EXPECT_FLOAT_EQ(f.renderer->stats().render_scale, 0.8f);
}

}  // namespace
}  // namespace hw::testing

// The loading screen's timed load of the main map: the pause, the held-back load and its activation.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flow/LoadController.h"
#include "flow/register_flow_scripts.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

constexpr float kFrame = 0.25f;  // exact in binary, so frame times add up without rounding
constexpr float kPause = 3.0f;

TimeSettings with_load_frames(int async_load_frames) {
    TimeSettings settings;
    settings.async_load_frames = async_load_frames;
    return settings;
}

/// A loading scene with one LoadController, and a main map with one object.
struct LoadingScreen {
    explicit LoadingScreen(int async_load_frames, bool map_in_build_list = true)
        : t(with_load_frames(async_load_frames)) {
        register_flow_scripts(t.world.scripts());
        std::vector<std::string> build{"loading", "garage"};
        if (map_in_build_list) build.push_back("DemoGlobalMap");
        t.world.set_build_list(build);
        t.world.add_code_scene("loading",
                               [](World& w) { w.create_object("Loader").add_script<LoadController>(); });
        t.world.add_code_scene("DemoGlobalMap", [](World& w) { w.create_object("Map"); });
        t.world.add_code_scene("garage", [](World& w) { w.create_object("Garage"); });
        t.world.load_scene("loading");
    }

    /// Steps frames until the main map is the scene (at most `limit`); returns the frame count
    /// of the world when it got there, or 0.
    std::uint64_t frame_of_map(int limit) {
        for (int i = 0; i < limit; ++i) {
            t.frames(1, kFrame);
            if (t.world.scene_name() == "DemoGlobalMap") return t.world.frame_count();
        }
        return 0;
    }

    TestWorld t;
};

TEST(LoadController, MapReplacesTheLoadingScreenThreeGameSecondsAfterStartOnceTheLoadIsReady) {
    struct Case {
        float time_scale;
        int async_load_frames;
    };
    const Case cases[] = {{1.0f, 3}, {1.0f, 0}, {0.5f, 3}, {0.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "time scale " << c.time_scale << ", load frames " << c.async_load_frames);
        LoadingScreen screen(c.async_load_frames);
        screen.t.world.set_time_scale(c.time_scale);
        const float game_frame = kFrame * c.time_scale;
        // The scene starts in frame 1; the pause ends in the frame whose game time reaches 3 s
        // after it, which starts the load. A load at 0.9 on its first check is allowed then and
        // there, so the map comes in at the start of the frame after the load reaches 0.9.
        const auto load_started = static_cast<std::uint64_t>(1 + kPause / game_frame);
        const auto expected = load_started + static_cast<std::uint64_t>(c.async_load_frames) + 1;

        EXPECT_EQ(screen.frame_of_map(400), expected);
        EXPECT_NE(screen.t.world.find("Map"), nullptr);
        EXPECT_EQ(screen.t.world.find("Loader"), nullptr);
        const std::uint64_t loads = screen.t.world.scene_load_count();
        screen.t.frames(40, kFrame);
        EXPECT_EQ(screen.t.world.scene_load_count(), loads) << "the map is loaded once";
        EXPECT_EQ(screen.t.log->lines().size(), 0u);
    }
}

TEST(LoadController, StoppedTimeHoldsThePauseAndTheLoadNeverStarts) {
    LoadingScreen screen(0);
    screen.t.world.set_time_scale(0.0f);
    screen.t.frames(2000, kFrame);
    EXPECT_EQ(screen.t.world.scene_name(), "loading");
    EXPECT_EQ(screen.t.world.scene_load_count(), 1u);

    screen.t.world.set_time_scale(1.0f);
    const std::uint64_t resumed_at = screen.t.world.frame_count();
    const std::uint64_t map_at = screen.frame_of_map(400);
    ASSERT_NE(map_at, 0u);
    EXPECT_EQ(map_at - resumed_at, static_cast<std::uint64_t>(kPause / kFrame) + 1)
        << "the 3 s count from where time stood still";
}

TEST(LoadController, AMapMissingFromTheBuildListIsReportedOnceAndTheScreenStays) {
    LoadingScreen screen(0, /*map_in_build_list=*/false);
    screen.t.frames(200, kFrame);
    EXPECT_EQ(screen.t.world.scene_name(), "loading");
    EXPECT_NE(screen.t.world.find("Loader"), nullptr);
    EXPECT_EQ(screen.t.log->texts(LogLevel::kError),
              (std::vector<std::string>{
                  "Scene \"DemoGlobalMap\" couldn't be loaded because it is not in the build list"}));
}

TEST(LoadController, LeavingTheLoadingScreenEarlyEndsTheTimedLoad) {
    LoadingScreen screen(0);
    screen.t.frames(4, kFrame);
    screen.t.world.load_scene("garage");
    screen.t.frames(100, kFrame);
    EXPECT_EQ(screen.t.world.scene_name(), "garage");
    EXPECT_EQ(screen.t.world.scene_load_count(), 2u);
}

}  // namespace
}  // namespace hw

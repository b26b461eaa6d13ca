// Quality levels and the sky: the render services a world gets at start-up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/install_render.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

TEST(RenderQuality, LevelsOutsideTheListAreRefused) {
    TestWorld t;
    // Five levels, starting at index 1, "Medium"; valid indices are 0 to 4.
    install_render(t.world, QualityLevels{{"Low", "Medium", "High", "Very High", "Ultra"}, 1});
    QualitySettings& quality = *t.world.service<QualitySettings>();
    ASSERT_EQ(quality.level_count(), 5);
    EXPECT_EQ(quality.current_level(), 1);

    struct Case {
        int index;
        bool accepted;
        int level_after;
    };
    // The cases share one service and build on each other: after 3 is accepted, -1 and 5 must
    // leave it at 3, then 0 and 4 move it again.
    const Case cases[] = {{3, true, 3}, {-1, false, 3}, {5, false, 3}, {0, true, 0}, {4, true, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(quality.set_level(c.index, false), c.accepted) << c.index;
        EXPECT_EQ(quality.current_level(), c.level_after) << c.index;
    }
    // One warning for each refusal, in order; accepted changes log none.
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{"quality level -1 refused: levels are 0 to 4",
                                        "quality level 5 refused: levels are 0 to 4"}));
    // The last accepted change, to level 4, passed false for the costly settings.
    EXPECT_FALSE(quality.last_change_applied_expensive());
    quality.set_level(2);
    EXPECT_TRUE(quality.last_change_applied_expensive()) << "a change applies the costly settings by default";
}

TEST(RenderQuality, ABrokenLevelListStillGivesAUsableService) {
    struct Case {
        QualityLevels levels;
        int count;
        int current;
    };
    // An empty list still yields one level, and a start index outside the list falls back to 0:
    // index 2 is one past the end of {"Low", "High"}.
    const Case cases[] = {
        {{{}, 0}, 1, 0},
        {{{"Low", "High"}, 2}, 2, 0},
        {{{"Low", "High"}, -1}, 2, 0},
    };
    for (const auto& c : cases) {
        TestWorld t;
        // Built directly on the world's log, without install_render, so the single warning counted
        // below comes from this constructor.
        QualitySettings quality(t.world.log(), c.levels);
        EXPECT_EQ(quality.level_count(), c.count);
        EXPECT_EQ(quality.current_level(), c.current);
        EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u);
    }
}

TEST(RenderSky, TheSkyboxIsSetAndKeptAcrossSceneLoads) {
    TestWorld t;
    install_render(t.world);
    // The scene sets nothing, so a skybox found after loading it can only be the one held by the
    // service.
    t.world.add_code_scene("day", [](World&) {});
    t.world.set_build_list({"day"});
    RenderSettings& render = *t.world.service<RenderSettings>();
    EXPECT_EQ(render.skybox(), nullptr);
    auto night = t.world.service<Assets>()->add_material("Night sky", Color::kBlack);
    render.set_skybox(night);
    t.world.load_scene("day");
    t.frames(1);
    EXPECT_EQ(render.skybox(), night);
    // Null is a valid value and takes the skybox away again.
    render.set_skybox(nullptr);
    EXPECT_EQ(render.skybox(), nullptr);
}

TEST(RenderSky, InstallingTwiceKeepsTheServicesAndTheirState) {
    TestWorld t;
    install_render(t.world);
    t.world.service<QualitySettings>()->set_level(0);
    // Asks for another list starting at 3; reading 0 afterwards shows that the existing service
    // was kept rather than rebuilt.
    install_render(t.world, QualityLevels{{"A", "B", "C", "D"}, 3});
    EXPECT_EQ(t.world.service<QualitySettings>()->current_level(), 0);
}

}  // namespace
}  // namespace hw

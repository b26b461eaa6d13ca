// Every bundled scene drawn as the game plays it: no error lines from the renderer, and something
// besides the sky on the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/view/gl_test_context.h"
#include "engine/view/mesh_library.h"
#include "engine/view/scene_renderer.h"
#include "support/bundled_game.h"

namespace hw::testing {
namespace {

// Loads each listed scene into a full game, plays it for four seconds, then draws it into an
// offscreen framebuffer, plays on for half a second and draws again. The second picture is read
// back and its distinct colours are counted, while the game's log shows whether drawing caused
// errors. The GL context is made first, because the framebuffer and renderer need it current.
constexpr int kWidth = 320, kHeight = 180;

class BundledSceneView : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledSceneView, DrawsWithoutErrors) {
    GlTestContext context(false, kWidth, kHeight);
    ASSERT_TRUE(context.ok()) << context.error;
    BundledGame game;
    ASSERT_TRUE(game.load(GetParam()));
    game.play(4.0f);
    // Errors logged while loading and during the first four seconds are left out of the
    // comparison.
    const std::size_t errors_before = game.log->count(LogLevel::kError);
    view::MeshLibrary meshes((bundled_content() / "models").string(), &game.world->log());
    TestFramebuffer framebuffer(kWidth, kHeight);
    ASSERT_TRUE(framebuffer.complete());
    std::vector<std::uint8_t> picture;
    {
        // The renderer is destroyed at the end of this block, so whatever it logs on the way out
        // is also seen by the checks below.
        view::SceneRenderer renderer(*game.world, meshes, {});
        std::string error;
        ASSERT_TRUE(renderer.init(error)) << error;
        framebuffer.bind();
        renderer.draw(kWidth, kHeight);
        game.play(0.5f);
        framebuffer.bind();
        renderer.draw(kWidth, kHeight);
        framebuffer.bind();
        picture = view::read_framebuffer(kWidth, kHeight);
    }
    EXPECT_EQ(game.log->count(LogLevel::kError), errors_before) << "the renderer logged errors";
    EXPECT_FALSE(game.log->contains("Renderer:")) << "the renderer warned about the bundled content";
    std::set<std::uint32_t> colours;
    // Four bytes per pixel, with alpha ignored: 46, 125, 50 packs to 0x2e7d32.
    for (std::size_t i = 0; i + 3 < picture.size(); i += 4)
        colours.insert(static_cast<std::uint32_t>(picture[i]) << 16 |
                       static_cast<std::uint32_t>(picture[i + 1]) << 8 | picture[i + 2]);
    EXPECT_GT(colours.size(), 3u) << "the picture is (nearly) one colour";
    if (const char* folder = std::getenv("HARVELWIND_VIEW_TEST_PNG")) {
        std::string error;
        EXPECT_TRUE(view::write_png(std::string(folder) + "/scene-" + GetParam() + ".png", kWidth, kHeight,
                                    picture, error))
            << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BundledSceneView,
                         ::testing::Values("start", "loading", "DemoGlobalMap", "garage", "shope",
                                           "maine menu", "park-levels", "music", "on-foot"),
                         [](const auto& param_info) {
                             // GoogleTest does not accept spaces or dashes in test names, so
                             // "maine menu" becomes maine_menu.
                             std::string name = param_info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace hw::testing

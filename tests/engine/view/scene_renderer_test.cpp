// The 3D view: cameras, materials, transparency, quality levels, placeholders, determinism.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/view/render_fixture.h"
#include "platform/render/light.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"

namespace hw::testing {
namespace {

// Draws small scenes through RenderFixture and judges the renderer by the pixels read back, its
// instance and cull counts, and the lines it logs. A typical test checks that the context came up,
// places a camera and cubes, draws, and looks at the centre pixel, column 80 and row 45. Colour
// checks use loose bounds because lighting shades the surfaces, while tests of repeatability
// compare whole pictures byte for byte. Settings such as the sky, the quality level and materials
// belong to the world and are changed between draws of one renderer, so stale cached state would
// show up as a wrong picture.
constexpr int kCx = RenderFixture::kWidth / 2, kCy = RenderFixture::kHeight / 2;

// Puts a fresh material into the world's render settings, to be picked up by the next draw. Tests
// that measure faint colours set black so that the sky adds nothing to the pixel.
void set_sky(RenderFixture& f, Color color) {
    f.tw.world.service<RenderSettings>()->set_skybox(std::make_shared<Material>("sky", color));
}

TEST(SceneRenderer, CubeInFrontIsItsColourAndTheCornerIsSky) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    set_sky(f, Color{0.0f, 0.0f, 1.0f, 1.0f});
    f.camera(Vector3{0, 0, 0});
    f.cube(Vector3{0, 0, 3}, Color::kRed);
    const Picture p = f.draw();
    const Rgba centre = p.at(kCx, kCy);
    EXPECT_GT(centre.r, 60);
    EXPECT_LT(centre.g, 10);
    EXPECT_LT(centre.b, 10);
    const Rgba corner = p.at(1, 1);
    EXPECT_LT(corner.r, 40) << "the sky's gradient is the sky material's blue, deeper toward the zenith";
    EXPECT_LT(corner.g, 40);
    EXPECT_GT(corner.b, 180);
    // The sky is drawn too but does not count as an instance.
    EXPECT_EQ(f.renderer->stats().instances, 1);
}

TEST(SceneRenderer, RecolouringTheMaterialRecoloursThePixels) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 0, 0});
    MeshRenderer& cube = f.cube(Vector3{0, 0, 3}, Color::kRed);
    const Rgba before = f.draw().at(kCx, kCy);
    // The same renderer draws before and after, so a colour kept from the first frame would leave
    // the centre red.
    cube.material()->set_color(Color::kGreen);
    const Rgba after = f.draw().at(kCx, kCy);
    EXPECT_GT(before.r, 60);
    EXPECT_LT(before.g, 10);
    EXPECT_LT(after.r, 10);
    EXPECT_GT(after.g, 60);
}

TEST(SceneRenderer, FadedMaterialShowsWhatIsBehind) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    set_sky(f, Color::kBlack);
    f.camera(Vector3{0, 0, 0});
    f.cube(Vector3{0, 0, 6}, Color::kRed);
    // With an alpha of 0.3 the nearer wall should leave most of the red behind it visible,
    // provided the wall is blended after the cube is drawn.
    MeshRenderer& wall = f.cube(Vector3{0, 0, 3}, Color{0.0f, 1.0f, 0.0f, 0.3f});
    const Rgba faded = f.draw().at(kCx, kCy);
    EXPECT_GT(faded.r, 30) << "the red cube behind must show through";
    EXPECT_GT(faded.g, 20) << "the faded wall must still tint it";
    // The same object now has to count as opaque, so the choice between blending and covering
    // cannot be fixed when it is first drawn.
    wall.material()->set_color(Color::kGreen);
    const Rgba opaque = f.draw().at(kCx, kCy);
    EXPECT_LT(opaque.r, 5);
    EXPECT_GT(opaque.g, 60);
}

TEST(SceneRenderer, MarkerDrawnOnTopShowsThroughTheWallInFrontOfIt) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    set_sky(f, Color::kBlack);
    f.camera(Vector3{0, 0, 0});
    f.cube(Vector3{0, 0, 3}, Color::kRed);
    MeshRenderer& beacon = f.cube(Vector3{0, 0, 8}, Color{0.0f, 0.0f, 1.0f, 0.6f});
    // The beacon is translucent as well, yet the wall's depth must still hide it. This is the
    // baseline for the flag set below.
    const Rgba hidden = f.draw().at(kCx, kCy);
    EXPECT_LT(hidden.b, 5) << "an ordinary marker behind the wall is hidden by it";

    beacon.shared_material()->set_draws_on_top(true);
    const Rgba shown = f.draw().at(kCx, kCy);
    EXPECT_GT(shown.b, 60) << "the marker drawn on top shows through the wall";
    EXPECT_GT(shown.r, 20) << "blended over the wall, which still shows";
    // Both objects are still counted once: drawing on top must neither drop the beacon nor submit
    // it twice.
    EXPECT_EQ(f.renderer->stats().instances, 2);
}

TEST(SceneRenderer, CamerasComposeInDepthOrder) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    set_sky(f, Color::kBlack);
    Camera& red_view = f.camera(Vector3{0, 0, 0}, 0.0f);
    f.cube(Vector3{0, 0, 3}, Color::kRed);
    // This camera stands 100 units to the side, so its view holds the green cube and neither of
    // the others. Both cubes that compete for the centre pixel are straight ahead of their own
    // camera, and the order of drawing decides which one shows.
    f.camera(Vector3{100, 0, 0}, 1.0f);
    f.cube(Vector3{100.0f, 0, 3}, Color::kGreen);
    f.cube(Vector3{-1.6f, 0, 3}, Color::kBlue);
    const Picture later_green = f.draw();
    // Depth 1 draws after depth 0, so green covers red at the centre. The later camera must start
    // with fresh depth, since both cubes lie equally far from their cameras.
    EXPECT_GT(later_green.at(kCx, kCy).g, 60);
    EXPECT_LT(later_green.at(kCx, kCy).r, 5);
    EXPECT_GT(later_green.at(20, kCy).b, 40)
        << "the first camera's picture stays where the second draws nothing";
    // Depth 2 now exceeds the other camera's 1, which reverses the order without creating the
    // cameras again.
    red_view.set_depth(2.0f);
    const Picture later_red = f.draw();
    EXPECT_GT(later_red.at(kCx, kCy).r, 60);
    EXPECT_LT(later_red.at(kCx, kCy).g, 5);
    red_view.set_enabled(false);
    EXPECT_GT(f.draw().at(kCx, kCy).g, 60);
}

TEST(SceneRenderer, QualityLevelsChangeThePicture) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    Camera& cam = f.camera(Vector3{0, 3, -6});
    cam.game_object().look_at(Vector3{0, 0, 2});
    f.cube(Vector3{0.3f, 0.5f, 2}, Color::kWhite);
    MeshRenderer& ground = f.cube(Vector3{0, 0, 0}, Color::kGrey, "plane");
    ground.game_object().set_local_scale(Vector3{4, 1, 4});
    auto* quality = f.tw.world.service<QualitySettings>();
    std::vector<Picture> levels;
    for (int level = 0; level < quality->level_count(); ++level) {
        ASSERT_TRUE(quality->set_level(level));
        levels.push_back(f.draw());
    }
    // Starting b at a + 1 compares each pair once and never a level with itself; four levels would
    // give six pairs.
    for (std::size_t a = 0; a < levels.size(); ++a)
        for (std::size_t b = a + 1; b < levels.size(); ++b)
            EXPECT_NE(levels[a].rgba, levels[b].rgba) << "levels " << a << " and " << b << " look the same";
}

TEST(SceneRenderer, LevelWithoutCostlyChangesKeepsTheMultisampling) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 0, 0});
    // The turned cube has slanted edges, where multisampling changes pixels. Edges in line with
    // the pixel grid could look the same with and without it.
    f.cube(Vector3{0, 0, 3}, Color::kWhite).game_object().set_rotation(Quaternion::euler(20, 30, 10));
    auto* quality = f.tw.world.service<QualitySettings>();
    quality->set_level(2);
    f.draw();
    // The false argument holds back the costly part of the switch, so this picture has level 3's
    // other settings with the multisampling left from level 2.
    quality->set_level(3, false);
    const Picture cheap = f.draw();
    // Going back to level 2 and drawing gives the full switch below the same starting point as the
    // cheap one had.
    quality->set_level(2);
    f.draw();
    quality->set_level(3, true);
    const Picture full = f.draw();
    EXPECT_NE(cheap.rgba, full.rgba) << "only the costly switch smooths the edges";
    // Both switches hold back the costly part, so the sample count from the full switch must
    // survive the way down and up again. The picture then matches byte for byte.
    quality->set_level(2, false);
    quality->set_level(3, false);
    EXPECT_EQ(f.draw().rgba, full.rgba) << "the multisampling once applied stays";
}

TEST(SceneRenderer, ShadowsDarkenTheGroundAtHighQuality) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    // Looking straight down makes the view direction parallel to the y axis, so forward is passed
    // as the up vector to keep the camera's orientation defined.
    f.camera(Vector3{0, 12, 0}).game_object().look_at(Vector3{0, 0, 0}, Vector3::kForward);
    MeshRenderer& ground = f.cube(Vector3{0, 0, 0}, Color::kWhite, "plane");
    ground.game_object().set_local_scale(Vector3{4, 1, 4});
    // Scaled to 2 and centred at 2.5, the post spans heights 1.5 to 3.5 and floats clear of the
    // ground.
    MeshRenderer& post = f.cube(Vector3{0, 2.5f, 0}, Color::kWhite);
    post.game_object().set_local_scale(Vector3{2, 2, 2});
    auto* quality = f.tw.world.service<QualitySettings>();
    // One channel is enough because both objects are white. The search starts at 255, the highest
    // value a channel can hold.
    auto darkest = [](const Picture& p) {
        int lowest = 255;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                lowest = std::min(lowest, p.at(x, y).r);
        return lowest;
    };
    quality->set_level(0);
    const int without = darkest(f.draw());
    quality->set_level(3);
    const int with = darkest(f.draw());
    // The darkest pixel must drop by more than 30 steps, which small shading differences between
    // the two levels should not reach.
    EXPECT_LT(with + 30, without) << "the post's shadow must fall on the ground";
}

TEST(SceneRenderer, UnknownMeshDrawsThePlaceholder) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    set_sky(f, Color::kBlack);
    f.camera(Vector3{0, 0, 0});
    f.cube(Vector3{0, 0, 3}, Color::kWhite, "no such mesh");
    const Rgba centre = f.draw().at(kCx, kCy);
    // Adding the channels accepts a placeholder of whatever colour, as long as it stands out from
    // the black sky.
    EXPECT_GT(centre.r + centre.g + centre.b, 30);
    f.draw();
    // Two frames were drawn, so a count of one means the missing mesh is reported once and not on
    // each frame.
    EXPECT_EQ(f.tw.log->count(LogLevel::kError), 1u);
}

TEST(SceneRenderer, PartWithoutItsMaterialSlotIsOneWarning) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 1, -3});
    // The bundled character colours its skin from slot 1; this renderer fills slot 0 only.
    f.cube(Vector3{0, 0, 0}, Color::kRed, "character");
    f.draw();
    f.draw();
    // The second draw meets the same missing slot and must stay silent, or a lasting mistake would
    // flood the log.
    EXPECT_EQ(f.tw.log->count(LogLevel::kWarning), 1u);
    EXPECT_TRUE(f.tw.log->contains("slot 1"));
    EXPECT_EQ(f.tw.log->count(LogLevel::kError), 0u);
}

TEST(SceneRenderer, SameWorldDrawsTheSamePixels) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 2, -5}).game_object().look_at(Vector3{0, 0, 2});
    f.cube(Vector3{0, 0, 2}, Color{0.8f, 0.4f, 0.1f, 1.0f});
    // The half-transparent sphere brings blending into the comparison, where a changing draw order
    // would alter the pixels.
    f.cube(Vector3{1, 0, 3}, Color{0.2f, 0.4f, 0.9f, 0.5f}, "sphere");
    f.tw.world.service<QualitySettings>()->set_level(3);
    const Picture first = f.draw();
    const Picture second = f.draw();
    EXPECT_EQ(first.rgba, second.rgba);
}

TEST(SceneRenderer, WindowWithoutDepthBufferDrawsTheSamePicture) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    // The line of sight falls 2 units over 7 of depth. At z = 4, 9 units from the camera, it is at
    // 2 - 9 * 2 / 7, about -0.57, which is the sphere's height.
    f.camera(Vector3{0, 2, -5}).game_object().look_at(Vector3{0, 0, 2});
    f.cube(Vector3{0, 0, 2}, Color{0.8f, 0.4f, 0.1f, 1.0f});
    // Right behind the cube on the line of sight, drawn after it.
    f.cube(Vector3{0, -0.57f, 4}, Color{0.2f, 0.4f, 0.9f, 1.0f}, "sphere");
    f.tw.world.service<QualitySettings>()->set_level(2);
    const Picture with_depth = f.draw();
    // The last argument leaves out the depth buffer, so hiding the sphere has to rely on depth the
    // renderer keeps itself.
    TestFramebuffer colour_only(RenderFixture::kWidth, RenderFixture::kHeight, false);
    ASSERT_TRUE(colour_only.complete());
    colour_only.bind();
    f.renderer->draw(RenderFixture::kWidth, RenderFixture::kHeight);
    // Bound again before reading, as in the fixture's draw, because the renderer may leave another
    // framebuffer bound and the read would then take the wrong picture.
    colour_only.bind();
    EXPECT_EQ(view::read_framebuffer(RenderFixture::kWidth, RenderFixture::kHeight), with_depth.rgba)
        << "the sphere behind the cube must stay hidden without the window's depth buffer";
}

TEST(SceneRenderer, NoCameraGivesBlackWithoutErrors) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.cube(Vector3{0, 0, 3}, Color::kRed);
    const Rgba centre = f.draw().at(kCx, kCy);
    EXPECT_EQ(centre.r + centre.g + centre.b, 0);
    // A world without a camera is a valid state: the cube is simply not seen, and nothing is
    // logged.
    EXPECT_EQ(f.tw.log->count(LogLevel::kError), 0u);
}

TEST(SceneRenderer, FrameBeyondWhatTheGpuAllowsIsOneErrorLine) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 0, 0});
    f.cube(Vector3{0, 0, 3}, Color::kRed);
    f.tw.world.service<QualitySettings>()->set_level(0);  // scaled: needs the offscreen picture
    GLint largest = 0;
    // The limit is asked from the driver because it differs between GPUs; four times that width is
    // too large on any of them.
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    f.framebuffer->bind();
    f.renderer->draw(largest * 4, 4);
    // The repeated failure must not add a second line, and the normal draw afterwards shows that
    // the failure does not stick.
    f.renderer->draw(largest * 4, 4);
    EXPECT_EQ(f.tw.log->count(LogLevel::kError), 1u);
    EXPECT_GT(f.draw().at(kCx, kCy).r, 60) << "a frame of a sound size draws again";
}

TEST(SceneRenderer, OffScreenObjectsAreCulled) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 0, 0});
    f.cube(Vector3{0, 0, 3}, Color::kRed);
    // The three extra cubes fail for different reasons: one is behind the camera, one far to the
    // side and one too far ahead. With the visible cube they make four objects, one drawn and
    // three culled.
    f.cube(Vector3{0, 0, -3}, Color::kRed);
    f.cube(Vector3{50, 0, 3}, Color::kRed);
    f.cube(Vector3{0, 0, 5000}, Color::kRed);
    f.draw();
    EXPECT_EQ(f.renderer->stats().instances, 1);
    EXPECT_EQ(f.renderer->stats().culled, 3);
}

TEST(SceneRenderer, EsContextDrawsLikeDesktop) {
    // One function builds both scenes, so a difference in the pictures can come from the context
    // but not from the setup.
    auto scene = [](RenderFixture& f) {
        f.camera(Vector3{0, 2, -5}).game_object().look_at(Vector3{0, 0, 2});
        f.cube(Vector3{0, 0, 2}, Color{0.8f, 0.4f, 0.1f, 1.0f});
        f.cube(Vector3{1, 0, 3}, Color{0.2f, 0.4f, 0.9f, 0.5f}, "sphere");
        f.tw.world.service<QualitySettings>()->set_level(2);
        return f.draw();
    };
    Picture desktop, es;
    {
        // The inner blocks destroy the first fixture and its context before the second is created;
        // the pictures are declared outside to outlive them.
        RenderFixture f(false);
        ASSERT_RENDERER_READY(f);
        desktop = scene(f);
    }
    {
        RenderFixture f(true);
        ASSERT_RENDERER_READY(f);
        es = scene(f);
    }
    ASSERT_EQ(desktop.rgba.size(), es.rgba.size());
    int differing = 0;
    for (std::size_t i = 0; i < es.rgba.size(); ++i)
        if (std::abs(int(desktop.rgba[i]) - int(es.rgba[i])) > 2) ++differing;
    // The picture has 160 * 90 * 4 = 57600 channels, so fewer than 288 may differ by more than 2.
    // This leaves room for rounding, mostly along edges, but not for a missing object.
    EXPECT_LT(differing, static_cast<int>(es.rgba.size() / 200)) << "channels differing by more than 2";
}

}  // namespace
}  // namespace hw::testing

namespace hw::testing {
namespace {

/// Spread of the red channel over a block of pixels (0: every pixel the same).
int spread(const Picture& p, int x0, int y0, int x1, int y1) {
    // The limits start reversed so that the first pixel sets both. The right and bottom bounds are
    // exclusive, and an empty block would give -255, so callers must pass at least one pixel.
    int lo = 255, hi = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            lo = std::min(lo, p.at(x, y).r);
            hi = std::max(hi, p.at(x, y).r);
        }
    return hi - lo;
}

TEST(SceneRenderer, TheRoadAheadIsEvenlyLitAtEveryLevelUnderAHighAndALowSun) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    // Keeps the governor from lowering the quality, so each picture really shows the level named
    // in the failure message.
    f.tw.world.service<QualitySettings>()->set_adaptive(false);
    f.camera(Vector3{0, 1.5f, -10}).game_object().look_at(Vector3{0, 0, 10});
    f.cube(Vector3{0, 0, 0}, Color{0.2f, 0.5f, 0.2f, 1.0f}, "plane")
        .game_object()
        .set_local_scale(Vector3{20, 1, 20});
    // A kerbed road, tall enough to cast shadows itself (a thin one is flat and casts none).
    f.cube(Vector3{0, 0.15f, 20}, Color{0.5f, 0.5f, 0.5f, 1.0f})
        .game_object()
        .set_local_scale(Vector3{6, 0.3f, 60});
    MeshRenderer& lamp = f.cube(Vector3{-0.5f, 2.5f, 0}, Color{1.0f, 0.9f, 0.6f, 1.0f});
    // The box hangs above the road but casts nothing, so a dark patch beneath it would be a shadow
    // that should not exist.
    lamp.set_cast_shadows(false);
    GameObject& sun = f.tw.world.create_object("Sun");
    Light& light = sun.add_component<Light>();
    struct Case {
        const char* sun;
        bool light_on;
        float pitch, yaw;
    };
    for (const Case& c : {Case{"the default sun", false, 0, 0}, Case{"a low sun", true, 18, 40},
                          Case{"a sun behind", true, 35, 170}}) {
        // The first case turns the light off, leaving the renderer to light the scene without it;
        // the rotation set next then has no effect.
        light.set_enabled(c.light_on);
        sun.set_rotation(Quaternion::euler(c.pitch, c.yaw, 0));
        for (int level = 0; level < 4; ++level) {
            f.tw.world.service<QualitySettings>()->set_level(level);
            const Picture p = f.draw();
            // The block covers columns 68 to 91 and rows 50 to 87, the road ahead of the camera.
            // The road is plain grey, so its red channel stands for its brightness, and a streak
            // or shadow edge would push the spread above 3.
            EXPECT_LE(spread(p, 68, 50, 92, 88), 3)
                << c.sun << ", level " << level << ": streaks or a shadow without a caster on the road";
        }
    }
}

}  // namespace
}  // namespace hw::testing

#pragma once
// A small world drawn by the renderer into a 160 x 90 test framebuffer, with helpers to place
// cubes, cameras and interface pieces and to read pixels back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/install_render.h"
#include "engine/ui/install_ui.h"
#include "engine/view/gl_test_context.h"
#include "engine/view/mesh_library.h"
#include "engine/view/scene_renderer.h"
#include "platform/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"

namespace hw::testing {

/// RGBA8 at a pixel.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

/// A drawn picture: RGBA8 rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    /// The pixel at column x, row y counted from the top.
    Rgba at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

/// One world, its renderer and a framebuffer on a context of its own.
class RenderFixture {
public:
    static constexpr int kWidth = 160, kHeight = 90;

    explicit RenderFixture(bool gles = false, std::string font_path = "")
        : context(gles, kWidth, kHeight),
          meshes(std::string(HARVELWIND_SOURCE_DIR) + "/content/models", &tw.world.log()) {
        install_render(tw.world);
        install_ui(tw.world);
        if (!context.ok()) return;
        framebuffer = std::make_unique<TestFramebuffer>(kWidth, kHeight);
        renderer = std::make_unique<view::SceneRenderer>(tw.world, meshes,
                                                         view::RenderOptions{gles, std::move(font_path), {}});
        ready = renderer->init(init_error);
    }
    ~RenderFixture() {
        renderer.reset();
        framebuffer.reset();
    }

    /// A camera at `position` looking along +z.
    Camera& camera(Vector3 position, float depth = 0.0f) {
        GameObject& object = tw.world.create_object("Camera");
        object.set_position(position);
        Camera& cam = object.add_component<Camera>();
        cam.set_depth(depth);
        return cam;
    }
    /// A unit cube of colour `color` at `position`.
    MeshRenderer& cube(Vector3 position, Color color, std::string mesh = "cube") {
        GameObject& object = tw.world.create_object("Cube");
        object.set_position(position);
        MeshRenderer& renderer_component = object.add_component<MeshRenderer>();
        renderer_component.set_mesh(std::move(mesh));
        renderer_component.set_shared_material(std::make_shared<Material>("paint", color));
        return renderer_component;
    }
    /// A screen canvas root covering the reference screen.
    GameObject& canvas() {
        GameObject& object = tw.world.create_object("Canvas");
        RectTransform& rect = object.add_component<RectTransform>();
        rect.set_size(Vector2{1280.0f, 720.0f});
        rect.set_pivot(Vector2{0.0f, 0.0f});
        return object;
    }
    /// An interface object under `parent` with its pivot at `position` (reference pixels).
    GameObject& widget(GameObject& parent, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject& object = tw.world.create_object("Widget");
        object.set_parent(&parent);
        object.set_position(Vector3{position.x, position.y, 0.0f});
        RectTransform& rect = object.add_component<RectTransform>();
        rect.set_size(size);
        rect.set_pivot(pivot);
        return object;
    }
    /// Draws one frame and reads it back.
    Picture draw() {
        framebuffer->bind();
        renderer->draw(kWidth, kHeight);
        framebuffer->bind();
        Picture picture{kWidth, kHeight, view::read_framebuffer(kWidth, kHeight)};
        if (const char* folder = std::getenv("HARVELWIND_VIEW_TEST_PNG")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string path = std::string(folder) + "/" + (info ? info->name() : "picture") + "-" +
                                     std::to_string(++pictures_drawn) + ".png";
            std::string error;
            if (!view::write_png(path, kWidth, kHeight, picture.rgba, error)) ADD_FAILURE() << error;
        }
        return picture;
    }

    TestWorld tw;
    GlTestContext context;
    view::MeshLibrary meshes;
    std::unique_ptr<TestFramebuffer> framebuffer;
    std::unique_ptr<view::SceneRenderer> renderer;
    bool ready = false;
    std::string init_error;
    int pictures_drawn = 0;
};

/// Fails the test unless the fixture's context and renderer came up.
#define ASSERT_RENDERER_READY(f)                                 \
    ASSERT_TRUE((f).context.ok()) << (f).context.error;          \
    ASSERT_TRUE((f).framebuffer && (f).framebuffer->complete()); \
    ASSERT_TRUE((f).ready) << (f).init_error

}  // namespace hw::testing

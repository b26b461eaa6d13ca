#pragma once
// The interface over the 3D view: images, pictures, sliders and text of the screen canvas.

#include <string>
#include <vector>

#include "engine/view/draw_list.h"
#include "engine/view/font_atlas.h"
#include "engine/view/image_cache.h"
#include "engine/view/screen_mapping.h"
#include "engine/view/shader_program.h"

namespace hw {
class World;
class Log;
}  // namespace hw

namespace hw::view {

/// The reference screen the world's interface is laid out on: the input settings' screen size
/// (1280 x 720 without an input service).
Vector2 reference_screen_size(World& world);

/// Draws every active graphic whose object and ancestors all carry a RectTransform, in hierarchy
/// order (later on top), with one draw call. Needs the context current while it lives.
class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Builds the program and buffers and bakes the font at `font_path`. False with `error` only
    /// when the program cannot be built; a font that cannot be read is one error line on `log`,
    /// and text is then skipped.
    bool init(bool gles, const std::string& font_path, Log& log, std::string& error);
    /// Draws the interface into the bound framebuffer of width x height pixels; returns the number
    /// of draw calls made.
    int draw(World& world, int width, int height, const FillFractions& fills);
    /// True when text can be drawn.
    bool has_font() const { return font_.ready(); }
    /// The folder RawImage pictures are read from (by file name), errors going to `log`.
    void set_pictures(const std::filesystem::path& folder, Log& log) { images_.init(folder, log); }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a, mode;
    };
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const float* rgba, float mode);

    /// Quads from `start` on are drawn with picture `image` bound (0: none).
    struct Run {
        std::size_t start = 0;
        GLuint image = 0;
    };
    void picture_quad(float x0, float y0, float x1, float y1, float u1, const float* rgba, GLuint image);

    ShaderProgram program_;
    FontAtlas font_;
    ImageCache images_;
    std::vector<Run> runs_;
    GLuint texture_ = 0, vao_ = 0, buffer_ = 0;
    GLsizeiptr buffer_bytes_ = 0;
    std::vector<Vertex> vertices_;
    friend struct UiBuilder;
};

}  // namespace hw::view

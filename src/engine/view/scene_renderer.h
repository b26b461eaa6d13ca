#pragma once
// The window's picture of the game: every camera's 3D view of the scene, then the interface.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/view/framebuffer_read.h"
#include "engine/view/png_writer.h"

namespace hw {
class World;
}

namespace hw::view {

class MeshLibrary;

/// How the renderer talks to its context and where it finds its font.
struct RenderOptions {
    bool gles = false;         ///< the context is OpenGL ES 3.0 (else desktop OpenGL 3.3 core)
    std::string font_path;     ///< TrueType font of the interface; "" is DejaVu Sans from fonts-dejavu-core
    std::string pictures_dir;  ///< folder of the RawImage pictures ("": none, every picture is a placeholder)
};

/// Figures of the latest frame, for the benchmarks and the window's overlay.
struct RenderStats {
    int cameras = 0;            ///< cameras drawn
    int draw_calls = 0;         ///< GL draw calls issued (3D, shadows and interface)
    int instances = 0;          ///< mesh part instances drawn by the cameras
    int triangles = 0;          ///< triangles drawn by the cameras
    int culled = 0;             ///< renderers skipped by the cameras' view frustums or draw distance
    double build_ms = 0.0;      ///< scene walk to sorted draw lists, milliseconds
    double submit_ms = 0.0;     ///< GL submission of the draw lists and the interface, milliseconds
    float render_scale = 1.0f;  ///< share of the window's pixels the 3D view was drawn at
    int shadow_size = 0;        ///< shadow map side in texels (0: no shadows)
    int quality_rung = 0;       ///< rung of the adaptive ladder in force (0: the chosen level)
};

/// Draws a world's cameras and interface with OpenGL; one per window, living while its GL context
/// does (the context must be current in every call, the destructor included). The world and the
/// mesh library must outlive it. Errors are logged on the world's log; the game goes on.
class SceneRenderer {
public:
    SceneRenderer(World& world, MeshLibrary& meshes, RenderOptions options);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Compiles the shaders, makes the buffers and the font atlas; needs a current context. False
    /// with `error` set when the context cannot run the renderer (a font that cannot be read is
    /// not a failure: one error line, and text is skipped).
    bool init(std::string& error);
    /// Draws one frame into the bound framebuffer of width x height pixels: every enabled camera
    /// in depth order, then every active interface graphic scaled from the reference screen.
    /// Does nothing before a successful init() or for a size below 1 pixel.
    void draw(int width, int height);
    /// Figures of the latest draw().
    const RenderStats& stats() const;
    /// Takes the duration of the latest whole frame in milliseconds (the window's frame-to-frame
    /// time): while the quality settings are adaptive, long frames step the picture down the
    /// ladder below the chosen level and frames with room step it back up (see FrameGovernor).
    void note_frame_time(double frame_ms);
    /// Pixels of the drawable per window point (a phone's browser: 2.625): the 3D view is drawn
    /// at no more than one pixel per point, never below half the drawable's pixels. Default 1.
    void set_pixel_ratio(float ratio);

private:
    friend class SceneRendererBench;
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace hw::view

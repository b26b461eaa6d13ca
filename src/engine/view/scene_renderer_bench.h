#pragma once
// The scene renderer's baselines for the benchmarks (bench/ alone includes this): the latest
// frame's first camera redrawn as the renderer submits it, and bare.

#include "engine/view/scene_renderer.h"

namespace hw::view {

/// Keeps the first camera's frame of each draw() of `renderer` while it lives (the renderer and
/// its GL context must outlive it, the context current in every call) and redraws that frame.
class SceneRendererBench {
public:
    explicit SceneRendererBench(SceneRenderer& renderer);
    ~SceneRendererBench();
    SceneRendererBench(const SceneRendererBench&) = delete;
    SceneRendererBench& operator=(const SceneRendererBench&) = delete;

    /// After a draw(): uploads the kept frame's instances once, merged per mesh part, so that
    /// draw_bare() can redraw the same triangles with nothing but one instanced call per part into
    /// the offscreen picture (no culling, uniforms or uploads).
    void prepare_bare();
    /// Redraws what prepare_bare() uploaded; for measuring the renderer's own overhead.
    void draw_bare();
    /// The counterpart of draw_bare(): clears the offscreen picture and submits the kept frame's
    /// draw list again as draw() does (uniforms, instance upload, attribute setup, opaque then
    /// blended parts), without the scene walk, shadow pass, interface or copy.
    void redraw_scene();
    /// Baseline of the submission's CPU cost, after a draw(): lays out the kept frame's draw list
    /// once as a bare program would keep it (every instance in one array in batch order, the
    /// uniform locations looked up) for submit_bare().
    void prepare_bare_submission();
    /// Submits what prepare_bare_submission() laid out with plain GL calls, as redraw_scene()
    /// submits the same list: clears the offscreen picture, sets the uniforms, uploads the
    /// instances in one call, then one instanced draw per batch, the transparent ones blended
    /// without depth writes.
    void submit_bare();

private:
    SceneRenderer& renderer_;
};

}  // namespace hw::view

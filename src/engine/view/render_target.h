#pragma once
// The offscreen picture the cameras draw into: scaled down by the quality level, multisampled or
// not, then resolved and stretched onto the window's framebuffer.

#include "engine/view/gl_api.h"

namespace hw::view {

/// A colour + depth framebuffer of a given size and sample count, remade when either changes.
/// Needs the context current while it lives.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes sure the target is `width` x `height` with `samples` (0: single-sampled; clamped to
    /// what the context allows). False when the framebuffer is incomplete.
    bool ensure(int width, int height, int samples);
    /// Binds the target for drawing.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
    /// Copies the picture onto framebuffer `destination` of dest_width x dest_height (resolving
    /// the samples first; a smaller picture is stretched with linear filtering).
    /// A scaled copy is drawn with `program` (kPresentVertexShader / kPresentFragmentShader) and the
    /// attribute-less vertex array `vao`; without them it is blitted.
    void present(GLuint destination, int dest_width, int dest_height, GLuint program = 0, GLuint vao = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void release();
    static GLuint make_texture(int width, int height);

    GLuint framebuffer_ = 0, color_ = 0, color_texture_ = 0, depth_ = 0;
    GLuint resolve_framebuffer_ = 0, resolve_color_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
    int max_samples_ = -1;  ///< the context's sample limit, asked once
};

}  // namespace hw::view

/*
 * Keeps an offscreen framebuffer at the requested size and sample count and copies its picture to
 * another framebuffer. Single-sampled colour lives in a texture that can be drawn directly;
 * multisampled colour lives in a renderbuffer and is first resolved into a second framebuffer's
 * texture. The GL objects are remade together when size or samples change, and a failed build
 * leaves nothing behind. The order per frame is ensure, bind, draw, present.
 */
#include "engine/view/render_target.h"

#include <algorithm>

namespace hw::view {

RenderTarget::~RenderTarget() {
    release();
}

// Resets the size and sample count along with the handles, so the next ensure() cannot mistake the
// emptied target for a match.
void RenderTarget::release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (resolve_framebuffer_ != 0) glDeleteFramebuffers(1, &resolve_framebuffer_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (color_texture_ != 0) glDeleteTextures(1, &color_texture_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    if (resolve_color_ != 0) glDeleteTextures(1, &resolve_color_);
    color_texture_ = 0;
    framebuffer_ = color_ = depth_ = resolve_framebuffer_ = resolve_color_ = 0;
    width_ = height_ = 0;
    samples_ = -1;
}

bool RenderTarget::ensure(int width, int height, int samples) {
    if (max_samples_ < 0) {
        GLint max_samples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
        max_samples_ = std::max(0, static_cast<int>(max_samples));
    }
    // Clamping comes before the comparison: if the context allows 4 samples, a request for 8
    // matches an existing 4-sample target instead of rebuilding it on each call.
    samples = std::clamp(samples, 0, max_samples_);
    if (framebuffer_ != 0 && width == width_ && height == height_ && samples == samples_) return true;
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    // Building changes the framebuffer binding while the early return above does not, so callers
    // bind the target themselves afterwards.
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (samples > 0) {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        color_texture_ = make_texture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Zero samples gives ordinary storage here. Depth and colour need the same sample count, or
    // the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (samples > 0) {
        glGenFramebuffers(1, &resolve_framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolve_framebuffer_);
        resolve_color_ = make_texture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_color_, 0);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!complete) release();
    return complete;
}

GLuint RenderTarget::make_texture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is allocated, so the minifying filter must be one without mipmaps; the default
    // would leave the texture incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void RenderTarget::present(GLuint destination, int dest_width, int dest_height, GLuint program, GLuint vao) {
    GLuint source = framebuffer_;
    GLuint texture = color_texture_;
    // A multisampled picture cannot be sampled as an ordinary texture, so it is resolved at equal
    // size first and the rest works on the result.
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_framebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve_framebuffer_;
        texture = resolve_color_;
    }
    // Equal sizes need only a plain copy. A released target has texture 0 and width 0, so it also
    // leaves here before the remainders below could divide by zero.
    if ((width_ == dest_width && height_ == dest_height) || program == 0 || texture == 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, dest_width, dest_height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        return;
    }
    // A scaled copy is drawn as a textured triangle: a software renderer's scaling blit is several
    // times slower than its texture sampling.
    const bool whole_multiple = dest_width % width_ == 0 && dest_height % height_ == 0;
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, dest_width, dest_height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = whole_multiple ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Depth writes and the depth test are put back on for later drawing; blending stays off.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace hw::view

/*
 * Owns a depth texture with the framebuffer that renders into it, and computes the sun's matrix.
 * ensure has to come first, since begin takes its viewport from the stored size and light_matrix
 * snaps by it. begin leaves the map's framebuffer bound, as does ensure when it makes a texture,
 * so the caller must bind its own target afterwards.
 */
#include "engine/view/shadow_map.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace hw::view {

ShadowMap::~ShadowMap() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool ShadowMap::ensure(int size) {
    if (texture_ != 0 && size == size_) return true;
    if (framebuffer_ == 0) glGenFramebuffers(1, &framebuffer_);
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // may otherwise call the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    size_ = size;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

glm::mat4 ShadowMap::light_matrix(Vector3 centre, float radius, Vector3 toward_sun) const {
    const glm::vec3 sun(toward_sun.x, toward_sun.y, toward_sun.z);
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses Z.
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 origin(0.0f);
    // Looking from the origin rather than from `centre` keeps the texel grid fixed in the world
    // while the centre moves.
    glm::mat4 view = glm::lookAt(origin, -sun, up);
    glm::vec4 c = view * glm::vec4(centre.x, centre.y, centre.z, 1.0f);
    if (size_ > 0) {
        // With radius 64 and 2048 texels a texel is 0.0625 wide, so c.x = 10.1 snaps down to
        // 10.0625.
        const float texel = 2.0f * radius / static_cast<float>(size_);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
    }
    const float depth_reach = radius * 4.0f;
    // The view looks along -z, hence -c.z. Reaching four radii both ways keeps casters that stand
    // outside the box toward the sun.
    const glm::mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                            -c.z - depth_reach, -c.z + depth_reach);
    return projection * view;
}

void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace hw::view

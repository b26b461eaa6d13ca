/*
 * Keeps a depth texture with its framebuffer and fits the sun's orthographic box around a piece of
 * the camera's view. Call ensure() first, since light_matrix() derives its texel size from the
 * map's size and begin() binds what ensure() made. Casters are then drawn after begin() with the
 * matrix from light_matrix().
 */
#include "engine/view/shadow_map.h"

#include <algorithm>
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
    // A new size gets a new texture, while the framebuffer object is kept and has the texture
    // attached again below.
    if (texture_ != 0) glDeleteTextures(1, &texture_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // With comparison on, linear filtering blends the results of neighbouring depth tests, which
    // softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so drawing to and reading from colour are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    size_ = size;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

glm::mat4 ShadowMap::light_matrix(const glm::vec3 (&corners)[8], Vector3 toward_sun,
                                  float caster_reach) const {
    const glm::vec3 sun(toward_sun.x, toward_sun.y, toward_sun.z);
    // lookAt() breaks down when up is parallel to the view, so a nearly vertical sun uses z
    // instead.
    const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The view stays at the world's origin, so the texel grid depends on the sun's direction and
    // not on the camera.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -sun, up);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& corner : corners) {
        const glm::vec3 p(view * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // An extent of 40.3 m becomes 41 m, about 0.04 m per texel at 1024 texels.
    const float side = std::ceil(std::max({hi.x - lo.x, hi.y - lo.y, 1.0f}));
    const float texel = side / static_cast<float>(std::max(size_, 1));
    texel_metres_ = texel;
    glm::vec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    centre = glm::floor(centre / texel) * texel;
    const float half = side * 0.5f;
    // The view looks along -z toward the ground: nearer the sun is larger z.
    const glm::mat4 projection = glm::ortho(centre.x - half, centre.x + half, centre.y - half,
                                            centre.y + half, -hi.z - caster_reach, -lo.z + 1.0f);
    return projection * view;
}

void ShadowMap::begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace hw::view

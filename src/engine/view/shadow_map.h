#pragma once
// The sun's depth picture for shadows at the higher quality levels.

#include <glm/mat4x4.hpp>

#include "engine/view/gl_api.h"
#include "platform/math/vector3.h"

namespace hw::view {

/// A square depth texture seen from the sun, and the matrix that maps world points into it.
/// Needs the context current while it lives.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Makes sure the map is `size` texels square; false when the framebuffer is incomplete.
    bool ensure(int size);
    /// The sun's view and projection for a box of `radius` metres around `centre`, the sun shining
    /// along `-toward_sun` (unit). Snapped to whole texels so shadows do not crawl as the camera moves.
    glm::mat4 light_matrix(Vector3 centre, float radius, Vector3 toward_sun) const;
    /// Binds the map's framebuffer and viewport and clears it.
    void begin() const;
    /// The depth texture (compare mode on, for sampler2DShadow).
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    GLuint framebuffer_ = 0, texture_ = 0;
    int size_ = 0;
};

}  // namespace hw::view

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
    /// The sun's view and projection fitted around `corners` (the eight corners of the part of the
    /// camera's view that receives shadows), the sun shining along `-toward_sun` (unit), reaching
    /// `caster_reach` metres further toward the sun for tall casters outside that part. The box's
    /// sides are rounded up to whole metres and its place snapped to whole texels, so shadows
    /// neither crawl nor shimmer as the camera moves.
    glm::mat4 light_matrix(const glm::vec3 (&corners)[8], Vector3 toward_sun, float caster_reach) const;
    /// World metres one texel covers in the latest light_matrix().
    float texel_metres() const { return texel_metres_; }
    /// Binds the map's framebuffer and viewport and clears it.
    void begin() const;
    /// The depth texture (compare mode on, for sampler2DShadow).
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

private:
    GLuint framebuffer_ = 0, texture_ = 0;
    int size_ = 0;
    mutable float texel_metres_ = 0.0f;
};

}  // namespace hw::view

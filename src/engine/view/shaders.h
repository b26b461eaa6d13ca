#pragma once
// The renderer's GLSL sources, without the #version line (ShaderProgram adds the context's).

namespace hw::view {

/// Vertex attribute locations shared by the scene and shadow programs.
enum SceneAttribute : unsigned {
    kAttrPosition = 0,  ///< vec3, metres in the mesh's frame
    kAttrNormal = 1,    ///< vec3, unit
    kAttrModel = 2,     ///< four vec4 columns of the instance's model matrix (2..5)
    kAttrNormalM = 6,   ///< three vec4 columns (xyz used) of the instance's normal matrix (6..8)
    kAttrColor = 9,     ///< vec4 colour of the instance
    kAttrJoints = 10,   ///< vec4 joint indices of a skinned vertex
    kAttrWeights = 11,  ///< vec4 joint weights of a skinned vertex
};

/// Lit, fogged, shadowed meshes drawn with per-instance matrices and colours; the fragment stage
/// needs SHADOW_TAPS defined before it (0: no shadows, 1: one hard tap, 4: four soft taps); with
/// SKINNED defined the vertex stage first moves each vertex by its joints (u_joints).
extern const char* const kSceneVertexShader;
extern const char* const kSceneFragmentShader;
/// The sky behind everything: a full-screen triangle at the far plane (drawn with no vertex
/// attributes, three vertices) shading a gradient from the ground below the horizon to the zenith,
/// with the sun's disc and glow.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
/// The offscreen picture stretched over the window: a full-screen triangle sampling u_picture.
extern const char* const kPresentVertexShader;
extern const char* const kPresentFragmentShader;
/// Depth only, from the sun, for the shadow map.
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
/// Interface quads in framebuffer pixels: plain, glyph coverage from the font atlas, or a disc.
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

}  // namespace hw::view

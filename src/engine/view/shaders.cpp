/*
 * Holds the GLSL text for the renderer's passes as vertex and fragment pairs: lit meshes, sky,
 * copy of the offscreen picture, sun depth and interface. The two stages of a pair are joined by
 * the names and types of their in and out variables, so a change to one stage has to be made in
 * its partner too. SKINNED, TEXTURED and SHADOW_TAPS pick variants through the preprocessor, and
 * both stages of a textured program need TEXTURED defined. The depth pass has to place vertices
 * just as the mesh pass does, and with the same u_light_view_proj, because the mesh pass compares
 * its own light-space depth with what the depth pass stored.
 */
#include "engine/view/shaders.h"

namespace hw::view {

// Lighting is worked out per vertex, with ambient and sun kept apart so that the fragment stage
// can shadow the sun's part alone. Normals turned away from the eye are flipped, which lights both
// sides of a thin surface. In along(), a positive tile repeats the picture by metres: size 4 and
// tile 2 take local -0.5..0.5 to -1..1, two copies. A negative tile ties it to the object instead:
// -1 gives 0..1 whatever the size. The shadow offset grows from 0.5 of u_normal_offset under a
// head-on sun to 2 at grazing light; a cosine of 0.6 gives 1.7.
const char* const kSceneVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_normal0;
layout(location = 7) in vec4 a_normal1;
layout(location = 8) in vec4 a_normal2;
layout(location = 9) in vec4 a_color;
uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform vec3 u_eye;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform int u_unlit;
uniform float u_normal_offset;
#ifdef SKINNED
layout(location = 10) in vec4 a_joints;
layout(location = 11) in vec4 a_weights;
uniform mat4 u_joints[32];
#endif
out vec3 v_world;
out vec3 v_ambient_rgb;
out vec3 v_sun_rgb;
out float v_alpha;
out vec4 v_light;
#ifdef TEXTURED
// The surface picture's place: metres in the object's own frame over the metres of one copy (the
// spare floats of the normal matrix's columns), on the plane the face's own normal is closest to.
out vec2 v_uv;
out float v_paint;
out vec3 v_base;
out vec3 v_ends;
float along(float local, float size, float tile) {
    return tile > 0.0 ? local * size / tile : local / -tile + 0.5;
}
#endif
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec3 position = a_position;
    vec3 normal = a_normal;
#ifdef SKINNED
    mat4 skin = a_weights.x * u_joints[int(a_joints.x)] + a_weights.y * u_joints[int(a_joints.y)] +
                a_weights.z * u_joints[int(a_joints.z)] + a_weights.w * u_joints[int(a_joints.w)];
    position = (skin * vec4(a_position, 1.0)).xyz;
    normal = mat3(skin) * a_normal;
#endif
    vec4 world = model * vec4(position, 1.0);
    v_world = world.xyz;
    v_alpha = a_color.a;
    vec3 n = vec3(0.0, 1.0, 0.0);
    if (u_unlit != 0) {
        v_ambient_rgb = a_color.rgb;
        v_sun_rgb = vec3(0.0);
    } else {
        n = mat3(a_normal0.xyz, a_normal1.xyz, a_normal2.xyz) * normal;
        float len = length(n);
        n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
        if (dot(n, u_eye - world.xyz) < 0.0) n = -n;
#ifdef TEXTURED
        v_base = a_color.rgb;
        v_ambient_rgb = u_ambient;
        v_sun_rgb = u_sun_color * max(dot(n, u_sun_dir), 0.0);
#else
        v_ambient_rgb = a_color.rgb * u_ambient;
        v_sun_rgb = a_color.rgb * u_sun_color * max(dot(n, u_sun_dir), 0.0);
#endif
    }
#ifdef TEXTURED
    vec3 size = vec3(length(a_model0.xyz), length(a_model1.xyz), length(a_model2.xyz));
    vec3 facing = abs(a_normal);
    float tile_u = a_normal0.w, tile_v = a_normal1.w;
    // Metres along the length, half the length and the metres left bare at each end
    // (a_normal2.w < 0: minus those metres).
    v_ends = vec3(a_position.z * size.z, 0.5 * size.z, max(-a_normal2.w, 0.0));
    v_paint = 1.0;
    if (facing.y >= facing.x && facing.y >= facing.z) {
        v_uv = vec2(along(a_position.x, size.x, tile_u), along(a_position.z, size.z, tile_v));
        if (a_normal2.w > 0.5) v_paint = 0.0;
    } else if (facing.x >= facing.z) {
        v_uv = vec2(along(a_position.z, size.z, abs(tile_u)), along(a_position.y, size.y, abs(tile_v)));
    } else {
        v_uv = vec2(along(a_position.x, size.x, abs(tile_u)), along(a_position.y, size.y, abs(tile_v)));
    }
#endif
    // The shadow lookup starts from a point pushed off the surface along its normal, the more the
    // steeper the sun meets it (slope-scaled), so a surface never shadows itself in streaks.
    float cos_sun = clamp(dot(n, u_sun_dir), 0.0, 1.0);
    float slope = sqrt(1.0 - cos_sun * cos_sun);
    v_light = u_light_view_proj * vec4(world.xyz + n * (u_normal_offset * (0.5 + 1.5 * slope)), 1.0);
    gl_Position = u_view_proj * world;
}
)";

// Points outside the shadow map count as sunlit, and surfaces with no sun colour skip the lookup.
// The second value of u_shadow_fade multiplies a distance, so it is one over the fade's length.
// Paint returns over one metre beyond the bare part: with a 10 m length and 1 m bare, it is absent
// 4 m from the centre, half strength at 3.5 m and full at 3 m. Fog follows a smooth curve, about
// 0.16 a quarter of the way through its range and 0.5 halfway; a range whose end does not exceed
// its start turns it off.
const char* const kSceneFragmentShader = R"(
in vec3 v_world;
in vec3 v_ambient_rgb;
in vec3 v_sun_rgb;
in float v_alpha;
in vec4 v_light;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec3 u_fog_sun;
uniform vec3 u_sun_dir;
uniform vec2 u_fog_range;
uniform float u_shadow_texel;
uniform vec2 u_shadow_fade;
uniform sampler2DShadow u_shadow;
#ifdef TEXTURED
in vec2 v_uv;
in float v_paint;
in vec3 v_base;
in vec3 v_ends;
uniform sampler2D u_surface;
#endif
layout(location = 0) out vec4 o_color;

// SHADOW_TAPS (0, 1 or 4) is defined before this source: each count is its own program, since a
// software renderer runs both sides of a branch and would sample the shadow map for nothing.
float sun_visibility() {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    p.z -= 0.0002;
#if SHADOW_TAPS == 1
    return texture(u_shadow, p);
#else
    float t = u_shadow_texel * 0.75;
    return 0.25 * (texture(u_shadow, p + vec3(-t, -t, 0.0)) + texture(u_shadow, p + vec3(t, -t, 0.0)) +
                   texture(u_shadow, p + vec3(-t, t, 0.0)) + texture(u_shadow, p + vec3(t, t, 0.0)));
#endif
#endif
}

void main() {
    vec3 to = v_world - u_eye;
    float d = length(to);
#ifdef TEXTURED
    // The picture's paint over the material's colour, as much as its alpha covers.
    vec4 paint = texture(u_surface, v_uv);
    // The paint stops a metre before each bare end of the length.
    float bare = v_ends.z > 0.0 ? clamp(v_ends.y - abs(v_ends.x) - v_ends.z, 0.0, 1.0) : 1.0;
    vec3 albedo = mix(v_base, paint.rgb, paint.a * v_paint * bare);
    vec3 rgb = v_ambient_rgb * albedo;
    vec3 sun_rgb = v_sun_rgb * albedo;
#else
    vec3 rgb = v_ambient_rgb;
    vec3 sun_rgb = v_sun_rgb;
#endif
#if SHADOW_TAPS == 0
    rgb += sun_rgb;
#else
    // Shadows fade out before the edge of the part of the view the shadow map covers.
    if (v_sun_rgb.r + v_sun_rgb.g + v_sun_rgb.b > 0.0)
        rgb += sun_rgb * mix(sun_visibility(), 1.0, clamp((d - u_shadow_fade.x) * u_shadow_fade.y, 0.0, 1.0));
#endif
    if (u_fog_range.y > u_fog_range.x) {
        float fog = clamp((d - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
        // The fog takes the sky's colour at the horizon, warmer toward the sun.
        float toward_sun = max(dot(to / max(d, 1e-3), u_sun_dir), 0.0);
        toward_sun *= toward_sun;
        rgb = mix(rgb, u_fog_color + u_fog_sun * (toward_sun * toward_sun), fog * fog * (3.0 - 2.0 * fog));
    }
    o_color = vec4(rgb, v_alpha);
}
)";

// Vertex numbers 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), one triangle that covers
// the whole screen without a vertex buffer. Subtracting the near point from the far point cancels
// the camera's position and leaves the view direction. Depth comes out at exactly 1, so a strict
// less-than test against a buffer cleared to 1 would reject the sky.
const char* const kSkyVertexShader = R"(
uniform mat4 u_inverse_view_proj;
out vec3 v_ray;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_proj * vec4(corner, 1.0, 1.0);
    vec4 near_point = u_inverse_view_proj * vec4(corner, -1.0, 1.0);
    v_ray = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The ray is normalised per pixel because interpolation does not keep its length. The zenith
// colour is reached at a height of 0.625 (1 / 1.6), and the ground colour already at one sixth
// below the horizon. Repeated squaring raises the sun's cosine to the eighth power for the glow,
// while the disc's edge runs from about 2.8 to 2.1 degrees off the sun. u_sun_dir has to be a unit
// vector for these limits to hold.
const char* const kSkyFragmentShader = R"(
in vec3 v_ray;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 dir = normalize(v_ray);
    float up = dir.y;
    vec3 rgb = up >= 0.0 ? mix(u_horizon, u_zenith, sqrt(clamp(up * 1.6, 0.0, 1.0)))
                         : mix(u_horizon, u_ground, clamp(-up * 6.0, 0.0, 1.0));
    float toward_sun = max(dot(dir, u_sun_dir), 0.0);
    float glow = toward_sun * toward_sun;
    glow *= glow;
    glow *= glow;
    float disc = smoothstep(0.9988, 0.9993, toward_sun);
    rgb += u_sun_color * (0.35 * glow) + vec3(1.0, 0.97, 0.9) * disc;
    o_color = vec4(rgb, 1.0);
}
)";

// Uses the same three-vertex trick as the sky. The corners run 0..2, so the part inside the screen
// gets texture coordinates of exactly 0..1, and a single triangle leaves no diagonal seam.
const char* const kPresentVertexShader = R"(
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Any scaling is left to the filter set on the texture. Alpha is copied too, so blending left on
// would mix the picture with what lies beneath.
const char* const kPresentFragmentShader = R"(
in vec2 v_uv;
uniform sampler2D u_picture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_picture, v_uv);
}
)";

// Repeats the model and joint steps of kSceneVertexShader; if one changes without the other,
// shadows come away from their meshes. Attribute locations keep the scene's numbers, with gaps for
// the normals and colour that depth does not need.
const char* const kShadowVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
uniform mat4 u_light_view_proj;
#ifdef SKINNED
layout(location = 10) in vec4 a_joints;
layout(location = 11) in vec4 a_weights;
uniform mat4 u_joints[32];
#endif
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec3 position = a_position;
#ifdef SKINNED
    mat4 skin = a_weights.x * u_joints[int(a_joints.x)] + a_weights.y * u_joints[int(a_joints.y)] +
                a_weights.z * u_joints[int(a_joints.z)] + a_weights.w * u_joints[int(a_joints.w)];
    position = (skin * vec4(a_position, 1.0)).xyz;
#endif
    gl_Position = u_light_view_proj * (model * vec4(position, 1.0));
}
)";

// Depth is written without any help from this stage, but OpenGL ES still needs a fragment shader
// to link a program.
const char* const kShadowFragmentShader = R"(
void main() {}
)";

// Pixels become clip coordinates with y pointing up, so positions count from the bottom-left: x =
// 640 in a 1280-wide viewport lands at 0, the middle.
const char* const kUiVertexShader = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = vec4(a_position / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The mode travels with each vertex, so quads of different kinds can share a draw call; its four
// vertices need the same value. Tests at half steps absorb interpolation error: 0 is plain, 1 a
// glyph, 2 a disc, 3 a tinted image. The disc's edge is softened over about one pixel, since
// fwidth measures how much the radius changes between neighbours, and the lower limit avoids
// dividing by zero.
const char* const kUiFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_font;
uniform sampler2D u_image;
layout(location = 0) out vec4 o_color;
void main() {
    float coverage = 1.0;
    if (v_mode > 2.5) {
        o_color = texture(u_image, v_uv) * v_color;
        return;
    }
    if (v_mode > 1.5) {
        vec2 d = v_uv * 2.0 - 1.0;
        float r = length(d);
        float edge = max(fwidth(r), 1e-4);
        coverage = clamp((1.0 - r) / edge + 0.5, 0.0, 1.0);
    } else if (v_mode > 0.5) {
        coverage = texture(u_font, v_uv).r;
    }
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

}  // namespace hw::view

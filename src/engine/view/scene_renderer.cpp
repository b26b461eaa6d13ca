/*
 * Draws the world's cameras and then the interface into the framebuffer that is bound when draw()
 * is called. Each frame settles a quality profile, collects the scene once, and for each camera
 * culls that collection into draw lists, fills the shadow map and submits instanced batches. The
 * cameras share one picture, either the destination itself or an offscreen target stretched onto
 * it, and the interface follows at full size. Frame times reported between draws move the quality
 * rung used by the next one. The benchmark class replays the first camera's kept frame with less
 * and less of the renderer's own work.
 */
#include "engine/view/scene_renderer.h"

#include "engine/view/scene_renderer_bench.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iterator>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/view/draw_list.h"
#include "engine/view/gpu_meshes.h"
#include "engine/view/image_cache.h"
#include "engine/view/mesh_library.h"
#include "engine/view/quality_ladder.h"
#include "engine/view/quality_profile.h"
#include "engine/view/render_target.h"
#include "engine/view/shader_program.h"
#include "engine/view/shaders.h"
#include "engine/view/shadow_map.h"
#include "engine/view/ui_renderer.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/render/light.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/world.h"

namespace hw::view {

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const Color kDefaultSky{0.19f, 0.30f, 0.47f, 1.0f};
// Used when the scene has no enabled light, or when that light's forward vector is unusable.
const Vector3 kTowardSun = Vector3{0.35f, 0.8f, -0.48f}.normalized();
const Vector3 kSunColor{0.78f, 0.75f, 0.68f};

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A camera to draw this frame with its place in the draw order.
struct CameraView {
    // Not owned. In a kept frame, null means that no camera has been drawn since the benchmark
    // began.
    const Camera* camera;
    glm::mat4 view_proj;
    Vector3 eye;
    Vector3 forward;
    // Already limited by the quality level's draw distance; the fog range is derived from it too.
    float far_plane;
    glm::mat4 view;       ///< world to camera
    float fov_y = 60.0f;  ///< degrees
    float aspect = 1.0f;
    float near_plane = 0.3f;
};

/// The scene's sun and sky as drawn this frame.
struct SkyLook {
    Vector3 toward_sun = kTowardSun;
    Vector3 sun_color = kSunColor;
    glm::vec3 zenith, horizon, ground, ambient;
};

// Searches depth first, an object's own lights before its children's. An inactive object hides its
// whole subtree, while a disabled light is merely passed over and the search goes on.
const Light* find_light(const GameObject& object) {
    if (!object.active_in_hierarchy()) return nullptr;
    for (const Light* light : object.get_components<Light>())
        if (light->enabled()) return light;
    for (const GameObject* child : object.children())
        if (const Light* found = find_light(*child)) return found;
    return nullptr;
}

/// The sky from the scene's sky colour (the skybox material, switched by the scene's sky gates)
/// and the first enabled light: a deeper zenith, a paler horizon the fog shares, the ground's
/// haze below it, and the light as the sun.
SkyLook sky_look(World& world, Color sky) {
    SkyLook look;
    for (GameObject* root : world.scene_roots())
        if (const Light* light = find_light(*root)) {
            const Vector3 forward = light->game_object().forward();
            // A NaN or near-zero forward vector could not be normalised into a direction, so the
            // default sun direction stays while the light's colour is still used.
            if (std::isfinite(forward.x) && std::isfinite(forward.y) && std::isfinite(forward.z) &&
                forward.magnitude() > 0.5f)
                look.toward_sun = (forward * -1.0f).normalized();
            const Color c = light->color();
            const float k = light->intensity();
            // A white light of intensity 1 gives a sun of 0.8 in each channel.
            look.sun_color = Vector3{c.r * k, c.g * k, c.b * k} * 0.8f;
            break;
        }
    const glm::vec3 base(sky.r, sky.g, sky.b);
    // With the default sky's red of 0.19, the zenith gets 0.148, the horizon 0.19 * 0.62 + 0.92 *
    // 0.38 = 0.467, and the ambient light 0.30 + 0.25 * 0.19 = 0.348.
    look.zenith = base * 0.78f;
    look.horizon = glm::mix(base, glm::vec3(0.92f, 0.93f, 0.95f), 0.38f);
    look.ground = glm::mix(look.horizon, glm::vec3(0.30f, 0.32f, 0.30f), 0.5f);
    look.ambient = glm::vec3(0.30f) + 0.25f * base;
    return look;
}

// Gathers enabled cameras parent before child. That order matters later: cameras of equal depth
// keep it when they are sorted.
void collect_cameras(const GameObject& object, std::vector<const Camera*>& out) {
    if (!object.active_in_hierarchy()) return;
    for (const Camera* camera : object.get_components<Camera>())
        if (camera->enabled()) out.push_back(camera);
    for (const GameObject* child : object.children())
        collect_cameras(*child, out);
}

/// The first camera's frame of every draw(), kept while a SceneRendererBench asks for it, and the
/// bare redraw's merged instances.
struct KeptFrame {
    // A copy of the camera's batches. They refer to mesh parts by pointer and to joint palettes by
    // index, so a replay reads the palettes of the scene collected last.
    DrawList list;
    CameraView view{};
    QualityProfile quality;
    Color sky;
    glm::mat4 light{1.0f};
    bool shadows = false;
    GLuint bare_buffer = 0;
    // Each part with its instance count, in the order in which their instances lie in bare_buffer.
    std::vector<std::pair<const GpuPart*, GLsizei>> bare_runs;
    /// The bare submission's draw list: instances in batch order and each batch's place in them.
    struct BareDraw {
        const GpuPart* part = nullptr;
        // In bytes from the start of the stream buffer, as the attribute setup expects.
        std::size_t offset = 0;
        GLsizei count = 0;
        bool unlit = false;
        bool transparent = false;
        int palette = -1;  ///< joint matrices of a skinned part, -1 for none
    };
    std::vector<Instance> bare_staging;
    std::vector<BareDraw> bare_draws;
    GLuint bare_stream = 0;
    using Uniforms = std::array<GLint, 15>;
    std::array<GLuint, 2> bare_programs{};    ///< the plain and the skinned program
    // Entry i holds the location of the i-th name in prepare_bare_submission(), and submit_bare()
    // uses the same numbers.
    std::array<Uniforms, 2> bare_uniforms{};  ///< their uniform locations

    KeptFrame() = default;
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;
    // Deletes GL buffers, so the context must still be current when the benchmark ends.
    ~KeptFrame() {
        if (bare_buffer != 0) glDeleteBuffers(1, &bare_buffer);
        if (bare_stream != 0) glDeleteBuffers(1, &bare_stream);
    }
};

}  // namespace

// Everything behind SceneRenderer: the GL resources, the lists that are refilled each frame and
// the adaptive quality's state. It refers to the world and the mesh library without owning them,
// so both must outlive it, and the GL context must be current when it is destroyed.
struct SceneRenderer::State {
    World& world;
    MeshLibrary& meshes;
    RenderOptions options;
    // Set only at the very end of init(). Until then draw() and the benchmark calls that touch GL
    // return without doing anything.
    bool ready = false;
    RenderStats stats;

    /// The scene program for each shadow filter: none, one tap, four taps (see kSceneFragmentShader).
    ShaderProgram scene_programs[3];
    /// The same three for skinned parts (their vertices moved by the joints first).
    ShaderProgram skinned_programs[3];
    /// The same three for parts with a surface picture.
    ShaderProgram textured_programs[3];
    /// The surface pictures of the materials, repeating, mip-mapped.
    ImageCache surfaces;
    ShaderProgram shadow_program;
    ShaderProgram skinned_shadow_program;
    ShaderProgram sky_program;
    ShaderProgram present_program;
    GLuint sky_vao = 0;
    SkyLook sky_now;
    GpuMeshes gpu;
    SpriteMeshes sprites;
    ViewWarnings warnings;
    SceneItems items;
    DrawList list;
    DrawList shadow_list;
    std::unique_ptr<KeptFrame> kept;  ///< only while a benchmark asks for it
    RenderTarget target;
    ShadowMap shadow;
    UiRenderer ui;
    GLuint instance_buffer = 0;
    GLsizeiptr instance_bytes = 0;
    std::vector<Instance> staging;
    bool target_error_logged = false;
    // -1 means no level has been seen, which makes the first profile() call adopt that level's
    // multisampling.
    int seen_level = -1;
    // Decided anew by each draw(); bind_picture() and the benchmark's replays rely on the last
    // decision.
    bool picture_direct = false;
    GLuint picture_framebuffer = 0;
    int picture_width = 0, picture_height = 0;
    int applied_msaa = 0;
    /// The adaptive ladder below the level in force, remade when the level or the scale cap changes.
    std::vector<QualityProfile> ladder;
    FrameGovernor governor;
    // These three values record what the ladder was built from; a difference in one of them
    // triggers a rebuild.
    int ladder_level = -1;
    float ladder_cap = -1.0f;
    int ladder_msaa = -1;
    float scale_cap = 1.0f;
    /// The framebuffer (and size) whose depth buffer was last looked up, and the answer: asking the
    /// context stalls until the GPU has caught up (a round trip to the GPU process in a browser),
    /// so it is asked once per framebuffer and size, not every frame.
    GLint depth_checked_framebuffer = -1;
    int depth_checked_width = 0, depth_checked_height = 0;
    bool depth_checked_result = false;

    State(World& w, MeshLibrary& m, RenderOptions o) : world(w), meshes(m), options(std::move(o)) {}
    ~State() {
        if (instance_buffer != 0) glDeleteBuffers(1, &instance_buffer);
        if (sky_vao != 0) glDeleteVertexArrays(1, &sky_vao);
    }

    /// Uploads every batch's instances of `list` into the instance buffer; returns each batch's offset.
    std::vector<std::size_t> upload(const DrawList& drawn) {
        // Opaque batches come first, then transparent ones, and draw_batches() counts through the
        // offsets in that same order. Batches of 3, 2 and 4 instances start at 0, 3 and 5 times
        // sizeof(Instance).
        staging.clear();
        std::vector<std::size_t> offsets;
        for (const auto* batches : {&drawn.opaque, &drawn.transparent})
            for (const Batch& batch : *batches) {
                offsets.push_back(staging.size() * sizeof(Instance));
                staging.insert(staging.end(), batch.instances.begin(), batch.instances.end());
            }
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
        const auto bytes = static_cast<GLsizeiptr>(staging.size() * sizeof(Instance));
        if (bytes > instance_bytes) {
            // Growing to twice the need keeps a slowly growing scene from reallocating each frame:
            // 40 KiB of instances reserve 80 KiB, and 10 KiB reserve the minimum of 64 KiB.
            instance_bytes = std::max<GLsizeiptr>(bytes * 2, 64 * 1024);
            glBufferData(GL_ARRAY_BUFFER, instance_bytes, nullptr, GL_STREAM_DRAW);
        } else {
            // Respecifying the storage at the same size detaches the old contents, so draws still
            // queued from an earlier pass keep their data and the driver need not wait for them
            // before the new upload.
            glBufferData(GL_ARRAY_BUFFER, instance_bytes, nullptr, GL_STREAM_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging.data());
        return offsets;
    }

    // The main pass draws the two kinds separately so that the sky can go between them; the shadow
    // pass draws both in one call.
    enum class Parts { kOpaque, kTransparent, kBoth };

    /// Draws the batches of `drawn` with `plain`, those of skinned parts with `skinned` and
    /// their joint matrices, and those with a surface picture with `textured` and the picture on
    /// texture unit 2 (`plain` without it); every program's other uniforms already set.
    void draw_batches(const DrawList& drawn, const std::vector<std::size_t>& offsets,
                      const ShaderProgram& plain, const ShaderProgram& skinned, Parts which = Parts::kBoth,
                      const ShaderProgram* textured = nullptr) {
        // Index into offsets, which covers both lists. A transparent-only call must skip the
        // opaque entries: with 10 opaque batches it starts at 10.
        std::size_t k = which == Parts::kTransparent ? drawn.opaque.size() : 0;
        // -1 stands for unknown. Uniforms belong to a program, so each program switch returns to
        // this value and forces the flag to be sent again.
        int unlit = -1;
        GLuint bound_surface = 0;
        const ShaderProgram* in_use = &plain;
        glUseProgram(plain.id());
        bool depth_tested = true;
        auto run = [&](const std::vector<Batch>& batches) {
            for (const Batch& batch : batches) {
                // From this opaque batch on, a fragment at exactly the depth already stored loses
                // to what was drawn before it. The usual GL_LEQUAL returns after the opaque run,
                // and the sky depends on that.
                if (&batches == &drawn.opaque && k == drawn.ground_from) glDepthFunc(GL_LESS);
                const std::size_t offset = offsets[k++];
                // The two flags are equal exactly when the depth test is in the wrong state for
                // this batch, so GL is called only on a change.
                if (batch.on_top == depth_tested) {
                    depth_tested = !batch.on_top;
                    if (depth_tested)
                        glEnable(GL_DEPTH_TEST);
                    else
                        glDisable(GL_DEPTH_TEST);
                }
                // A palette index outside the collected palettes falls back to the plain program
                // instead of reading past the vector.
                const bool posed =
                    batch.palette >= 0 && static_cast<std::size_t>(batch.palette) < items.palettes.size();
                // Skinning takes precedence: a posed part with a surface picture is drawn by the
                // skinned program without the picture.
                const bool painted = textured != nullptr && batch.texture != 0 && !posed;
                const ShaderProgram* wanted = posed ? &skinned : (painted ? textured : &plain);
                if (wanted != in_use) {
                    in_use = wanted;
                    glUseProgram(in_use->id());
                    unlit = -1;
                }
                if (posed) {
                    const auto& joints = items.palettes[static_cast<std::size_t>(batch.palette)];
                    // The count is capped at kMaxJoints, so a palette of more matrices has the
                    // rest left out.
                    glUniformMatrix4fv(in_use->uniform("u_joints"),
                                       static_cast<GLsizei>(std::min(joints.size(), kMaxJoints)), GL_FALSE,
                                       glm::value_ptr(joints.front()));
                }
                // Texture bindings belong to the context, not the program, so the remembered
                // picture stays valid across program switches. Unit 0 is made active again because
                // other code binds its textures there.
                if (painted && batch.texture != bound_surface) {
                    bound_surface = batch.texture;
                    glActiveTexture(GL_TEXTURE2);
                    glBindTexture(GL_TEXTURE_2D, bound_surface);
                    glActiveTexture(GL_TEXTURE0);
                }
                // A program without this uniform reports a negative location and is skipped, which
                // lets the shadow programs share this loop.
                const GLint unlit_location = in_use->uniform("u_unlit");
                if (unlit_location >= 0 && unlit != (batch.unlit ? 1 : 0)) {
                    unlit = batch.unlit ? 1 : 0;
                    glUniform1i(unlit_location, unlit);
                }
                // The offset refers to the buffer bound to GL_ARRAY_BUFFER, so the instance buffer
                // must still be bound here; upload() leaves it so.
                GpuMeshes::point_instances(*batch.part, offset);
                glDrawElementsInstanced(GL_TRIANGLES, batch.part->index_count, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(batch.instances.size()));
                ++stats.draw_calls;
            }
        };
        if (which != Parts::kTransparent) {
            run(drawn.opaque);
            glDepthFunc(GL_LEQUAL);
        }
        if (which != Parts::kOpaque && !drawn.transparent.empty()) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that drawing over an opaque pixel keeps it opaque: a
            // source alpha of 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give
            // 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent parts are still hidden by nearer opaque ones, but they write no depth
            // and so do not cut out transparent parts drawn after them.
            glDepthMask(GL_FALSE);
            run(drawn.transparent);
            // A final batch drawn on top would otherwise leave the depth test off for whatever
            // comes next.
            if (!depth_tested) glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
    }

    /// The profile of the level in force; a level put in force without its costly changes keeps
    /// the multisampling of the level before.
    QualityProfile profile() {
        // Without a settings service, level 2 of 4 is used: (2 * 6 + 3) / 6 rounds down to profile
        // 2, High.
        const auto* quality = world.service<QualitySettings>();
        QualityProfile p = quality ? quality_profile(quality->current_level(), quality->level_count())
                                   : quality_profile(2, 4);
        const int level = quality ? quality->current_level() : 2;
        if (level != seen_level) {
            // Multisampling follows a level change only when the change was applied with its
            // costly parts. Going from Very High to High without them keeps 4 samples, although
            // High's own profile has none.
            if (seen_level < 0 || quality == nullptr || quality->last_change_applied_expensive())
                applied_msaa = p.msaa_samples;
            seen_level = level;
        }
        p.msaa_samples = applied_msaa;
        if (level != ladder_level || scale_cap != ladder_cap || applied_msaa != ladder_msaa) {
            ladder = quality_ladder(p, scale_cap);
            // The new governor starts on rung 0 with fresh waits, since what was learned about the
            // old rungs says nothing about the new ones.
            governor = FrameGovernor(static_cast<int>(ladder.size()), quality ? quality->target_fps() : 60);
            ladder_level = level;
            ladder_cap = scale_cap;
            ladder_msaa = applied_msaa;
        }
        if (quality != nullptr && !quality->adaptive()) {
            // Clearing the rung while adaptation is off makes it start from the chosen level when
            // it is switched on again.
            if (governor.rung() != 0) governor.reset(static_cast<int>(ladder.size()));
            return ladder.front();
        }
        // The governor was made with the ladder's size, so its rung stays a valid index as long as
        // the two are replaced together.
        return ladder[static_cast<std::size_t>(governor.rung())];
    }

    bool adaptive() const {
        const auto* quality = world.service<QualitySettings>();
        return quality == nullptr || quality->adaptive();
    }

    Color sky() const {
        if (const auto* settings = world.service<RenderSettings>())
            if (settings->skybox()) return settings->skybox()->color();
        return kDefaultSky;
    }

    std::vector<CameraView> cameras(float aspect, float draw_distance) const {
        std::vector<const Camera*> found;
        for (GameObject* root : world.scene_roots())
            collect_cameras(*root, found);
        // Lower depths draw first, so cameras with higher depths paint over them. The stable sort
        // keeps hierarchy order between equals, so the picture does not flicker between two
        // orders.
        std::stable_sort(found.begin(), found.end(),
                         [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
        std::vector<CameraView> views;
        for (const Camera* camera : found) {
            const GameObject& object = camera->game_object();
            const Vector3 eye = object.position();
            const Quaternion q = object.rotation();
            // A camera at a non-finite position would spoil its matrices and the culling done with
            // them, so it is left out of this frame.
            if (!std::isfinite(eye.x) || !std::isfinite(eye.y) || !std::isfinite(eye.z)) continue;
            const float near_plane = camera->near_clip_plane();
            // The nearer of the camera's far plane and the draw distance, but at least twice the
            // near plane so that the frustum keeps some depth. A far plane of 1000 at draw
            // distance 180 gives 180; near 0.3 with far 0.4 gives 0.6.
            const float far_plane =
                std::max(near_plane * 2.0f, std::min(camera->far_clip_plane(), draw_distance));
            // glm's quaternion constructor takes w first. Only rotation and position go in, so the
            // object's scale does not distort the view.
            glm::mat4 placement = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
            placement[3] = glm::vec4(eye.x, eye.y, eye.z, 1.0f);
            const glm::mat4 projection =
                glm::perspectiveLH_NO(glm::radians(camera->field_of_view()), aspect, near_plane, far_plane);
            const glm::mat4 view = glm::inverse(placement);
            views.push_back(CameraView{camera, projection * view, eye, object.forward(), far_plane, view,
                                       camera->field_of_view(), aspect, near_plane});
        }
        return views;
    }

    void draw(int width, int height) {
        stats = RenderStats{};
        GLint bound = 0;
        // The caller chooses the destination by binding it before the call; it is read here
        // because the passes below rebind framebuffers.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        const auto destination = static_cast<GLuint>(bound);
        // Must precede the read of the governor's rung below, because it may rebuild the ladder or
        // send the governor back to rung 0.
        const QualityProfile quality = profile();
        stats.render_scale = quality.resolution_scale;
        stats.shadow_size = quality.shadow_size;
        stats.quality_rung = governor.rung();

        const auto build_start = Clock::now();
        const FillFractions fills = collect_slider_fills(world);
        // Collected once per frame and culled separately for each camera. Surface pictures are
        // requested only when a picture folder was given, as init() prepares the cache only then.
        collect_scene(world, meshes, gpu, sprites, fills, warnings, items,
                      options.pictures_dir.empty() ? nullptr : &surfaces);
        const auto views =
            cameras(static_cast<float>(width) / static_cast<float>(height), quality.draw_distance);
        stats.build_ms += ms_since(build_start);

        const auto submit_start = Clock::now();
        // At scale 0.85, a 1280 x 720 window gives a picture of 1088 x 612. The lower bound of 1
        // keeps tiny windows from rounding to an empty picture.
        const int scaled_w = std::max(1, static_cast<int>(std::lround(width * quality.resolution_scale)));
        const int scaled_h = std::max(1, static_cast<int>(std::lround(height * quality.resolution_scale)));
        // Drawing straight into the destination saves a copy. The depth query comes last, so it is
        // skipped whenever scaling or multisampling already calls for the offscreen picture.
        picture_direct = scaled_w == width && scaled_h == height && quality.msaa_samples == 0 &&
                         destination_has_depth(destination, width, height);
        picture_framebuffer = destination;
        picture_width = width;
        picture_height = height;
        // If the wanted picture cannot be made, a full-size one without multisampling is tried
        // before the 3D view is given up.
        if (!picture_direct && !target.ensure(scaled_w, scaled_h, quality.msaa_samples) &&
            !target.ensure(width, height, 0)) {
            if (!target_error_logged)
                world.log().error("Renderer: the offscreen picture cannot be made; 3D is not drawn");
            // Logged once for the renderer's lifetime, not each frame. The destination is cleared
            // to black and the interface is still drawn over it.
            target_error_logged = true;
            glBindFramebuffer(GL_FRAMEBUFFER, destination);
            glViewport(0, 0, width, height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            const Color sky_color = sky();
            sky_now = sky_look(world, sky_color);
            bind_picture();
            // The horizon colour is also the fog colour, so faded geometry matches the background.
            // With no cameras the picture is black.
            glClearColor(views.empty() ? 0.0f : sky_now.horizon.r, views.empty() ? 0.0f : sky_now.horizon.g,
                         views.empty() ? 0.0f : sky_now.horizon.b, 1.0f);
            // glClear obeys the depth mask, so a mask left off by earlier drawing would keep the
            // old depth values.
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            stats.submit_ms += ms_since(submit_start);
            // The first camera relies on the clear above and draws the sky; later ones draw over
            // its colours.
            bool first = true;
            stats.cameras = static_cast<int>(views.size());
            for (const CameraView& view : views) {
                draw_camera(view, quality, sky_color, first);
                first = false;
            }
            const auto present_start = Clock::now();
            if (!picture_direct) target.present(destination, width, height, present_program.id(), sky_vao);
            stats.submit_ms += ms_since(present_start);
        }
        const auto ui_start = Clock::now();
        // The interface comes after the copy, at window resolution, so lowering the render scale
        // does not blur text. It uses the same slider fills as the scene.
        stats.draw_calls += ui.draw(world, width, height, fills);
        stats.submit_ms += ms_since(ui_start);
        // Gives the caller back the draw framebuffer that was bound on entry, whatever the
        // interface left bound.
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
    }

    // Handles one camera in two timed halves: first the draw lists and the light's matrix are
    // built on the CPU, then the shadow map and the main pass are submitted. The halves are added
    // to the frame's statistics because several cameras may run.
    void draw_camera(const CameraView& view, const QualityProfile& quality, Color sky_color, bool first) {
        auto build_start = Clock::now();
        CullRules rules;
        rules.min_view_size = quality.min_view_size;
        // The caster rules below copy this eye, so casters are judged for detail from the camera
        // and not from the centre of the shadowed region.
        rules.lod_eye = view.eye;
        build_draw_list(items, view.view_proj, view.eye, rules, list);
        stats.culled += list.culled;
        stats.instances += list.instances;
        stats.triangles += static_cast<int>(list.triangles);
        glm::mat4 light(1.0f);
        // If the shadow map cannot be made, the camera is drawn without shadows instead of
        // failing.
        const bool shadows = quality.shadow_size > 0 && shadow.ensure(quality.shadow_size);
        if (shadows) {
            // The camera's view cut off at the shadow distance, so the shadow map's texels go only
            // to the stretch that shows shadows. For High, with the camera's far plane beyond it,
            // the cut is at 40 m.
            const glm::mat4 slice =
                glm::perspectiveLH_NO(
                    glm::radians(view.fov_y), view.aspect, view.near_plane,
                    std::max(view.near_plane * 2.0f, std::min(quality.shadow_distance, view.far_plane))) *
                view.view;
            const glm::mat4 unproject = glm::inverse(slice);
            glm::vec3 corners[8];
            // The three low bits of i choose the signs of x, y and z in clip space: i = 5 is the
            // corner (1, -1, 1). Dividing by w below undoes the perspective and yields world
            // positions.
            for (int i = 0; i < 8; ++i) {
                const glm::vec4 p = unproject * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                                          (i & 4) ? 1.0f : -1.0f, 1.0f);
                corners[i] = glm::vec3(p) / p.w;
            }
            // Halfway along the shadow reach, for example 20 m ahead of the eye at a distance of
            // 40 m.
            const Vector3 centre = view.eye + view.forward * (quality.shadow_distance * 0.5f);
            light = shadow.light_matrix(corners, sky_now.toward_sun, 150.0f);
            CullRules casters = rules;
            casters.shadow_casters_only = true;
            casters.min_caster_radius = quality.min_caster_radius;
            // Built against the light's matrix, not the camera's, so an object outside the picture
            // can still throw its shadow into it.
            build_draw_list(items, light, centre, casters, shadow_list);
        }
        // Only the first camera is kept, copied before submission so that the benchmark replays
        // exactly this list.
        if (first && kept) {
            kept->list = list;
            kept->view = view;
            kept->quality = quality;
            kept->sky = sky_color;
            kept->light = light;
            kept->shadows = shadows;
        }
        stats.build_ms += ms_since(build_start);

        const auto submit_start = Clock::now();
        // Triangles are drawn from both sides. The states here are set for each camera because the
        // previous one's passes and the interface may have changed them.
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        if (shadows) {
            glActiveTexture(GL_TEXTURE1);
            // The shadow map must not stay bound for sampling while it is being drawn into; GL
            // leaves the result of such a loop undefined.
            glBindTexture(GL_TEXTURE_2D, 0);
            shadow.begin();
            // Either program may be chosen in draw_batches(), and uniforms are stored per program,
            // so both need the light's matrix.
            for (const ShaderProgram* program : {&shadow_program, &skinned_shadow_program}) {
                glUseProgram(program->id());
                glUniformMatrix4fv(program->uniform("u_light_view_proj"), 1, GL_FALSE, glm::value_ptr(light));
            }
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pushes the stored depths slightly away from the light, more so on steep surfaces, so
            // that lit surfaces do not shadow themselves in stripes.
            glPolygonOffset(2.0f, 4.0f);
            // The upload happens while the arguments are evaluated, so the instance buffer is
            // filled and bound before the first batch draws. No textured program is passed, so
            // pictures play no part in shadows.
            draw_batches(shadow_list, upload(shadow_list), shadow_program, skinned_shadow_program);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        // The shadow pass drew into its own framebuffer and viewport; both must be switched back
        // before the main pass.
        bind_picture();
        // A later camera starts with fresh depth but keeps the colours, so its objects cover the
        // earlier picture wherever they draw.
        if (!first) glClear(GL_DEPTH_BUFFER_BIT);
        submit_main(list, view, quality, sky_color, light, shadows, first);
        stats.submit_ms += ms_since(submit_start);
    }

    /// The scene program that filters the sun's shadow with `taps` taps (0: no shadows; 1; more: 4).
    const ShaderProgram& scene_for(int taps) const {
        return scene_programs[taps <= 0 ? 0 : (taps == 1 ? 1 : 2)];
    }
    /// Its counterpart for skinned parts.
    const ShaderProgram& skinned_for(int taps) const {
        return skinned_programs[taps <= 0 ? 0 : (taps == 1 ? 1 : 2)];
    }
    /// Its counterpart for parts with a surface picture.
    const ShaderProgram& textured_for(int taps) const {
        return textured_programs[taps <= 0 ? 0 : (taps == 1 ? 1 : 2)];
    }

    /// Binds what the cameras draw into: the window's framebuffer itself when the frame needs no
    /// scaling or multisampling and it has a depth buffer, else the offscreen picture.
    void bind_picture() const {
        if (picture_direct) {
            glBindFramebuffer(GL_FRAMEBUFFER, picture_framebuffer);
            glViewport(0, 0, picture_width, picture_height);
        } else {
            target.bind();
            glViewport(0, 0, target.width(), target.height());
        }
    }

    /// has_depth_buffer(framebuffer), looked up again only when the framebuffer or its size changed.
    bool destination_has_depth(GLuint framebuffer, int width, int height) {
        // The remembered framebuffer starts at -1, which no real framebuffer equals, so the first
        // call does ask.
        if (depth_checked_framebuffer != static_cast<GLint>(framebuffer) || depth_checked_width != width ||
            depth_checked_height != height) {
            depth_checked_result = has_depth_buffer(framebuffer);
            depth_checked_framebuffer = static_cast<GLint>(framebuffer);
            depth_checked_width = width;
            depth_checked_height = height;
        }
        return depth_checked_result;
    }

    /// True when framebuffer `framebuffer` (0: the window's) has a depth buffer.
    static bool has_depth_buffer(GLuint framebuffer) {
        // Leaves this framebuffer bound; bind_picture() sets the right one before anything is
        // drawn.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GLint bits = 0;
        // The default framebuffer calls its depth buffer GL_DEPTH, while created framebuffers call
        // it GL_DEPTH_ATTACHMENT. The wrong name raises an error and gives no size.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER,
                                              framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        // A framebuffer without a depth attachment can raise an error here. Reading it also
        // removes it from the queue, and the answer false simply leads to the offscreen picture.
        if (glGetError() != GL_NO_ERROR) return false;
        return bits > 0;
    }

    /// The camera's main pass into the bound offscreen picture: uniforms, instance upload, draws.
    void submit_main(const DrawList& drawn, const CameraView& view, const QualityProfile& quality,
                     Color sky_color, const glm::mat4& light, bool shadows, bool with_sky) {
        (void)sky_color;
        const SkyLook& look = sky_now;
        // Zero taps selects the programs that do not filter shadows, also when the map could not
        // be made although the profile asks for it.
        const int taps = shadows ? quality.shadow_taps : 0;
        const ShaderProgram& plain_program = scene_for(taps);
        const ShaderProgram& skinned_program = skinned_for(taps);
        const ShaderProgram& textured_program = textured_for(taps);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadow.texture() : 0);
        // draw_batches() switches between these three from batch to batch and sets only per-batch
        // uniforms, so the shared ones must be in place in each beforehand.
        for (const ShaderProgram* program : {&plain_program, &skinned_program, &textured_program}) {
            const ShaderProgram& scene_program = *program;
            glUseProgram(scene_program.id());
            glUniformMatrix4fv(scene_program.uniform("u_view_proj"), 1, GL_FALSE,
                               glm::value_ptr(view.view_proj));
            glUniformMatrix4fv(scene_program.uniform("u_light_view_proj"), 1, GL_FALSE,
                               glm::value_ptr(light));
            glUniform3f(scene_program.uniform("u_eye"), view.eye.x, view.eye.y, view.eye.z);
            glUniform3f(scene_program.uniform("u_sun_dir"), look.toward_sun.x, look.toward_sun.y,
                        look.toward_sun.z);
            glUniform3f(scene_program.uniform("u_sun_color"), look.sun_color.x, look.sun_color.y,
                        look.sun_color.z);
            glUniform3f(scene_program.uniform("u_ambient"), look.ambient.r, look.ambient.g, look.ambient.b);
            glUniform3f(scene_program.uniform("u_fog_color"), look.horizon.r, look.horizon.g, look.horizon.b);
            glUniform3f(scene_program.uniform("u_fog_sun"), look.sun_color.x * 0.3f, look.sun_color.y * 0.3f,
                        look.sun_color.z * 0.3f);
            // Fog begins at 35% of the far plane and is complete at it: for 600 m, from 210 m to
            // 600 m. Objects therefore fade out before the far plane cuts them off.
            glUniform2f(scene_program.uniform("u_fog_range"), view.far_plane * 0.35f, view.far_plane);
            glUniform1f(scene_program.uniform("u_shadow_texel"),
                        shadows ? 1.0f / static_cast<float>(shadow.size()) : 0.0f);
            glUniform1f(scene_program.uniform("u_normal_offset"), shadows ? shadow.texel_metres() : 0.0f);
            // Where the fade begins, and one over its length. At a shadow distance of 40 m that is
            // 30 m and 0.1, so the product reaches 1 after 10 m, exactly at 40 m. A distance of
            // zero avoids the division.
            glUniform2f(scene_program.uniform("u_shadow_fade"), quality.shadow_distance * 0.75f,
                        quality.shadow_distance > 0.0f ? 4.0f / quality.shadow_distance : 0.0f);
            glUniform1i(scene_program.uniform("u_shadow"), 1);
            glUniform1i(scene_program.uniform("u_unlit"), 0);
            // Only some programs have this sampler, hence the check. Unit 2 is where
            // draw_batches() binds the pictures; unit 1 holds the shadow map.
            if (const GLint surface = scene_program.uniform("u_surface"); surface >= 0)
                glUniform1i(surface, 2);
        }
        // One upload serves both draws below, and the offsets cover opaque and transparent batches
        // alike.
        const auto offsets = upload(drawn);
        draw_batches(drawn, offsets, plain_program, skinned_program, Parts::kOpaque, &textured_program);
        // After the opaque parts, the sky is shaded only where nothing covers it; before the
        // transparent ones, they have a background to blend with.
        if (with_sky) draw_sky(view);
        if (!drawn.transparent.empty()) {
            // The transparent batches set their instance attributes from the bound array buffer,
            // so it is bound again after the sky.
            glBindBuffer(GL_ARRAY_BUFFER, instance_buffer);
            draw_batches(drawn, offsets, plain_program, skinned_program, Parts::kTransparent,
                         &textured_program);
        }
    }

    /// The sky into the pixels no opaque part covered (depth at the far plane, depth kept).
    void draw_sky(const CameraView& view) {
        const SkyLook& look = sky_now;
        glUseProgram(sky_program.id());
        // Takes clip-space positions back to the world, from which each sky pixel's viewing
        // direction can be found.
        const glm::mat4 inverse = glm::inverse(view.view_proj);
        glUniformMatrix4fv(sky_program.uniform("u_inverse_view_proj"), 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3f(sky_program.uniform("u_zenith"), look.zenith.r, look.zenith.g, look.zenith.b);
        glUniform3f(sky_program.uniform("u_horizon"), look.horizon.r, look.horizon.g, look.horizon.b);
        glUniform3f(sky_program.uniform("u_ground"), look.ground.r, look.ground.g, look.ground.b);
        glUniform3f(sky_program.uniform("u_sun_dir"), look.toward_sun.x, look.toward_sun.y,
                    look.toward_sun.z);
        glUniform3f(sky_program.uniform("u_sun_color"), look.sun_color.x, look.sun_color.y, look.sun_color.z);
        glDepthMask(GL_FALSE);
        // The sky lies at the far plane, the same depth the clear wrote, so equality has to pass;
        // GL_LESS would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(sky_vao);
        // A single triangle without vertex attributes covers the picture. A vertex array must
        // still be bound, which is the only purpose of sky_vao.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        ++stats.draw_calls;
    }
};

SceneRenderer::SceneRenderer(World& world, MeshLibrary& meshes, RenderOptions options)
    : state_(std::make_unique<State>(world, meshes, std::move(options))) {}

SceneRenderer::~SceneRenderer() = default;

// Builds the shader programs, then the interface and the shared buffers, stopping at the first
// failure with error set. The context must be current. The vertex array and instance buffer are
// created only if they do not exist yet, so a repeated call reuses them.
bool SceneRenderer::init(std::string& error) {
    State& s = *state_;
    // Cleared first so that a failed repeat call stops drawing instead of leaving a half-built
    // renderer in use.
    s.ready = false;
    const char* const tap_names[3] = {"0", "1", "4"};
    for (int i = 0; i < 3; ++i) {
        // The tap count is compiled in, so each filter is a program of its own: three filters for
        // plain, textured and skinned parts make nine scene programs.
        const std::string fragment =
            std::string("#define SHADOW_TAPS ") + tap_names[i] + "\n" + kSceneFragmentShader;
        if (!s.scene_programs[i].build(std::string("scene, shadow taps ") + tap_names[i], s.options.gles,
                                       kSceneVertexShader, fragment, error))
            return false;
        // TEXTURED changes both shader stages, while SKINNED below changes only the vertex stage,
        // as joints move vertices and leave the shading alone.
        if (!s.textured_programs[i].build(std::string("textured scene, shadow taps ") + tap_names[i],
                                          s.options.gles,
                                          std::string("#define TEXTURED\n") + kSceneVertexShader,
                                          std::string("#define TEXTURED\n") + fragment, error))
            return false;
        if (!s.skinned_programs[i].build(
                std::string("skinned scene, shadow taps ") + tap_names[i], s.options.gles,
                std::string("#define SKINNED\n") + kSceneVertexShader, fragment, error))
            return false;
    }
    if (!s.shadow_program.build("shadow", s.options.gles, kShadowVertexShader, kShadowFragmentShader, error))
        return false;
    if (!s.skinned_shadow_program.build("skinned shadow", s.options.gles,
                                        std::string("#define SKINNED\n") + kShadowVertexShader,
                                        kShadowFragmentShader, error))
        return false;
    if (!s.sky_program.build("sky", s.options.gles, kSkyVertexShader, kSkyFragmentShader, error))
        return false;
    if (!s.present_program.build("present", s.options.gles, kPresentVertexShader, kPresentFragmentShader,
                                 error))
        return false;
    glUseProgram(s.present_program.id());
    // A sampler's unit is stored in the program, so setting it once here is enough;
    // RenderTarget::present() binds its picture to unit 0.
    glUniform1i(s.present_program.uniform("u_picture"), 0);
    glUseProgram(0);
    if (s.sky_vao == 0) glGenVertexArrays(1, &s.sky_vao);
    const std::string font = s.options.font_path.empty() ? kDefaultFont : s.options.font_path;
    if (!s.ui.init(s.options.gles, font, s.world.log(), error)) return false;
    s.ui.set_pictures(s.options.pictures_dir, s.world.log());
    if (!s.options.pictures_dir.empty())
        s.surfaces.init(s.options.pictures_dir, s.world.log(), true, "Renderer");
    if (s.instance_buffer == 0) glGenBuffers(1, &s.instance_buffer);
    // Catches an error left by the GL calls above, such as a failed allocation, which would
    // otherwise surface later in unrelated code.
    const GLenum gl_error = glGetError();
    if (gl_error != GL_NO_ERROR) {
        error =
            "the GL context reported error " + std::to_string(gl_error) + " while the renderer was set up";
        return false;
    }
    s.ready = true;
    return true;
}

// Returns without touching GL before a successful init() or for an empty window. A height of zero,
// as when a window is minimised, would otherwise divide by zero in the aspect ratio.
void SceneRenderer::draw(int width, int height) {
    if (!state_->ready || width < 1 || height < 1) return;
    state_->draw(width, height);
}

// --- the benchmark's baselines (scene_renderer_bench.h) ------------------------------------------

SceneRendererBench::SceneRendererBench(SceneRenderer& renderer) : renderer_(renderer) {
    renderer_.state_->kept = std::make_unique<KeptFrame>();
}

SceneRendererBench::~SceneRendererBench() {
    renderer_.state_->kept.reset();
}

// Prepares draw_bare() by merging the kept batches into one run per mesh part, ignoring their
// other differences. Batches of part A with 3 instances, B with 2 and A with 4 become A with 7 and
// B with 2, in order of first appearance.
void SceneRendererBench::prepare_bare() {
    SceneRenderer::State& s = *renderer_.state_;
    KeptFrame& k = *s.kept;
    k.bare_runs.clear();
    if (!s.ready) return;
    std::vector<Instance> merged;
    std::unordered_map<const GpuPart*, std::size_t> run_of;
    std::vector<std::vector<Instance>> runs;
    for (const auto* batches : {&k.list.opaque, &k.list.transparent})
        for (const Batch& batch : *batches) {
            // Adds nothing when the part already has a run; the existing index is then returned
            // and the instances are appended there.
            auto [it, added] = run_of.emplace(batch.part, runs.size());
            if (added) {
                runs.emplace_back();
                k.bare_runs.push_back({batch.part, 0});
            }
            runs[it->second].insert(runs[it->second].end(), batch.instances.begin(), batch.instances.end());
        }
    if (k.bare_buffer == 0) glGenBuffers(1, &k.bare_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, k.bare_buffer);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        k.bare_runs[i].second = static_cast<GLsizei>(runs[i].size());
        merged.insert(merged.end(), runs[i].begin(), runs[i].end());
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(merged.size() * sizeof(Instance)), merged.data(),
                 GL_STATIC_DRAW);
    std::size_t offset = 0;
    for (const auto& [part, count] : k.bare_runs) {
        // Records the buffer and offset in each part's vertex array ahead of time, so draw_bare()
        // need only bind it. Ordinary drawing points the same vertex arrays at its own buffer, so
        // this must run again after a draw() and before draw_bare().
        GpuMeshes::point_instances(*part, offset);
        offset += static_cast<std::size_t>(count) * sizeof(Instance);
    }
    glBindVertexArray(0);
}

// Redraws the kept instances with one program and no uniform, texture or blending changes, as a
// floor for the cost of the draw calls. It uses the uniform values left by earlier drawing, so a
// normal frame and prepare_bare() must come first.
void SceneRendererBench::draw_bare() {
    SceneRenderer::State& s = *renderer_.state_;
    const KeptFrame& k = *s.kept;
    if (!s.ready) return;
    s.bind_picture();
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(s.scene_for(k.shadows ? k.quality.shadow_taps : 0).id());
    for (const auto& [part, count] : k.bare_runs) {
        glBindVertexArray(part->vao);
        glDrawElementsInstanced(GL_TRIANGLES, part->index_count, GL_UNSIGNED_INT, nullptr, count);
    }
    glBindVertexArray(0);
}

// Repeats the main pass for the kept camera without collecting, culling, shadows, sky, copy or
// interface. It samples the shadow map as last drawn, and its batches add to the draw-call count
// in the statistics. Nothing happens until a frame with a camera has been kept.
void SceneRendererBench::redraw_scene() {
    SceneRenderer::State& s = *renderer_.state_;
    const KeptFrame& k = *s.kept;
    if (!s.ready || k.view.camera == nullptr) return;
    s.bind_picture();
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    s.submit_main(k.list, k.view, k.quality, k.sky, k.light, k.shadows, false);
}

// Does the lookups of a normal submission ahead of time: instances are laid out in batch order,
// palettes are checked and uniform names are resolved. What remains for submit_bare() is almost
// entirely GL calls. It must be repeated after a new frame is kept, because the list, palettes and
// filter may have changed.
void SceneRendererBench::prepare_bare_submission() {
    SceneRenderer::State& s = *renderer_.state_;
    KeptFrame& k = *s.kept;
    k.bare_staging.clear();
    k.bare_draws.clear();
    if (!s.ready) return;
    for (const auto* batches : {&k.list.opaque, &k.list.transparent})
        for (const Batch& batch : *batches) {
            const bool posed =
                batch.palette >= 0 && static_cast<std::size_t>(batch.palette) < s.items.palettes.size();
            // The offset is taken before this batch's instances are appended, so it marks where
            // they begin.
            k.bare_draws.push_back({batch.part, k.bare_staging.size() * sizeof(Instance),
                                    static_cast<GLsizei>(batch.instances.size()), batch.unlit,
                                    batches == &k.list.transparent, posed ? batch.palette : -1});
            k.bare_staging.insert(k.bare_staging.end(), batch.instances.begin(), batch.instances.end());
        }
    const int taps = k.shadows ? k.quality.shadow_taps : 0;
    const ShaderProgram* programs[] = {&s.scene_for(taps), &s.skinned_for(taps)};
    constexpr const char* kNames[] = {"u_view_proj", "u_light_view_proj", "u_eye",           "u_sun_dir",
                                      "u_sun_color", "u_ambient",         "u_fog_color",     "u_fog_sun",
                                      "u_fog_range", "u_shadow_texel",    "u_normal_offset", "u_shadow_fade",
                                      "u_shadow",    "u_unlit",           "u_joints"};
    // submit_bare() addresses these names by position, for example 13 for u_unlit and 14 for
    // u_joints. The check catches a changed count but not a changed order, so edit both together.
    static_assert(std::size(kNames) == std::tuple_size_v<KeptFrame::Uniforms>);
    for (std::size_t p = 0; p < 2; ++p) {
        k.bare_programs[p] = programs[p]->id();
        for (std::size_t i = 0; i < std::size(kNames); ++i)
            k.bare_uniforms[p][i] = programs[p]->uniform(kNames[i]);
    }
    if (k.bare_stream == 0) glGenBuffers(1, &k.bare_stream);
}

// Submits the kept main pass with everything looked up beforehand, to be timed against
// redraw_scene(). It sets the same shared uniforms for the plain and skinned programs, uploads the
// instances and draws batch by batch. Surface pictures, the sky and the per-batch depth changes of
// draw_batches() are not reproduced. Call prepare_bare_submission() first; without its buffer this
// returns at once.
void SceneRendererBench::submit_bare() {
    SceneRenderer::State& s = *renderer_.state_;
    const KeptFrame& k = *s.kept;
    if (!s.ready || k.view.camera == nullptr || k.bare_stream == 0) return;
    const CameraView& view = k.view;
    const SkyLook& look = s.sky_now;
    const QualityProfile& quality = k.quality;
    s.bind_picture();
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, k.shadows ? s.shadow.texture() : 0);
    for (std::size_t p = 0; p < 2; ++p) {
        const auto& u = k.bare_uniforms[p];
        glUseProgram(k.bare_programs[p]);
        glUniformMatrix4fv(u[0], 1, GL_FALSE, glm::value_ptr(view.view_proj));
        glUniformMatrix4fv(u[1], 1, GL_FALSE, glm::value_ptr(k.light));
        glUniform3f(u[2], view.eye.x, view.eye.y, view.eye.z);
        glUniform3f(u[3], look.toward_sun.x, look.toward_sun.y, look.toward_sun.z);
        glUniform3f(u[4], look.sun_color.x, look.sun_color.y, look.sun_color.z);
        glUniform3f(u[5], look.ambient.r, look.ambient.g, look.ambient.b);
        glUniform3f(u[6], look.horizon.r, look.horizon.g, look.horizon.b);
        glUniform3f(u[7], look.sun_color.x * 0.3f, look.sun_color.y * 0.3f, look.sun_color.z * 0.3f);
        glUniform2f(u[8], view.far_plane * 0.35f, view.far_plane);
        glUniform1f(u[9], k.shadows ? 1.0f / static_cast<float>(s.shadow.size()) : 0.0f);
        glUniform1f(u[10], k.shadows ? s.shadow.texel_metres() : 0.0f);
        glUniform2f(u[11], quality.shadow_distance * 0.75f,
                    quality.shadow_distance > 0.0f ? 4.0f / quality.shadow_distance : 0.0f);
        glUniform1i(u[12], 1);
        glUniform1i(u[13], 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, k.bare_stream);
    // Uploaded on each call, although the data is unchanged, so that the cost of streaming
    // instances is part of the measurement.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(k.bare_staging.size() * sizeof(Instance)),
                 k.bare_staging.data(), GL_STREAM_DRAW);
    std::size_t in_use = 0;
    glUseProgram(k.bare_programs[0]);
    // Matches the 0 that both programs were just given, so the uniform is sent only when a batch
    // differs.
    bool unlit = false;
    bool blending = false;
    for (const KeptFrame::BareDraw& draw : k.bare_draws) {
        const std::size_t wanted = draw.palette >= 0 ? 1 : 0;
        if (wanted != in_use) {
            in_use = wanted;
            glUseProgram(k.bare_programs[in_use]);
            // The other program still holds its own value of the flag, so the current one is sent
            // again on a switch.
            glUniform1i(k.bare_uniforms[in_use][13], unlit ? 1 : 0);
        }
        const auto& u = k.bare_uniforms[in_use];
        if (draw.palette >= 0) {
            const auto& joints = s.items.palettes[static_cast<std::size_t>(draw.palette)];
            glUniformMatrix4fv(u[14], static_cast<GLsizei>(std::min(joints.size(), kMaxJoints)), GL_FALSE,
                               glm::value_ptr(joints.front()));
        }
        if (draw.unlit != unlit) {
            unlit = draw.unlit;
            glUniform1i(u[13], unlit ? 1 : 0);
        }
        // Opaque draws come before transparent ones in the list, so blending is switched on at
        // most once and stays on until the end.
        if (draw.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        GpuMeshes::point_instances(*draw.part, draw.offset);
        glDrawElementsInstanced(GL_TRIANGLES, draw.part->index_count, GL_UNSIGNED_INT, nullptr, draw.count);
    }
    if (blending) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

const RenderStats& SceneRenderer::stats() const {
    return state_->stats;
}

// Feeds the governor, whose decision takes effect when the next draw() asks for a profile. Times
// are ignored before the first draw, when there is no ladder yet, and while adaptation is off.
void SceneRenderer::note_frame_time(double frame_ms) {
    State& s = *state_;
    if (s.ladder.empty() || !s.adaptive()) return;
    s.governor.note_frame(frame_ms);
}

// Limits the render scale on dense displays so that the 3D view costs about as much as at one
// pixel per unit. A ratio of 1.25 caps it at 0.8 and 2 at 0.5; 3 would give 0.33 and is raised to
// kMinRenderScale. Ratios up to 1 and non-finite ones mean no cap. A changed cap makes the next
// draw() rebuild the ladder and return to rung 0.
void SceneRenderer::set_pixel_ratio(float ratio) {
    if (!std::isfinite(ratio) || ratio <= 1.0f) ratio = 1.0f;
    state_->scale_cap = std::max(kMinRenderScale, 1.0f / ratio);
}

}  // namespace hw::view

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
#include "engine/view/mesh_library.h"
#include "engine/view/quality_profile.h"
#include "engine/view/render_target.h"
#include "engine/view/shader_program.h"
#include "engine/view/shaders.h"
#include "engine/view/shadow_map.h"
#include "engine/view/ui_renderer.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"
#include "platform/world.h"

namespace hw::view {

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const Color kDefaultSky{0.19f, 0.30f, 0.47f, 1.0f};
const Vector3 kTowardSun = Vector3{0.35f, 0.8f, -0.48f}.normalized();
const Vector3 kSunColor{0.78f, 0.75f, 0.68f};

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A camera to draw this frame with its place in the draw order.
struct CameraView {
    const Camera* camera;
    glm::mat4 view_proj;
    Vector3 eye;
    Vector3 forward;
    float far_plane;
};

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
    DrawList list;
    CameraView view{};
    QualityProfile quality;
    Color sky;
    glm::mat4 light{1.0f};
    bool shadows = false;
    GLuint bare_buffer = 0;
    std::vector<std::pair<const GpuPart*, GLsizei>> bare_runs;
    /// The bare submission's draw list: instances in batch order and each batch's place in them.
    struct BareDraw {
        const GpuPart* part = nullptr;
        std::size_t offset = 0;
        GLsizei count = 0;
        bool unlit = false;
        bool transparent = false;
    };
    std::vector<Instance> bare_staging;
    std::vector<BareDraw> bare_draws;
    GLuint bare_stream = 0;
    std::array<GLint, 11> bare_uniforms{};

    KeptFrame() = default;
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;
    ~KeptFrame() {
        if (bare_buffer != 0) glDeleteBuffers(1, &bare_buffer);
        if (bare_stream != 0) glDeleteBuffers(1, &bare_stream);
    }
};

}  // namespace

struct SceneRenderer::State {
    World& world;
    MeshLibrary& meshes;
    RenderOptions options;
    bool ready = false;
    RenderStats stats;

    /// The scene program for each shadow filter: none, one tap, four taps (see kSceneFragmentShader).
    ShaderProgram scene_programs[3];
    ShaderProgram shadow_program;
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
    int seen_level = -1;
    bool picture_direct = false;
    GLuint picture_framebuffer = 0;
    int picture_width = 0, picture_height = 0;
    int applied_msaa = 0;
    /// The framebuffer (and size) whose depth buffer was last looked up, and the answer: asking the
    /// context stalls until the GPU has caught up (a round trip to the GPU process in a browser),
    /// so it is asked once per framebuffer and size, not every frame.
    GLint depth_checked_framebuffer = -1;
    int depth_checked_width = 0, depth_checked_height = 0;
    bool depth_checked_result = false;

    State(World& w, MeshLibrary& m, RenderOptions o) : world(w), meshes(m), options(std::move(o)) {}
    ~State() {
        if (instance_buffer != 0) glDeleteBuffers(1, &instance_buffer);
    }

    /// Uploads every batch's instances of `list` into the instance buffer; returns each batch's offset.
    std::vector<std::size_t> upload(const DrawList& drawn) {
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
            instance_bytes = std::max<GLsizeiptr>(bytes * 2, 64 * 1024);
            glBufferData(GL_ARRAY_BUFFER, instance_bytes, nullptr, GL_STREAM_DRAW);
        } else {
            glBufferData(GL_ARRAY_BUFFER, instance_bytes, nullptr, GL_STREAM_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging.data());
        return offsets;
    }

    void draw_batches(const DrawList& drawn, const std::vector<std::size_t>& offsets, GLint unlit_location) {
        std::size_t k = 0;
        int unlit = -1;
        auto run = [&](const std::vector<Batch>& batches) {
            for (const Batch& batch : batches) {
                const std::size_t offset = offsets[k++];
                if (unlit_location >= 0 && unlit != (batch.unlit ? 1 : 0)) {
                    unlit = batch.unlit ? 1 : 0;
                    glUniform1i(unlit_location, unlit);
                }
                GpuMeshes::point_instances(*batch.part, offset);
                glDrawElementsInstanced(GL_TRIANGLES, batch.part->index_count, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(batch.instances.size()));
                ++stats.draw_calls;
            }
        };
        run(drawn.opaque);
        if (!drawn.transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            run(drawn.transparent);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
    }

    /// The profile of the level in force; a level put in force without its costly changes keeps
    /// the multisampling of the level before.
    QualityProfile profile() {
        const auto* quality = world.service<QualitySettings>();
        QualityProfile p = quality ? quality_profile(quality->current_level(), quality->level_count())
                                   : quality_profile(2, 4);
        const int level = quality ? quality->current_level() : 2;
        if (level != seen_level) {
            if (seen_level < 0 || quality == nullptr || quality->last_change_applied_expensive())
                applied_msaa = p.msaa_samples;
            seen_level = level;
        }
        p.msaa_samples = applied_msaa;
        return p;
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
        std::stable_sort(found.begin(), found.end(),
                         [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
        std::vector<CameraView> views;
        for (const Camera* camera : found) {
            const GameObject& object = camera->game_object();
            const Vector3 eye = object.position();
            const Quaternion q = object.rotation();
            if (!std::isfinite(eye.x) || !std::isfinite(eye.y) || !std::isfinite(eye.z)) continue;
            const float near_plane = camera->near_clip_plane();
            const float far_plane =
                std::max(near_plane * 2.0f, std::min(camera->far_clip_plane(), draw_distance));
            glm::mat4 placement = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
            placement[3] = glm::vec4(eye.x, eye.y, eye.z, 1.0f);
            const glm::mat4 projection =
                glm::perspectiveLH_NO(glm::radians(camera->field_of_view()), aspect, near_plane, far_plane);
            views.push_back(
                CameraView{camera, projection * glm::inverse(placement), eye, object.forward(), far_plane});
        }
        return views;
    }

    void draw(int width, int height) {
        stats = RenderStats{};
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        const auto destination = static_cast<GLuint>(bound);
        const QualityProfile quality = profile();

        const auto build_start = Clock::now();
        const FillFractions fills = collect_slider_fills(world);
        collect_scene(world, meshes, gpu, sprites, fills, warnings, items);
        const auto views =
            cameras(static_cast<float>(width) / static_cast<float>(height), quality.draw_distance);
        stats.build_ms += ms_since(build_start);

        const auto submit_start = Clock::now();
        const int scaled_w = std::max(1, static_cast<int>(std::lround(width * quality.resolution_scale)));
        const int scaled_h = std::max(1, static_cast<int>(std::lround(height * quality.resolution_scale)));
        picture_direct = scaled_w == width && scaled_h == height && quality.msaa_samples == 0 &&
                         destination_has_depth(destination, width, height);
        picture_framebuffer = destination;
        picture_width = width;
        picture_height = height;
        if (!picture_direct && !target.ensure(scaled_w, scaled_h, quality.msaa_samples) &&
            !target.ensure(width, height, 0)) {
            if (!target_error_logged)
                world.log().error("Renderer: the offscreen picture cannot be made; 3D is not drawn");
            target_error_logged = true;
            glBindFramebuffer(GL_FRAMEBUFFER, destination);
            glViewport(0, 0, width, height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            const Color sky_color = sky();
            bind_picture();
            glClearColor(views.empty() ? 0.0f : sky_color.r, views.empty() ? 0.0f : sky_color.g,
                         views.empty() ? 0.0f : sky_color.b, 1.0f);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            stats.submit_ms += ms_since(submit_start);
            bool first = true;
            stats.cameras = static_cast<int>(views.size());
            for (const CameraView& view : views) {
                draw_camera(view, quality, sky_color, first);
                first = false;
            }
            const auto present_start = Clock::now();
            if (!picture_direct) target.present(destination, width, height);
            stats.submit_ms += ms_since(present_start);
        }
        const auto ui_start = Clock::now();
        stats.draw_calls += ui.draw(world, width, height, fills);
        stats.submit_ms += ms_since(ui_start);
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
    }

    void draw_camera(const CameraView& view, const QualityProfile& quality, Color sky_color, bool first) {
        auto build_start = Clock::now();
        build_draw_list(items, view.view_proj, view.eye, false, list);
        stats.culled += list.culled;
        stats.instances += list.instances;
        stats.triangles += static_cast<int>(list.triangles);
        glm::mat4 light(1.0f);
        const bool shadows = quality.shadow_size > 0 && shadow.ensure(quality.shadow_size);
        if (shadows) {
            const float radius = quality.shadow_distance * 0.5f;
            const Vector3 centre = view.eye + view.forward * radius;
            light = shadow.light_matrix(centre, radius, kTowardSun);
            build_draw_list(items, light, centre, true, shadow_list);
        }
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
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        if (shadows) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, 0);
            shadow.begin();
            glUseProgram(shadow_program.id());
            glUniformMatrix4fv(shadow_program.uniform("u_light_view_proj"), 1, GL_FALSE,
                               glm::value_ptr(light));
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 2.0f);
            draw_batches(shadow_list, upload(shadow_list), -1);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        bind_picture();
        if (!first) glClear(GL_DEPTH_BUFFER_BIT);
        submit_main(list, view, quality, sky_color, light, shadows);
        stats.submit_ms += ms_since(submit_start);
    }

    /// The scene program that filters the sun's shadow with `taps` taps (0: no shadows; 1; more: 4).
    const ShaderProgram& scene_for(int taps) const {
        return scene_programs[taps <= 0 ? 0 : (taps == 1 ? 1 : 2)];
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
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        GLint bits = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER,
                                              framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        if (glGetError() != GL_NO_ERROR) return false;
        return bits > 0;
    }

    /// The camera's main pass into the bound offscreen picture: uniforms, instance upload, draws.
    void submit_main(const DrawList& drawn, const CameraView& view, const QualityProfile& quality,
                     Color sky_color, const glm::mat4& light, bool shadows) {
        const ShaderProgram& scene_program = scene_for(shadows ? quality.shadow_taps : 0);
        glUseProgram(scene_program.id());
        glUniformMatrix4fv(scene_program.uniform("u_view_proj"), 1, GL_FALSE, glm::value_ptr(view.view_proj));
        glUniformMatrix4fv(scene_program.uniform("u_light_view_proj"), 1, GL_FALSE, glm::value_ptr(light));
        glUniform3f(scene_program.uniform("u_eye"), view.eye.x, view.eye.y, view.eye.z);
        glUniform3f(scene_program.uniform("u_sun_dir"), kTowardSun.x, kTowardSun.y, kTowardSun.z);
        glUniform3f(scene_program.uniform("u_sun_color"), kSunColor.x, kSunColor.y, kSunColor.z);
        glUniform3f(scene_program.uniform("u_ambient"), 0.30f + 0.25f * sky_color.r,
                    0.30f + 0.25f * sky_color.g, 0.30f + 0.25f * sky_color.b);
        glUniform3f(scene_program.uniform("u_fog_color"), sky_color.r, sky_color.g, sky_color.b);
        glUniform2f(scene_program.uniform("u_fog_range"), view.far_plane * 0.6f, view.far_plane);
        glUniform1f(scene_program.uniform("u_shadow_texel"),
                    shadows ? 1.0f / static_cast<float>(shadow.size()) : 0.0f);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadow.texture() : 0);
        glUniform1i(scene_program.uniform("u_shadow"), 1);
        glUniform1i(scene_program.uniform("u_unlit"), 0);
        draw_batches(drawn, upload(drawn), scene_program.uniform("u_unlit"));
    }
};

SceneRenderer::SceneRenderer(World& world, MeshLibrary& meshes, RenderOptions options)
    : state_(std::make_unique<State>(world, meshes, std::move(options))) {}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::init(std::string& error) {
    State& s = *state_;
    s.ready = false;
    const char* const tap_names[3] = {"0", "1", "4"};
    for (int i = 0; i < 3; ++i) {
        const std::string fragment =
            std::string("#define SHADOW_TAPS ") + tap_names[i] + "\n" + kSceneFragmentShader;
        if (!s.scene_programs[i].build(std::string("scene, shadow taps ") + tap_names[i], s.options.gles,
                                       kSceneVertexShader, fragment, error))
            return false;
    }
    if (!s.shadow_program.build("shadow", s.options.gles, kShadowVertexShader, kShadowFragmentShader, error))
        return false;
    const std::string font = s.options.font_path.empty() ? kDefaultFont : s.options.font_path;
    if (!s.ui.init(s.options.gles, font, s.world.log(), error)) return false;
    if (s.instance_buffer == 0) glGenBuffers(1, &s.instance_buffer);
    const GLenum gl_error = glGetError();
    if (gl_error != GL_NO_ERROR) {
        error =
            "the GL context reported error " + std::to_string(gl_error) + " while the renderer was set up";
        return false;
    }
    s.ready = true;
    return true;
}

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
        GpuMeshes::point_instances(*part, offset);
        offset += static_cast<std::size_t>(count) * sizeof(Instance);
    }
    glBindVertexArray(0);
}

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

void SceneRendererBench::redraw_scene() {
    SceneRenderer::State& s = *renderer_.state_;
    const KeptFrame& k = *s.kept;
    if (!s.ready || k.view.camera == nullptr) return;
    s.bind_picture();
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    s.submit_main(k.list, k.view, k.quality, k.sky, k.light, k.shadows);
}

void SceneRendererBench::prepare_bare_submission() {
    SceneRenderer::State& s = *renderer_.state_;
    KeptFrame& k = *s.kept;
    k.bare_staging.clear();
    k.bare_draws.clear();
    if (!s.ready) return;
    for (const auto* batches : {&k.list.opaque, &k.list.transparent})
        for (const Batch& batch : *batches) {
            k.bare_draws.push_back({batch.part, k.bare_staging.size() * sizeof(Instance),
                                    static_cast<GLsizei>(batch.instances.size()), batch.unlit,
                                    batches == &k.list.transparent});
            k.bare_staging.insert(k.bare_staging.end(), batch.instances.begin(), batch.instances.end());
        }
    const ShaderProgram& program = s.scene_for(k.shadows ? k.quality.shadow_taps : 0);
    constexpr const char* kNames[] = {"u_view_proj",    "u_light_view_proj", "u_eye",       "u_sun_dir",
                                      "u_sun_color",    "u_ambient",         "u_fog_color", "u_fog_range",
                                      "u_shadow_texel", "u_shadow",          "u_unlit"};
    static_assert(std::size(kNames) == std::tuple_size_v<decltype(k.bare_uniforms)>);
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        k.bare_uniforms[i] = program.uniform(kNames[i]);
    if (k.bare_stream == 0) glGenBuffers(1, &k.bare_stream);
}

void SceneRendererBench::submit_bare() {
    SceneRenderer::State& s = *renderer_.state_;
    const KeptFrame& k = *s.kept;
    if (!s.ready || k.view.camera == nullptr || k.bare_stream == 0) return;
    const auto& u = k.bare_uniforms;
    const CameraView& view = k.view;
    const Color sky = k.sky;
    s.bind_picture();
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(s.scene_for(k.shadows ? k.quality.shadow_taps : 0).id());
    glUniformMatrix4fv(u[0], 1, GL_FALSE, glm::value_ptr(view.view_proj));
    glUniformMatrix4fv(u[1], 1, GL_FALSE, glm::value_ptr(k.light));
    glUniform3f(u[2], view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(u[3], kTowardSun.x, kTowardSun.y, kTowardSun.z);
    glUniform3f(u[4], kSunColor.x, kSunColor.y, kSunColor.z);
    glUniform3f(u[5], 0.30f + 0.25f * sky.r, 0.30f + 0.25f * sky.g, 0.30f + 0.25f * sky.b);
    glUniform3f(u[6], sky.r, sky.g, sky.b);
    glUniform2f(u[7], view.far_plane * 0.6f, view.far_plane);
    glUniform1f(u[8], k.shadows ? 1.0f / static_cast<float>(s.shadow.size()) : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, k.shadows ? s.shadow.texture() : 0);
    glUniform1i(u[9], 1);
    glUniform1i(u[10], 0);
    glBindBuffer(GL_ARRAY_BUFFER, k.bare_stream);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(k.bare_staging.size() * sizeof(Instance)),
                 k.bare_staging.data(), GL_STREAM_DRAW);
    bool unlit = false;
    bool blending = false;
    for (const KeptFrame::BareDraw& draw : k.bare_draws) {
        if (draw.unlit != unlit) {
            unlit = draw.unlit;
            glUniform1i(u[10], unlit ? 1 : 0);
        }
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

}  // namespace hw::view

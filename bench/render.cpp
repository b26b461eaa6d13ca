// The window's frame on the busiest bundled view: the main map with the car and every mission
// area switched on, at 1280 x 720 on SDL's offscreen driver. Game logic (World::step), the scene
// walk into draw lists and the GL submission are timed apart; the submission is compared with a
// bare redraw of the same triangles, one instanced call per mesh part in the same program, in the
// same run (counter `ratio`: renderer time over bare time; goal at most 1.3); and the CPU time of
// the submission alone against a bare submission of the same draw list, both blending.
// HARVELWIND_BENCH_PNG=<file> saves the view once as a PNG at the default level; a name holding
// "%d" saves one per quality level, without adaptation (level number in place of %d).

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "engine/input/input_service.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui_service.h"
#include "engine/view/gl_api.h"
#include "engine/view/mesh_library.h"
#include "engine/view/scene_renderer.h"
#include "engine/view/scene_renderer_bench.h"
#include "game/game_scripts.h"
#include "platform/camera.h"
#include "platform/render/quality_settings.h"
#include "platform/world.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
using Clock = std::chrono::steady_clock;

/// The GL context, the game on the busy map and its renderer, made once for every benchmark.
struct BusyView {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint framebuffer = 0, buffers[2] = {0, 0};
    std::unique_ptr<hw::World> world;
    std::unique_ptr<hw::view::MeshLibrary> meshes;
    std::unique_ptr<hw::view::SceneRenderer> renderer;
    std::string error;
    int default_level = 2;

    BusyView() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context == nullptr) {
            error = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window, context);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);

        const std::filesystem::path content = std::filesystem::path(HARVELWIND_SOURCE_DIR) / "content";
        hw::SettingsResult loaded = hw::load_settings(content / "settings.toml");
        if (!loaded.ok()) {
            error = "settings.toml does not load";
            return;
        }
        world =
            std::make_unique<hw::World>(loaded.settings.time, std::make_unique<hw::MemoryPreferenceStore>());
        default_level = loaded.settings.quality.default_level;
        world->set_build_list(loaded.settings.build_list);
        hw::install_services(*world, loaded.settings);
        hw::register_game_scripts(world->scripts());
        hw::FileSceneOptions files;
        files.audio_root = content;
        world->add_scene_source(
            std::make_shared<hw::FileSceneSource>(std::make_shared<hw::DiskContentFiles>(content), files));
        world->load_scene("DemoGlobalMap");
        world->run_for(2.0f, 1.0f / 60.0f);
        if (auto* ui = world->service<hw::UiService>()) ui->click("Got it");
        world->run_for(32.0f, 1.0f / 60.0f);
        for (hw::GameObject* root : world->scene_roots())
            if (root->name() == "Missions") switch_on(*root);
        world->run_for(0.5f, 1.0f / 60.0f);
        meshes = std::make_unique<hw::view::MeshLibrary>((content / "models").string(), &world->log());
        hw::view::RenderOptions options;
        options.pictures_dir = (content / "images").string();
        renderer = std::make_unique<hw::view::SceneRenderer>(*world, *meshes, options);
        if (!renderer->init(error)) {
            renderer.reset();
            return;
        }
        if (const char* path = std::getenv("HARVELWIND_BENCH_PNG")) {
            const std::string pattern = path;
            const bool per_level = pattern.find("%d") != std::string::npos;
            auto* quality = world->service<hw::QualitySettings>();
            const int levels = per_level ? quality->level_count() : 1;
            if (per_level) quality->set_adaptive(false);
            for (int level = 0; level < levels; ++level) {
                std::string file = pattern;
                if (per_level) {
                    set_level(level);
                    file.replace(file.find("%d"), 2, std::to_string(level));
                }
                frame();
                std::string png_error;
                if (!hw::view::write_png(file, kWidth, kHeight, hw::view::read_framebuffer(kWidth, kHeight),
                                         png_error))
                    std::fprintf(stderr, "%s\n", png_error.c_str());
            }
            set_level(default_level);
            quality->set_adaptive(true);
        }
    }

    static void switch_on(hw::GameObject& object) {
        object.set_active(true);
        for (hw::GameObject* child : object.children())
            switch_on(*child);
    }

    bool ok() const { return renderer != nullptr; }

    /// Draws one frame and waits for the GPU.
    void frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        renderer->draw(kWidth, kHeight);
        glFinish();
    }

    void set_level(int level) { world->service<hw::QualitySettings>()->set_level(level, true); }
    void set_adaptive(bool on) { world->service<hw::QualitySettings>()->set_adaptive(on); }
};

BusyView& busy_view() {
    static BusyView view;
    return view;
}

/// CPU seconds of every thread of the process (the rasteriser's threads included): unlike the wall
/// clock, it does not grow while other processes hold the cores.
double process_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void report_stats(benchmark::State& state, const hw::view::RenderStats& stats) {
    state.counters["cameras"] = stats.cameras;
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = stats.triangles;
    state.counters["culled"] = stats.culled;
}

/// Game logic of one frame: the world's step at 60 frames per second.
void BM_GameLogic(benchmark::State& state) {
    BusyView& view = busy_view();
    if (!view.ok()) return state.SkipWithError(view.error.c_str());
    for (auto _ : state)
        view.world->step(1.0f / 60.0f);
}
BENCHMARK(BM_GameLogic)->Unit(benchmark::kMillisecond);

/// One whole frame at each quality level (0 Low .. 3 Very High), split into the scene walk and the
/// GL submission (CPU side); the frame time includes waiting for the GPU. No adaptation: each
/// level as the player chose it.
void BM_Frame(benchmark::State& state) {
    BusyView& view = busy_view();
    if (!view.ok()) return state.SkipWithError(view.error.c_str());
    view.set_adaptive(false);
    view.set_level(static_cast<int>(state.range(0)));
    view.frame();
    double build = 0.0, submit = 0.0;
    const double cpu_start = process_seconds();
    for (auto _ : state) {
        view.frame();
        build += view.renderer->stats().build_ms;
        submit += view.renderer->stats().submit_ms;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = 1000.0 * (process_seconds() - cpu_start) / n;
    state.counters["build_ms"] = build / n;
    state.counters["submit_ms"] = submit / n;
    report_stats(state, view.renderer->stats());
}
BENCHMARK(BM_Frame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

/// The default quality level with adaptation, as the window runs it: every frame's time (drawing
/// and waiting for the GPU) goes to the renderer, which steps down its ladder while frames run
/// long and tries the rung above after a quiet while. 20 s of frames settle it first; the timed
/// frames then include its tries upward. Counters: `fps` over the timed frames, and where it
/// settled: `render_scale`, `shadow_size` (0: no shadows), `rung`, `changes` during the timing.
void BM_FrameAdaptive(benchmark::State& state) {
    BusyView& view = busy_view();
    if (!view.ok()) return state.SkipWithError(view.error.c_str());
    view.set_adaptive(true);
    view.set_level(view.default_level);
    auto timed_frame = [&view] {
        const auto start = Clock::now();
        view.frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        view.renderer->note_frame_time(ms);
        return ms;
    };
    for (double settled = 0.0; settled < 20000.0;)
        settled += timed_frame();
    const int rung_before = view.renderer->stats().quality_rung;
    int changes = 0, last_rung = rung_before;
    double total = 0.0;
    for (auto _ : state) {
        total += timed_frame();
        const int rung = view.renderer->stats().quality_rung;
        if (rung != last_rung) ++changes;
        last_rung = rung;
    }
    view.frame();
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = total > 0.0 ? 1000.0 * n / total : 0.0;
    state.counters["render_scale"] = view.renderer->stats().render_scale;
    state.counters["shadow_size"] = view.renderer->stats().shadow_size;
    state.counters["rung"] = view.renderer->stats().quality_rung;
    state.counters["changes"] = changes;
    report_stats(state, view.renderer->stats());
    view.set_adaptive(false);
}
BENCHMARK(BM_FrameAdaptive)->Unit(benchmark::kMillisecond)->MinTime(5.0);

/// The whole map from above at High quality (every mission area, the car and the harbour in view),
/// the other cameras switched off meanwhile: the renderer's load when nothing is culled away.
void BM_FrameOverview(benchmark::State& state) {
    BusyView& view = busy_view();
    if (!view.ok()) return state.SkipWithError(view.error.c_str());
    std::vector<hw::Camera*> switched_off;
    for (hw::GameObject* root : view.world->scene_roots())
        for (hw::Camera* camera : root->get_components_in_children<hw::Camera>())
            if (camera->enabled()) {
                camera->set_enabled(false);
                switched_off.push_back(camera);
            }
    hw::GameObject& eye = view.world->create_object("Overview");
    eye.set_position(hw::Vector3{0.0f, 260.0f, -260.0f});
    eye.look_at(hw::Vector3{0.0f, 0.0f, 40.0f});
    eye.add_component<hw::Camera>().set_far_clip_plane(1500.0f);
    view.set_adaptive(false);
    view.set_level(2);
    view.frame();
    double build = 0.0, submit = 0.0;
    for (auto _ : state) {
        view.frame();
        build += view.renderer->stats().build_ms;
        submit += view.renderer->stats().submit_ms;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["submit_ms"] = submit / n;
    report_stats(state, view.renderer->stats());
    eye.get_component<hw::Camera>()->set_enabled(false);
    view.world->destroy(eye.ref());
    view.world->step(0.0f);
    for (hw::Camera* camera : switched_off)
        camera->set_enabled(true);
}
BENCHMARK(BM_FrameOverview)->Unit(benchmark::kMillisecond);

/// The renderer's submission of the main camera's draw list against the bare redraw of the same
/// triangles, alternating in the same loop, both into the same cleared offscreen picture with the
/// same program and uniforms (level 1 Medium: no shadows; 2 High: both sample the sun's shadow map).
void BM_SubmitVersusBare(benchmark::State& state) {
    BusyView& view = busy_view();
    if (!view.ok()) return state.SkipWithError(view.error.c_str());
    view.set_adaptive(false);
    view.set_level(static_cast<int>(state.range(0)));
    hw::view::SceneRendererBench baselines(*view.renderer);
    view.frame();
    baselines.prepare_bare();
    double ours = 0.0, bare = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        baselines.redraw_scene();
        glFinish();
        ours += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        baselines.draw_bare();
        glFinish();
        bare += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["submit_ms"] = ours / n;
    state.counters["bare_ms"] = bare / n;
    state.counters["ratio"] = bare > 0.0 ? ours / bare : 0.0;
    view.frame();
    report_stats(state, view.renderer->stats());
}
BENCHMARK(BM_SubmitVersusBare)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

/// The CPU side of the submission, which a software rasteriser's drawing time would hide: the
/// calling thread's CPU time of the renderer's submission of the main camera's draw list against
/// the bare submission of the same list (uniform locations looked up once, the instances uploaded
/// in one call, one instanced draw per batch, the transparent batches blended like the
/// renderer's), which of the two goes first alternating between iterations; the GPU is waited for
/// after each, untimed. Counter `ratio`: the median of the iterations' renderer over bare times;
/// `extra_cpu_us`: the median of their differences, the renderer's own cost beyond the driver's.
void BM_SubmissionCpuVersusBare(benchmark::State& state) {
    BusyView& view = busy_view();
    if (!view.ok()) return state.SkipWithError(view.error.c_str());
    view.set_level(static_cast<int>(state.range(0)));
    hw::view::SceneRendererBench baselines(*view.renderer);
    view.frame();
    baselines.prepare_bare_submission();
    auto renderer = [&] { baselines.redraw_scene(); };
    auto bare = [&] { baselines.submit_bare(); };
    auto timed = [](auto& submit) {
        const double spent = hw::bench::seconds_of(submit);
        glFinish();
        return spent;
    };
    std::vector<double> mine, theirs, ratios, extra;
    bool bare_first = false;
    for (auto _ : state) {
        double a = 0.0, b = 0.0;
        if (bare_first) {
            b = timed(bare);
            a = timed(renderer);
        } else {
            a = timed(renderer);
            b = timed(bare);
        }
        bare_first = !bare_first;
        state.SetIterationTime(a);
        mine.push_back(a);
        theirs.push_back(b);
        if (b > 0.0) ratios.push_back(a / b);
        extra.push_back(a - b);
    }
    state.counters["ratio"] = hw::bench::median(ratios);
    state.counters["extra_cpu_us"] = hw::bench::median(extra) * 1e6;
    state.counters["submit_cpu_us"] = hw::bench::median(mine) * 1e6;
    state.counters["bare_cpu_us"] = hw::bench::median(theirs) * 1e6;
    view.frame();
    report_stats(state, view.renderer->stats());
}
BENCHMARK(BM_SubmissionCpuVersusBare)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Drawing a world in its window after every frame, and feeding the window's events back.

#include "engine/window/window_view.h"

#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/input/input_service.h"
#include "engine/ui/ui_service.h"
#include "engine/view/framebuffer_read.h"
#include "engine/view/gl_api.h"
#include "engine/view/mesh_library.h"
#include "engine/view/png_writer.h"
#include "engine/view/scene_renderer.h"
#include "engine/window/audio_mixer.h"
#include "engine/window/debug_overlay.h"
#include "engine/window/event_mapper.h"
#include "engine/window/game_window.h"
#include "engine/window/sound_device.h"
#include "engine/window/touch_layout.h"
#include "engine/window/wav_writer.h"
#include "platform/audio/audio.h"

namespace hw::window {

/// The parts of the view that speak SDL, kept out of the header.
struct WindowView::Parts {
    DebugOverlay overlay;
    SoundDevice sound;
    AudioMixer mixer;
    WavWriter wav;
    TouchDrivePad drive_pad;
};

/// The world's end-of-frame and scene-load hooks, forwarded to the window showing it. Stays in
/// the world after the window closes, doing nothing.
class WindowFrameHook final : public WorldService {
public:
    // The hook stays in the world longer than the view, so `view` is null once the window has
    // closed.
    void on_frame_end(World&) override {
        if (view) view->present();
    }
    void on_scene_loaded(World&) override {
        if (view) view->scene_loaded();
    }
    WindowView* view = nullptr;
};

namespace {

// Padding to six digits makes the files sort in frame order: 7 becomes "frame-000007.png". Even
// the largest 64-bit number fits the buffer, at 30 characters and the terminator.
std::string frame_file_name(std::uint64_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(number));
    return name;
}

}  // namespace

// `opened_at_` is taken before the window is made, so the first-frame time reported later includes
// the whole opening.
WindowView::WindowView(World& world, ViewConfig config)
    : world_(world),
      config_(std::move(config)),
      opened_at_(std::chrono::steady_clock::now()),
      parts_(std::make_unique<Parts>()) {}

DebugOverlay& WindowView::overlay() {
    return parts_->overlay;
}

const SoundDevice& WindowView::sound() const {
    return parts_->sound;
}

std::string WindowView::describe() const {
    return window_->driver() + ", " + window_->gl_version() +
           (parts_->sound.is_open() ? ", sound on " + parts_->sound.driver() : ", no sound");
}

// Every early return destroys the half-built view, so the destructor has to cope with a missing
// window, renderer or hook. Window, recording and renderer failures end the opening; a failed
// overlay or sound device is only logged.
std::unique_ptr<WindowView> WindowView::open(World& world, ViewConfig config, std::string& error) {
    auto* input = world.service<InputService>();
    if (!input) {
        error = "the game has no input service for the window";
        return nullptr;
    }
    std::unique_ptr<WindowView> view(new WindowView(world, std::move(config)));
    // `config` has been moved from by now, so the settings must be read from the view's own copy.
    const ViewConfig& settings = view->config_;
    view->window_ = GameWindow::open(settings.window, error);
    if (!view->window_) return nullptr;
    if (!settings.record_dir.empty()) {
        std::error_code failed;
        std::filesystem::create_directories(settings.record_dir, failed);
        if (failed) {
            error =
                "cannot make the recording folder " + settings.record_dir.string() + ": " + failed.message();
            return nullptr;
        }
        std::string wav_error;
        if (!view->parts_->wav.open((settings.record_dir / "audio.wav").string(), view->parts_->mixer.rate(),
                                    wav_error)) {
            error = wav_error;
            return nullptr;
        }
        // Set only when both the folder and the sound file are ready, so present() never records
        // into a half-prepared place.
        view->recording_ = true;
    }
    view->meshes_ = std::make_unique<view::MeshLibrary>(settings.models_dir, &world.log());
    view::RenderOptions render_options;
    render_options.gles = view->window_->gles();
    // The pictures are looked for beside the models: "data/models" gives "data/images". A trailing
    // slash on the models folder would make its parent the folder itself.
    render_options.pictures_dir =
        (std::filesystem::path(settings.models_dir).parent_path() / "images").string();
    view->renderer_ = std::make_unique<view::SceneRenderer>(world, *view->meshes_, render_options);
    std::string render_error;
    if (!view->renderer_->init(render_error)) {
        error = "the renderer cannot run on " + view->window_->gl_version() + ": " + render_error;
        return nullptr;
    }
    EventMapperOptions event_options;
    event_options.mouse_is_finger = settings.touch;
    view->events_ = std::make_unique<EventMapper>(*input, world.service<UiService>(), event_options);
    view->events_->set_window_size(view->window_->size());
    // Needs both `window_` and `events_`, so it cannot move further up.
    view->sync_screen();
    if (settings.overlays) {
        std::string overlay_error;
        if (!view->parts_->overlay.init(view->window_->sdl_window(), view->window_->gl_context(),
                                        view->window_->glsl_version(), overlay_error))
            world.log().warning("window: no inspector or statistics overlay: " + overlay_error);
    }
    if (settings.sound) {
        std::string sound_error;
        if (!view->parts_->sound.open(view->parts_->mixer.rate(), sound_error))
            world.log().info("window: no sound device (" + sound_error + "), the game plays silent");
        else if (!view->parts_->sound.conversion().empty())
            world.log().info(view->parts_->sound.conversion());
    }
    // A world that had a window before still has its hook, which is taken over instead of adding a
    // second one.
    WindowFrameHook* hook = world.service<WindowFrameHook>();
    if (!hook) hook = &world.add_service<WindowFrameHook>(std::make_unique<WindowFrameHook>());
    // Connected last, when present() has all it uses.
    hook->view = view.get();
    view->hook_ = hook;
    // The rate count starts here so that the loading time does not lower the first figure.
    view->fps_since_ = std::chrono::steady_clock::now();
    return view;
}

WindowView::~WindowView() {
    // Cut first, so the world cannot call into a view that is being taken down.
    if (hook_) hook_->view = nullptr;
    parts_->wav.close();
    // The renderer must release its GL objects with this window's context current. That is also
    // why it is reset by hand here, while the window still exists.
    if (window_) SDL_GL_MakeCurrent(window_->sdl_window(), window_->gl_context());
    renderer_.reset();
}

// A held game does not step, so present() does not run and its event pump is missing. The events
// are read here instead, or the window could never be restored or closed. Otherwise the step ends
// in the frame hook, which calls present(). Returns whether the world moved on.
bool WindowView::run_frame(float real_dt) {
    if (held()) {
        pump_events();
        return false;
    }
    world_.step(real_dt);
    return true;
}

void WindowView::scene_loaded() {
    if (!config_.touch) return;
    const std::string changed = use_touch_layout(world_);
    if (!changed.empty()) world_.log().info(changed);
    const std::string pad = parts_->drive_pad.scene_loaded(world_);
    if (!pad.empty()) world_.log().info(pad);
}

// Gives the interface, the input and the event mapper the same size in drawable pixels. These can
// differ from window points: on a high-density display 1280 points may be 2560 pixels.
void WindowView::sync_screen() {
    int width = 0, height = 0;
    window_->drawable_size(width, height);
    const Vector2 pixels{static_cast<float>(width), static_cast<float>(height)};
    if (UiService* ui = world_.service<UiService>()) ui->set_screen_size(pixels);
    if (auto* input = world_.service<InputService>()) input->set_screen_size(pixels);
    events_->set_screen_size(pixels);
}

void WindowView::draw_world(int width, int height) {
    // Framebuffer 0 is the window itself; binding it here makes the drawing independent of what
    // was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    renderer_->draw(width, height);
}

// The order matters: sizes and touch zones first, then the drawing, the recording and the
// screenshot, then the overlay and the swap, and the events last. Input read at the end therefore
// acts on the next step of the world.
void WindowView::present() {
    if (closed_) return;
    sync_pointer_lock();
    events_->set_window_size(window_->size());
    sync_screen();
    // Comes after sync_screen(), so the zones are worked out for the current screen size, and
    // before pump_events(), which uses them.
    if (config_.touch) events_->set_hold_zones(parts_->drive_pad.update(world_));
    int width = 0, height = 0;
    window_->drawable_size(width, height);
    const Vector2 points = window_->size();
    // 2560 pixels across 1280 points give a ratio of 2. The test avoids dividing by a zero width.
    if (points.x >= 1.0f) renderer_->set_pixel_ratio(static_cast<float>(width) / points.x);
    const auto frame_start = std::chrono::steady_clock::now();
    // A zero time point means that no frame has been shown yet. While recording, the gap would
    // also contain the reading back and writing of pictures, so it is not reported.
    if (last_present_.time_since_epoch().count() != 0 && !recording_)
        renderer_->note_frame_time(
            std::chrono::duration<double, std::milli>(frame_start - last_present_).count());
    last_present_ = frame_start;
    draw_world(width, height);

    std::vector<std::int16_t> sound;
    // Mixed once and shared, so the recording and the card get the same samples.
    if (recording_ || parts_->sound.is_open())
        sound = parts_->mixer.mix_frame(world_, world_.unscaled_delta_time());
    // Done before the overlay is drawn, which keeps the inspector and statistics out of the
    // recorded pictures, and before the swap, after which the back buffer's content is undefined.
    if (recording_) record_frame(width, height, sound);
    // Called even with no device open and no samples, because the tries to reopen a lost device
    // are made inside queue().
    if (const std::string lost = parts_->sound.queue(sound); !lost.empty()) world_.log().warning(lost);
    if (screenshot_wanted_) {
        // Cleared before saving, so a failed screenshot is reported once and not tried again every
        // frame.
        screenshot_wanted_ = false;
        std::string error;
        const std::filesystem::path saved = save_screenshot(error);
        if (saved.empty())
            world_.log().error("screenshot: " + error);
        else
            world_.log().info("screenshot saved to " + saved.string());
    }

    ++fps_frames_;
    const auto now = std::chrono::steady_clock::now();
    const double since = std::chrono::duration<double>(now - fps_since_).count();
    // The figure is a mean over at least one second: 90 frames in 1.5 s show as 60.
    if (since >= 1.0) {
        fps_ = static_cast<double>(fps_frames_) / since;
        fps_frames_ = 0;
        fps_since_ = now;
    }
    const view::RenderStats& stats = renderer_->stats();
    parts_->overlay.draw(world_, FrameFigures{fps_, stats.draw_calls, stats.triangles});
    window_->swap();
    // The count is raised after the comparison, so only the first swap sets the time.
    if (presented_++ == 0)
        first_frame_ms_ = std::chrono::duration<double, std::milli>(now - opened_at_).count();
    pump_events();
}

void WindowView::record_frame(int width, int height, const std::vector<std::int16_t>& sound) {
    const std::vector<std::uint8_t> pixels = view::read_framebuffer(width, height);
    // The number is one above the count, and the count rises only after a picture is written, so
    // the files start at 1 and have no gaps.
    const std::filesystem::path path = config_.record_dir / frame_file_name(frames_recorded_ + 1);
    std::string error;
    if (!view::write_png(path.string(), width, height, pixels, error)) {
        stop_recording(error);
        return;
    }
    ++frames_recorded_;
    if (!parts_->wav.append(sound))
        stop_recording("cannot write " + (config_.record_dir / "audio.wav").string());
}

// Ends the recording but not the game. Closing the sound file fills in its header, so what was
// written up to here keeps its sizes.
void WindowView::stop_recording(const std::string& why) {
    recording_ = false;
    parts_->wav.close();
    world_.log().error("recording stopped after " + std::to_string(frames_recorded_) + " frames: " + why);
}

// Draws the world again instead of reading the last picture, since the back buffer cannot be
// relied on after a swap. The overlay is not part of the result.
bool WindowView::save_frame(const std::filesystem::path& path, std::string& error) {
    if (!window_) {
        error = "no window";
        return false;
    }
    int width = 0, height = 0;
    window_->drawable_size(width, height);
    const Vector2 points = window_->size();
    if (points.x >= 1.0f) renderer_->set_pixel_ratio(static_cast<float>(width) / points.x);
    const auto frame_start = std::chrono::steady_clock::now();
    if (last_present_.time_since_epoch().count() != 0 && !recording_)
        renderer_->note_frame_time(
            std::chrono::duration<double, std::milli>(frame_start - last_present_).count());
    last_present_ = frame_start;
    draw_world(width, height);
    const std::vector<std::uint8_t> pixels = view::read_framebuffer(width, height);
    if (path.has_parent_path()) {
        // A folder that cannot be made is not reported here; writing the picture then fails and
        // sets `error`.
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    return view::write_png(path.string(), width, height, pixels, error);
}

// An empty path means failure, with the reason in `error`.
std::filesystem::path WindowView::save_screenshot(std::string& error) {
    std::error_code failed;
    std::filesystem::create_directories(config_.screenshot_dir, failed);
    if (failed) {
        error = "cannot make " + config_.screenshot_dir.string() + ": " + failed.message();
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path path;
    // Names carry the time to the second, so another picture within the same second gets "-2"
    // before ".png", then "-3", and none is overwritten.
    for (int n = 1;; ++n) {
        path = config_.screenshot_dir /
               ("harvelwind-" + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + ".png");
        // When the check itself fails it returns false, which ends the loop; writing the file then
        // shows whether the place is usable.
        if (!std::filesystem::exists(path, failed)) break;
    }
    if (!save_frame(path, error)) return {};
    return path;
}

// Passes on held() rather than the argument, the same question pump_events() asks after a window
// event.
void WindowView::set_host_held(bool held) {
    host_held_ = held;
    hold_sound(this->held());
}

void WindowView::hold_sound(bool held) {
    // Asked after every window event, so only a real change reaches the device and the audio
    // service. Both are told together, so the card and the game's own playback stop and go on as
    // one.
    if (held == sound_held_) return;
    sound_held_ = held;
    parts_->sound.set_held(held);
    if (Audio* audio = world_.service<Audio>()) audio->set_held(held);
}

void WindowView::sync_pointer_lock() {
    const Input* input = world_.service<Input>();
    // An open inspector needs the pointer, so it overrides the game's lock and makes the cursor
    // visible. When it closes, the next frame gives the game its lock back.
    const bool wanted = input && input->cursor_locked() && !parts_->overlay.inspector_shown();
    const bool shown = !input || input->cursor_visible() || parts_->overlay.inspector_shown();
    if (shown != cursor_shown_) {
        cursor_shown_ = shown;
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    }
    if (wanted == lock_wanted_) return;
    lock_wanted_ = wanted;
    // Drivers without relative mode (offscreen) still get the game's lock: motion turns the
    // camera and the pointer clicks nothing while the game holds it.
    window_->set_pointer_locked(wanted);
    events_->set_pointer_locked(wanted);
}

void WindowView::pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Only playback devices matter here; a microphone going away falls through to the normal
        // handling.
        if (event.type == SDL_AUDIODEVICEREMOVED && event.adevice.iscapture == 0) {
            const std::string lost = parts_->sound.device_removed(event.adevice.which);
            if (!lost.empty()) world_.log().warning(lost);
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            const auto what = event.window.event;
            if (what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN) minimised_ = true;
            if (what == SDL_WINDOWEVENT_RESTORED || what == SDL_WINDOWEVENT_SHOWN ||
                what == SDL_WINDOWEVENT_MAXIMIZED || what == SDL_WINDOWEVENT_EXPOSED)
                minimised_ = false;
            // The hold is updated at once, since the world may not step again while minimised. The
            // event still goes on to the overlay and the mapper.
            hold_sound(held());
        }
        // The overlay comes first: an event it takes, such as typing into the inspector, does not
        // reach the game.
        if (parts_->overlay.process_event(event)) continue;
        switch (events_->handle(event)) {
            case WindowCommand::kQuit:
                closed_ = true;
                world_.request_quit();
                // The remaining events are left unread, and present() returns at once from now on
                // because `closed_` is set.
                return;
            case WindowCommand::kToggleStats:
                parts_->overlay.toggle_stats();
                break;
            case WindowCommand::kToggleInspector:
                parts_->overlay.toggle_inspector();
                break;
            case WindowCommand::kScreenshot:
                // Only noted here; the next present() takes the picture after drawing its frame.
                screenshot_wanted_ = true;
                break;
            case WindowCommand::kNone:
                break;
        }
    }
}

}  // namespace hw::window

#pragma once
// The game in a window: the world drawn after every frame, the player's devices fed back into its
// input, its sound on the sound card, and screenshots and recordings of what is drawn.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/window/window_config.h"
#include "platform/world.h"

namespace hw::view {
class MeshLibrary;
class SceneRenderer;
}  // namespace hw::view

namespace hw::window {

/// Everything the window is opened with.
struct ViewConfig {
    WindowConfig window;
    bool touch = false;                    ///< the mouse is a finger and scenes use their touch controls
    bool sound = true;                     ///< play the game's sound on the sound device
    bool overlays = true;                  ///< offer the F1 inspector and the F3 statistics
    std::string models_dir;                ///< the glTF models folder of the content
    std::filesystem::path record_dir;      ///< "" : no recording; else frame-000001.png ... and audio.wav
    std::filesystem::path screenshot_dir;  ///< where F12 saves (made when first needed)
};

class WindowFrameHook;
class GameWindow;
class EventMapper;
class DebugOverlay;
class SoundDevice;

/// Shows one world in a window. After every World::step (whoever steps it: the window's own
/// loop, the console, a playthrough) the frame is drawn, recorded when asked, overlaid, shown, and
/// the window's events are turned into input for the next frame. Owned by the play session; the
/// world must outlive it. Errors after opening (a frame that cannot be written) are logged on
/// the world's log and the game goes on.
class WindowView {
public:
    /// Opens the window on `world` (which must have its input and interface services), or gives
    /// nullptr with `error` set; the world is untouched then and can play on headless.
    static std::unique_ptr<WindowView> open(World& world, ViewConfig config, std::string& error);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    /// Runs one frame of `real_dt` seconds: steps the world, which then draws, shows the frame and
    /// pumps the window's events (present()). While the game is held (held()) the world is not
    /// stepped and nothing is drawn or played: only the events are read. Never waits: pacing is
    /// the caller's. Returns true when the world was stepped.
    bool run_frame(float real_dt);
    /// True while the game stands still because nobody can see it: the window is minimised or
    /// hidden, or the host holds it (a hidden page, the page asking to turn the phone). The world
    /// keeps its time scale, which belongs to the game's scripts.
    bool held() const { return minimised_ || host_held_; }
    /// Holds the game (true) or lets it go on (false) for the host (the web page).
    void set_host_held(bool held);
    /// Draws the world as it is now, records and shows it, then turns pending events into input;
    /// called at the end of every frame of the world.
    void present();
    /// Applies the touch layout to a scene that was just loaded (touch mode only).
    void scene_loaded();

    /// True once the player closed the window (the world was asked to quit too).
    bool closed() const { return closed_; }
    /// Draws the world as it is now and writes it as a PNG at `path`; false with `error` set.
    bool save_frame(const std::filesystem::path& path, std::string& error);
    /// Saves a screenshot into the screenshot folder under a new name; the path, or "" with `error`.
    std::filesystem::path save_screenshot(std::string& error);

    /// True while the game holds the pointer (SDL's relative mode is asked for; drivers without it
    /// keep the pointer free but the game still reads motion only).
    bool pointer_lock_requested() const { return lock_wanted_; }
    /// Frames written to the recording folder so far.
    std::uint64_t frames_recorded() const { return frames_recorded_; }
    /// Milliseconds from open() to the end of the first presented frame (0 before it).
    double first_frame_ms() const { return first_frame_ms_; }
    /// The window.
    GameWindow& window() { return *window_; }
    /// The event mapping (tests push events through SDL and read what arrived).
    EventMapper& events() { return *events_; }
    /// The overlays.
    DebugOverlay& overlay();
    /// The sound device (open or not).
    const SoundDevice& sound() const;
    /// True while all sound holds with the game (the device paused with what it has queued, the
    /// game's sound clocks stopped), so it goes on where it stopped when the game does.
    bool sound_held() const { return sound_held_; }
    /// The video driver and OpenGL version, for one line of start-up news.
    std::string describe() const;

private:
    WindowView(World& world, ViewConfig config);
    void draw_world(int width, int height);
    /// Lays the interface out on the window's drawable and maps events onto it.
    void sync_screen();
    void record_frame(int width, int height, const std::vector<std::int16_t>& sound);
    void pump_events();
    void sync_pointer_lock();
    void hold_sound(bool held);
    void stop_recording(const std::string& why);

    World& world_;
    ViewConfig config_;
    std::chrono::steady_clock::time_point opened_at_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<view::MeshLibrary> meshes_;
    std::unique_ptr<view::SceneRenderer> renderer_;
    std::unique_ptr<EventMapper> events_;
    struct Parts;
    std::unique_ptr<Parts> parts_;
    WindowFrameHook* hook_ = nullptr;
    bool recording_ = false;
    bool closed_ = false;
    bool minimised_ = false;
    bool host_held_ = false;
    bool screenshot_wanted_ = false;
    bool lock_wanted_ = false;
    bool cursor_shown_ = true;
    bool sound_held_ = false;
    std::uint64_t frames_recorded_ = 0;
    std::uint64_t presented_ = 0;
    double first_frame_ms_ = 0.0;
    double fps_ = 0.0;
    std::uint64_t fps_frames_ = 0;
    std::chrono::steady_clock::time_point fps_since_;
    std::chrono::steady_clock::time_point
        last_present_{};  ///< start of the previous present, for the frame time
};

}  // namespace hw::window

#pragma once
// `harvelwind play --window`: the play session shown in a window, played by hand or watched.

#include <memory>
#include <optional>
#include <string>

#include "harness/transcript.h"
#include "platform/world.h"

namespace hw {

/// The window options of `harvelwind play`.
struct WindowPlayOptions {
    bool window = false;  ///< --window: open a window and play by hand (unless a route is given)
    int width = 1280;     ///< --size WxH, window points
    int height = 720;
    bool fullscreen = false;       ///< --fullscreen
    bool touch = false;            ///< --touch: the mouse is a finger, scenes use their touch controls
    bool gles = false;             ///< --gles: OpenGL ES 3.0 instead of OpenGL 3.3 core
    std::string screenshot;        ///< --screenshot FILE: the last frame as PNG when the session ends
    std::string record_dir;        ///< --record DIR: every frame as PNG and the sound as audio.wav
    std::optional<float> seconds;  ///< --seconds N with --window: end the session after N seconds
    bool realtime = false;         ///< pace to the wall clock even while recording

    /// True when the session needs the window at all (to play in it, or to draw what it records).
    bool wanted() const { return window || !screenshot.empty() || !record_dir.empty(); }
    /// True when frames are written, so they come at the fixed frame time instead of real time.
    bool recording() const { return !record_dir.empty(); }
};

/// Reads "WxH" (each 1..16384) into `options`; false with `error` for anything else.
bool parse_window_size(const std::string& text, WindowPlayOptions& options, std::string& error);

/// The window of one play session. Made by open_window_session; the world must outlive it.
class WindowSession {
public:
    virtual ~WindowSession() = default;
    /// Plays by hand until the window is closed, the game quits or `seconds` (if set) of real
    /// time pass, in frames of `frame` seconds (real time when live, fixed when recording).
    virtual void play_by_hand(float frame) = 0;
    /// True when frames should be paced to the wall clock: --window without --record, or --realtime.
    virtual bool live() const = 0;
    /// Ends the session: writes the --screenshot file and closes the recording; the lines it
    /// prints go to the transcript. False when a requested file could not be written.
    virtual bool finish(Transcript& transcript) = 0;
};

/// Why no window can be shown to play in ("this build has no window ...", "no display (neither
/// DISPLAY nor WAYLAND_DISPLAY is set)"), or "" when one can: a display is named, or the user
/// chose SDL's video driver (SDL_VIDEODRIVER).
std::string no_window_reason();

/// Opens the window for `world` as `options` ask (the offscreen video driver when recording or
/// screenshotting without a display). When this build has no window or the window cannot be
/// opened, gives nullptr with `error` saying why. Unless `quiet`, standard error gets what was
/// opened and how long the first frame took.
std::unique_ptr<WindowSession> open_window_session(World& world, const WindowPlayOptions& options,
                                                   const std::string& content_dir, bool quiet,
                                                   std::string& error);

}  // namespace hw

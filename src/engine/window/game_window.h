#pragma once
// The game's window and its OpenGL context.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/window/window_config.h"
#include "platform/math/vector2.h"

namespace hw::window {

/// An SDL window with a current OpenGL context. Opening and closing start and stop SDL's video,
/// event and game controller parts; one window at a time per process. Lives on the main thread.
class GameWindow {
public:
    /// Opens a window as `config` says, or gives nullptr with `error` set (no display, no GL).
    static std::unique_ptr<GameWindow> open(const WindowConfig& config, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// The SDL window.
    SDL_Window* sdl_window() const { return window_; }
    /// The OpenGL context (current since open()).
    SDL_GLContext gl_context() const { return context_; }
    /// The window's size in points (what mouse and finger events count in).
    Vector2 size() const;
    /// The drawable's size in pixels (what OpenGL draws into).
    void drawable_size(int& width, int& height) const;
    /// Shows the frame drawn. On SDL's offscreen driver the window is a pbuffer, whose swap neither
    /// flushes nor waits: the frame is finished by hand, as a real swap would pace it, or a software
    /// renderer queues frame after frame drawn straight into the window (Medium quality: 1.5 GB
    /// and more in a few seconds) until its queue overflows and stalls.
    void swap();
    /// Locks the pointer (SDL relative mouse mode) or frees it; returns whether SDL now reports
    /// relative motion. Drivers without relative mode keep reporting absolute positions.
    bool set_pointer_locked(bool locked);
    /// True while SDL is in relative mouse mode.
    bool pointer_locked() const { return SDL_GetRelativeMouseMode() == SDL_TRUE; }
    /// The video driver ("x11", "wayland", "offscreen").
    std::string driver() const;
    /// True for an OpenGL ES context.
    bool gles() const { return gles_; }
    /// What the context says it is ("4.5 (Core Profile) Mesa ...", "OpenGL ES 3.2 Mesa ...").
    const std::string& gl_version() const { return gl_version_; }
    /// The GLSL header line for this context's shaders ("#version 330 core" or "#version 300 es").
    const char* glsl_version() const { return gles_ ? "#version 300 es" : "#version 330 core"; }

private:
    GameWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool finish_on_swap_ = false;  ///< the driver's swap does not pace the frames (offscreen)
    std::string gl_version_;
};

}  // namespace hw::window

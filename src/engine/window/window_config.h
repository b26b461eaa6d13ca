#pragma once
// What the game's window is opened with (no SDL types, so the app can fill it in).

#include <string>

namespace hw::window {

/// What window to open.
struct WindowConfig {
    int width = 1280;         ///< window points
    int height = 720;         ///< window points
    bool fullscreen = false;  ///< desktop fullscreen
    bool gles = false;        ///< an OpenGL ES 3.0 context instead of OpenGL 3.3 core
    bool hidden = false;      ///< never shown (recordings and tests)
    bool vsync = false;       ///< wait for the display in swap (the game paces itself otherwise)
    /// With no display (neither DISPLAY nor WAYLAND_DISPLAY set) and no SDL_VIDEODRIVER chosen by
    /// the user, use SDL's offscreen driver; otherwise opening fails then, since nobody could see
    /// the window.
    bool offscreen_without_display = false;
    std::string title = "Harvelwind";
};

/// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY is set and not empty).
bool display_available();

}  // namespace hw::window

// Opening the SDL window and its OpenGL context.

#include "engine/window/game_window.h"

#include <cstdlib>

#include "engine/view/gl_api.h"
#include "engine/view/gl_driver_residency.h"

namespace hw::window {

namespace {

// One mask for start and stop: SDL counts each subsystem's users, so the destructor has to quit
// exactly what open() started.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// A variable that is set but empty counts as unset, so DISPLAY="" does not pass for a display.
bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Has to run before SDL_CreateWindow, because SDL picks the window's pixel format from these
// attributes. The reset first drops whatever an earlier window asked for. With gles the request is
// ES 3.0, otherwise 3.3 core.
void set_context_attributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

}  // namespace

bool display_available() {
#ifdef __EMSCRIPTEN__
    // In a browser the page's canvas is the display.
    return true;
#else
    return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
#endif
}

// Gives up in stages, each with its own error text. The display check and the hints come before
// SDL_InitSubSystem, since that call chooses the video driver.
std::unique_ptr<GameWindow> GameWindow::open(const WindowConfig& config, std::string& error) {
    if (config.width < 1 || config.height < 1) {
        error = "the window size must be at least 1x1";
        return nullptr;
    }
    // SDL would settle for its invisible offscreen driver: a window to play in needs a display.
    if (!config.offscreen_without_display && !display_available() && !env_set("SDL_VIDEODRIVER")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    // The hint outlives SDL_Quit: an earlier window's choice must not stick to this one.
    if (config.offscreen_without_display && !display_available() && !env_set("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Fingers are fingers and the mouse is the mouse: no events made up from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Taken before SDL loads its video driver and the OpenGL libraries, so that
    // keep_loaded_since() below can tell the newly loaded ones from those already there.
    const view::LoadedLibraries before_gl = view::LoadedLibraries::now();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        error = std::string("no display for the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // From here on an early return destroys this object, and its destructor undoes as much as was
    // done: null handles are skipped and the subsystems are quit.
    std::unique_ptr<GameWindow> made(new GameWindow());
    set_context_attributes(config.gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    made->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     config.width, config.height, flags);
    if (!made->window_) {
        error = std::string("cannot create the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    made->context_ = SDL_GL_CreateContext(made->window_);
    if (!made->context_) {
        error = std::string("no OpenGL ") + (config.gles ? "ES 3.0" : "3.3 core") + " context (" +
                SDL_GetError() + ")";
        return nullptr;
    }
    made->gles_ = config.gles;
    view::keep_loaded_since(before_gl);
    SDL_GL_MakeCurrent(made->window_, made->context_);
    // The swap interval belongs to the current context, so it follows SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    // glGetString may give null, in which case the version text stays empty.
    if (const auto* version = glGetString(GL_VERSION))
        made->gl_version_ = reinterpret_cast<const char*>(version);
    made->finish_on_swap_ = made->driver() == "offscreen";
    return made;
}

GameWindow::~GameWindow() {
    // Relative mode is SDL's global state, not the window's, so it is ended while the video
    // subsystem still runs. Then the order is the reverse of opening: context, window, subsystems.
    if (window_ && SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

void GameWindow::swap() {
    if (finish_on_swap_) glFinish();
    SDL_GL_SwapWindow(window_);
}

Vector2 GameWindow::size() const {
    int width = 1, height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void GameWindow::drawable_size(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool GameWindow::set_pointer_locked(bool locked) {
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    // Asks SDL for the mode instead of echoing the request, since a driver may refuse it.
    return pointer_locked();
}

std::string GameWindow::driver() const {
    // SDL gives null while no video driver is running, and a std::string cannot be built from
    // null.
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace hw::window

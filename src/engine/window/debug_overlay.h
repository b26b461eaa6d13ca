#pragma once
// The developer overlays drawn over the game with Dear ImGui: frame statistics (F3) and the
// scene inspector (F1).

#include <SDL.h>

#include <string>

#include "platform/handles.h"
#include "platform/world.h"

namespace hw::window {

/// What the statistics overlay shows besides the world's own figures.
struct FrameFigures {
    double frames_per_second = 0.0;  ///< drawn frames per wall-clock second, over the last second
    int draw_calls = 0;              ///< the renderer's draw calls of the frame
    int triangles = 0;               ///< triangles the cameras drew
};

/// Dear ImGui on the window's GL context. The statistics overlay shows frames per second, the
/// time scale, the scene and the frame; the inspector shows the scene hierarchy and, for the
/// object picked there, its components and its scripts' fields as their `fields` visitors list
/// them, read live every frame. Lives while the window's context does (current in every call).
class DebugOverlay {
public:
    DebugOverlay() = default;
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    /// Sets ImGui up on `window` and `context`; false with `error` when the backends refuse.
    bool init(SDL_Window* window, SDL_GLContext context, const char* glsl_version, std::string& error);
    /// Hands `event` to ImGui; true when ImGui takes it (the pointer or keyboard is on an open
    /// overlay) and the game should not see it.
    bool process_event(const SDL_Event& event);
    /// Draws the open overlays for this frame (nothing when both are closed).
    void draw(World& world, const FrameFigures& figures);

    /// Shows or hides the statistics overlay.
    void toggle_stats() { show_stats_ = !show_stats_; }
    /// Shows or hides the inspector.
    void toggle_inspector() { show_inspector_ = !show_inspector_; }
    /// True while the statistics overlay is shown.
    bool stats_shown() const { return show_stats_; }
    /// True while the inspector is shown.
    bool inspector_shown() const { return show_inspector_; }
    /// True after a successful init.
    bool ready() const { return ready_; }

private:
    void draw_stats(World& world, const FrameFigures& figures);
    void draw_inspector(World& world);
    void draw_tree(GameObject& object);
    void draw_selected();

    bool ready_ = false;
    bool show_stats_ = false;
    bool show_inspector_ = false;
    ObjectRef selected_;
};

}  // namespace hw::window

#pragma once
// The layout check: every screen-space canvas of a loaded scene laid out at one screen size and
// looked over for what a player would see at once.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_problem.h"
#include "platform/world.h"

namespace hw {

struct ObjectNode;

/// The screen a layout check lays the interface out on.
struct LayoutScreen {
    float width = 1280.0f;
    float height = 720.0f;
    float css_scale = 1.0f;  ///< device pixels per CSS pixel
    std::string text = "1280x720";
};

/// Reads "WxH" or "WxH@scale" (1280x720, 2400x1080@2.625): sides 1 to 16384, scale above 0 up to
/// 8. False with `error` set otherwise.
bool parse_layout_screen(std::string_view text, LayoutScreen& screen, std::string& error);

/// What the check found: problems (exit 1) and notes (a landscape canvas on a portrait screen).
struct LayoutFindings {
    ProblemList problems;
    std::vector<std::string> notes;
};

/// Checks the screen-space canvases of the scene built in `world` (its roots, in file order,
/// with `places` giving the file node of each object) at `screen`, adding one problem per
/// finding: interactive widgets that overlap, widgets or texts that reach outside the screen,
/// text that overflows its box, touch targets under 44 CSS px, and an opaque graphic (alpha at
/// least 0.5) drawn over an interactive widget or a text; a fully opaque button laid wholly over
/// what it covers is a lock that hides it on purpose and is left alone. A canvas's panels are its root's
/// children: those with a full-screen backdrop show alone, the rest (the HUD and its overlays)
/// show together; hidden objects count as shown.
void check_scene_layout(World& world, const std::unordered_map<const GameObject*, const ObjectNode*>& places,
                        const LayoutScreen& screen, LayoutFindings& findings);

}  // namespace hw

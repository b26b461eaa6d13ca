#pragma once
// A read-only picture of the game in play, as JSON, for a page's test hook or a tool that watches
// the game: scene, coins, camera, the player, the next course trigger and the controls on screen.

#include <string>
#include <vector>

#include "engine/view/screen_mapping.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace hw {

/// A control drawn by the window rather than by the scene's buttons (the touch driving controls).
struct ScreenControl {
    std::string name;  ///< "Accelerate", "Left", ...
    ScreenRect rect;   ///< game screen pixels, origin bottom-left
};

/// The state as one JSON object:
///   scene, time_scale, coins ("AllScore"),
///   camera {yaw, pitch} (degrees of the main camera's forward: yaw 0 north (+z), 90 east;
///     pitch positive looking down) or null,
///   player {kind "car"|"character", path, x, y, z, heading (degrees like yaw)} or null,
///   target {path, role "start"|"checkpoint"|"finish", x, y, z} (the active course trigger
///     nearest the player) or null,
///   buttons [{path, label, x, y, width, height}] (every active, interactable button on the
///     screen canvas, in draw order) and controls [{name, x, y, width, height}],
/// rectangles in window points with the origin at the top-left (CSS pixels in a browser), mapped
/// through `mapping`. Reads the world and changes nothing in it.
std::string play_state_json(World& world, const view::ScreenMapping& mapping,
                            const std::vector<ScreenControl>& controls);

}  // namespace hw

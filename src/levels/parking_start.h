#pragma once
// Starting a parking level from a menu.

#include <string_view>

#include "platform/handles.h"
#include "platform/world.h"

namespace hw::parking {

/// The scene that holds all ten parking levels.
inline constexpr std::string_view kParkingScene = "park-levels";

/// The start-level handler of the parking menus: stores `level` (1 to 10) as the level to play,
/// asks for the parking scene by name and shows `loading`, which stays until the new scene
/// replaces the menu. Tests no key and no lock. Called from the menus' button handlers.
void start_level(World& world, int level, const ObjectRef& loading);

}  // namespace hw::parking

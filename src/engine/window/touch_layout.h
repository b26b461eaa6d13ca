#pragma once
// Choosing a scene's touch controls over its keyboard-and-mouse ones.

#include <string>

#include "platform/world.h"

namespace hw::window {

/// Switches the loaded scene to its touch layout. A scene made for both kinds of device carries
/// both controls: the keyboard-and-mouse character and orbit camera (SimpleRpgPlayerController,
/// SimpleRpgCamera) active, their touch variants (MobileSimpleRpgPlayerController,
/// MobileSimpleRpgCamera) in a group switched off. For each pair the scene has both of, the
/// touch objects are switched on (with their switched-off parents) and the desktop ones off.
/// Returns one line saying what changed ("" when the scene has no touch controls). Call right
/// after a scene load is applied, before its scripts start.
std::string use_touch_layout(World& world);

}  // namespace hw::window

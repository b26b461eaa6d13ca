#pragma once
// The on-foot demo: a short course with a ledge and a wall, walked by a scripted player.

#include <filesystem>

#include "platform/world.h"

namespace hw {

/// The demo's input timeline inside the content folder (see docs/input-timeline.md).
inline constexpr const char* kOnFootTimelinePath = "input/on-foot.json";

/// Registers the narrator script and the code scene "on-foot": mesh ground ending at a ledge 12
/// units above lower mesh ground, a wall across the lower ground, the keyboard-driven character
/// with its animation driver and model, a follow camera tagged "MainCamera", and a narrator that
/// logs "on foot: clip <name> at <t> s" whenever the model's current clip changes. Each load of the
/// scene replays the walk from `timeline_file`; a missing or bad file is logged as errors and the
/// character just stands. The world must already have the engine services (install_services) and
/// the character and camera scripts registered; the scene loads by name once it is in the build
/// list. Called once per world while setting it up.
void register_on_foot_demo(World& world, std::filesystem::path timeline_file);

/// The same with the bundled timeline, kOnFootTimelinePath in the game's content folder.
void register_on_foot_demo(World& world);

}  // namespace hw

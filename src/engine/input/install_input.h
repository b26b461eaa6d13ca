#pragma once
// Puts an input service into a world.

#include "engine/input/input_service.h"
#include "engine/input/input_settings.h"
#include "platform/world.h"

namespace hw {

/// Adds an InputService under the Input interface (so input(world) finds it) and returns it for
/// its sources (timeline, queued changes). Call once per world, before the first frame; a second
/// call warns and returns the service already there.
InputService& install_input(World& world, InputSettings settings = InputSettings::defaults());

}  // namespace hw

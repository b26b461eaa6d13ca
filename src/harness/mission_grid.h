#pragma once
// The mission grid and the parking series as the progress store holds them.

#include <string>
#include <vector>

#include "platform/preference_store.h"
#include "platform/world.h"

namespace hw {

/// One line per mission 1..10 telling its furthest stage ("stage 1 open", "stage 2 open (stage 1
/// done)", "stage 3 open", "complete") from the keys "Level<n>", "Level<n>l2" and "Level<n>l3"
/// (the furthest key set decides, as the map's mission grid does); a mission whose map object the
/// current scene's level markers keep hidden is "locked (opens with level 4)" whatever stage the
/// store holds ("locked (opens with level 4; stage 1 done)"). Then the map levels 1..20
/// unlocked, and the parking levels open or locked ("lockAll" opens all).
std::vector<std::string> mission_grid_lines(World& world);

}  // namespace hw

#pragma once
// A top-down text map of the scene around the player, north up.

#include <string>
#include <vector>

#include "platform/world.h"

namespace hw {

/// Shortest and longest map radius the console draws, metres.
inline constexpr float kMapMinRadius = 10.0f;
inline constexpr float kMapMaxRadius = 2000.0f;
/// Rows and columns of the map; a column is half a row wide, as terminal cells are.
inline constexpr int kMapRows = 21;
inline constexpr int kMapColumns = 43;

/// The map of the active scene objects within `radius` metres (kMapMinRadius..kMapMaxRadius) of
/// `centre`, north (+z) up and east (+x) right: a title line, kMapRows rows framed by a border, and
/// the legend of the marks used. Footprints of trigger and solid boxes are filled (death zones `~`,
/// mission areas `:`, enemies `#`, other obstacles `o`); points are marked on top (coins `$`,
/// start `S`, checkpoints `C`, finish `F`, the police `P`, the police checkpoint `W`, the player
/// `@` last). Deterministic for the same scene.
std::vector<std::string> text_map(World& world, Vector3 centre, float radius);

}  // namespace hw

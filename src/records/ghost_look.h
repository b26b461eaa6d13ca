#pragma once
// The look of a ghost car: the car template's bodywork, drawn see-through and touching nothing.

#include <string_view>

#include "platform/world.h"

namespace hw {

/// How opaque a ghost car's paint, glass and tyres are drawn (the rest shows through).
inline constexpr float kGhostOpacity = 0.4f;

/// Dresses `ghost` as the car named `car` (the template of that name, else the scene's object of that
/// name, such as the level's car bay copy): every mesh of the car (at its place in the car) becomes a child
/// of `ghost` drawing the same mesh with see-through copies of the template's materials, so the paint and the
/// model are the car's own; no collider, body or script is copied. The ghost's own renderer (a stand-in box)
/// is switched off and its scale set to 1 while dressed. Returns false, leaving `ghost` as it was, when no
/// car of that name holds a mesh.
bool dress_ghost(World& world, GameObject& ghost, std::string_view car);

}  // namespace hw

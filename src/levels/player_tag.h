#pragma once
// The tag the mission and parking triggers answer to.

#include <string_view>

#include "platform/game_object.h"
#include "platform/physics/collider.h"

namespace hw::level_triggers {

/// Tag of the player's vehicle or character.
inline constexpr std::string_view kPlayerTag = "Player";

/// True when the object owning `other` carries the tag "Player". Called first by the trigger
/// handlers of the missions and the parking levels, which act only on the player.
inline bool is_player(const Collider& other) {
    return other.game_object().compare_tag(kPlayerTag);
}

}  // namespace hw::level_triggers

#pragma once
// The tag of the things that hurt the player when they hit.

#include <string_view>

#include "platform/game_object.h"
#include "platform/physics/collision.h"

namespace hw::level_hits {

/// Tag of the objects whose collisions cost health or a life.
inline constexpr std::string_view kEnemyTag = "enemy";

/// True when the other side of `collision` is a live object tagged "enemy". Called first by the
/// collision handlers of `Health` and `khon`.
inline bool is_enemy(const Collision& collision) {
    const GameObject* other = collision.object.get();
    return other != nullptr && other->compare_tag(kEnemyTag);
}

}  // namespace hw::level_hits

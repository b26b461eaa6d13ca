// Lists of a world's objects kept as of its hierarchy stamp.

#pragma once

#include <cstdint>
#include <vector>

#include "platform/game_object.h"
#include "platform/world.h"

namespace hw {

/// The objects of one world that pass a test, as of one hierarchy stamp.
struct StampedObjects {
    const World* world = nullptr;
    std::uint64_t stamp = 0;
    std::vector<GameObject*> all;  ///< not being removed, active or not, hierarchy order
};

/// Every object of `world` not being removed (active or not) for which `keep(object)` holds, in
/// hierarchy order; walked again only after the world's hierarchy changed, so switching objects on
/// and off leaves the list as it is. `list` holds the answer between calls (one per thread: a world
/// lives on one).
template <typename Keep>
const std::vector<GameObject*>& stamped_objects(World& world, StampedObjects& list, Keep keep) {
    const std::uint64_t stamp = world.hierarchy_version();
    if (list.world == &world && list.stamp == stamp && stamp != 0) return list.all;
    list.world = &world;
    list.stamp = stamp;
    list.all.clear();
    auto collect = [&](auto& self, GameObject& object) -> void {
        if (object.removal_pending()) return;
        if (keep(static_cast<const GameObject&>(object))) list.all.push_back(&object);
        for (GameObject* child : object.children())
            if (child) self(self, *child);
    };
    for (GameObject* root : world.scene_roots())
        if (root) collect(collect, *root);
    return list.all;
}

}  // namespace hw

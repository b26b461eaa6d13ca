/*
 * Turns the stored unlock keys into visible level objects, once per scene start. Several unlocked
 * levels leave several objects on, as nothing here switches one off again.
 */
#include "levels/gizmozes.h"

#include <cstddef>

#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

// Kept in level order, because start finds a level's object by its distance from the first level.
constexpr ObjectRef gizmozes::*kLevelObjects[] = {
    &gizmozes::g1,  &gizmozes::g2,  &gizmozes::g3,  &gizmozes::g4,  &gizmozes::g5,
    &gizmozes::g6,  &gizmozes::g7,  &gizmozes::g8,  &gizmozes::g9,  &gizmozes::g10,
    &gizmozes::g11, &gizmozes::g12, &gizmozes::g13, &gizmozes::g14, &gizmozes::g15,
    &gizmozes::g16, &gizmozes::g17, &gizmozes::g18, &gizmozes::g19, &gizmozes::g20};

/// The levels whose key, when not "On", ends the walk right after its test.
constexpr int kWalkStops[] = {4, 12};

// Asked only about locked levels: a locked level 5 is passed over and level 6 is still tested, but
// a locked level 4 ends the walk.
bool stops_walk(int level) {
    for (int stop : kWalkStops)
        if (stop == level) return true;
    return false;
}

}  // namespace

void gizmozes::start() {
    const PreferenceStore& prefs = world().prefs();
    for (int i = progress::kFirstLevel; i <= progress::kLastLevel; ++i) {
        const bool unlocked = progress::is_unlocked(prefs, progress::level_key(i));
        if (unlocked) {
            const auto at = static_cast<std::size_t>(i - progress::kFirstLevel);
            // Keeps the index inside the table should the level range ever grow beyond its 20
            // entries.
            if (at >= std::size(kLevelObjects)) return;
            gizmozasli->set_active(false);
            (this->*kLevelObjects[at])->set_active(true);
            time->set_active(true);
        } else if (stops_walk(i)) {
            return;
        }
    }
}

}  // namespace hw

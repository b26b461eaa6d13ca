#pragma once
// The finish trigger of a mission.

#include <string>

#include "levels/GameController.h"
#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// While the player stays in the trigger on its object, once: adds `scoreValue` to the scene's
/// running score, asks for its own object's removal (at the end of the frame; the handler goes
/// on), pays the running score into the stored coin balance, hides the playing screen, the
/// mission's objects, the timer and the checkpoint chain, shows the finish panel, stores "On"
/// under `NexLevelName` and slows time to 0.05. Once its removal is pending it pays no more, even
/// when further physics steps of the same frame report the player again.
class finishing final : public Script {
public:
    std::string NexLevelName;         ///< preference key to unlock ("" unlocks nothing)
    ObjectRef finish;                 ///< the finish panel
    ObjectRef asli;                   ///< the main playing screen
    ObjectRef timer;                  ///< the mission timer object
    ObjectRef thislevel;              ///< this mission's objects
    ObjectRef thislevelchecpoint;     ///< this mission's checkpoint chain
    Ref<GameController> ManagerScre;  ///< the scene's running score
    int scoreValue = 0;               ///< coins for this finish

    /// Every physics step a collider stays inside; acts only on the player.
    void on_trigger_stay(Collider& other);

    template <class V>
    void fields(V& v) {
        v("NexLevelName", NexLevelName);
        v("finish", finish);
        v("asli", asli);
        v("timer", timer);
        v("thislevel", thislevel);
        v("thislevelchecpoint", thislevelchecpoint);
        v("ManagerScre", ManagerScre);
        v("scoreValue", scoreValue);
    }
};

}  // namespace hw

#pragma once
// The finish trigger of a parking level.

#include <string>

#include "levels/GameController.h"
#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// The parking levels' finish. When its level starts it looks up each of `finish`, `timer` and
/// `asli` that is not set among the active objects tagged "finish", "timer" and "Asli". While the
/// player stays in the trigger on its object, once: adds `scoreValue` to the scene's running
/// score, asks for its own object's removal (at the end of the frame; the handler goes on), pays
/// the running score into the stored coin balance, hides the playing screen and the timer, shows
/// the finish panel, stores "On" under `NexLevelName` and slows time to 0.1. Once its removal is
/// pending it pays no more, even when further physics steps of the same frame report the player.
class finishingparking final : public Script {
public:
    std::string NexLevelName;         ///< preference key to unlock ("" unlocks nothing)
    ObjectRef finish;                 ///< the finish panel (looked up by the tag "finish" when not set)
    ObjectRef asli;                   ///< the main playing screen (tag "Asli" when not set)
    ObjectRef timer;                  ///< the timer object (tag "timer" when not set)
    Ref<GameController> ManagerScre;  ///< the scene's running score
    int scoreValue = 0;               ///< coins for this finish

    /// Scene start: fills the missing panels by tag.
    void start();
    /// Every physics step a collider stays inside; acts only on the player.
    void on_trigger_stay(Collider& other);

    template <class V>
    void fields(V& v) {
        v("NexLevelName", NexLevelName);
        v("finish", finish);
        v("asli", asli);
        v("timer", timer);
        v("ManagerScre", ManagerScre);
        v("scoreValue", scoreValue);
    }
};

}  // namespace hw

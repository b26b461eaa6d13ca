#pragma once
// The three-hit counter of a level.

#include "platform/handles.h"
#include "platform/physics_events.h"
#include "platform/script.h"

namespace hw {

/// Counts the hits left: every collision with an object tagged "enemy" takes one. Every frame it
/// looks at the count: at 2 the third life icon goes off, at 1 the second, at 0 the first goes off
/// with the playing screen and the level and the game-over panel comes on (the time scale is left
/// alone). Other counts (several hits in one frame skip a value; a fourth hit reaches -1) do nothing.
class khon final : public Script {
public:
    ObjectRef khone1;       ///< the first life icon
    ObjectRef khone2;       ///< the second life icon
    ObjectRef khone3;       ///< the third life icon
    ObjectRef Gameover;     ///< the game-over panel
    ObjectRef Asli;         ///< the main playing screen
    ObjectRef level;        ///< the level's objects
    int tedadbarkhord = 3;  ///< hits left; no lower bound

    /// A collision began: one hit less when the other object is tagged "enemy".
    void on_collision_enter(Collision& collision);
    /// Every frame: switches the icons and the game over for the current count.
    void update();

    template <class V>
    void fields(V& v) {
        v("khone1", khone1);
        v("khone2", khone2);
        v("khone3", khone3);
        v("Gameover", Gameover);
        v("Asli", Asli);
        v("level", level);
        v("tedadbarkhord", tedadbarkhord);
    }
};

}  // namespace hw

#pragma once
// The intro camera of a mission scene.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// Holds play back behind the intro camera for 30 s of game time, then switches the intro camera
/// off and the objects of play and the normal markers on (again every 1000 s while the scene
/// lives). When the player arrived through the scene change ("scenchang" holds 1) the intro is
/// skipped at once and the markers used after the scene change are shown instead.
class timercamera final : public Script {
public:
    ObjectRef cameraanim;  ///< the intro camera object
    ObjectRef tim;         ///< switched on when the intro ends
    ObjectRef gizmoz;      ///< the normal marker object
    ObjectRef gizmozsea;   ///< the marker object used after the scene change

    /// When the scene starts: skips the intro or arms cameratrue.
    void start();
    /// Ends the intro: intro camera off, `tim` and `gizmoz` on (`gizmozsea` untouched). Called by
    /// its own schedule, 30 s after start and then every 1000 s.
    void cameratrue();

    template <class V>
    void fields(V& v) {
        v("cameraanim", cameraanim);
        v("tim", tim);
        v("gizmoz", gizmoz);
        v("gizmozsea", gizmozsea);
    }
};

}  // namespace hw

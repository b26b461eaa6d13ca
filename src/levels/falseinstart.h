#pragma once
// Hides one object just after the scene starts, and keeps it hidden.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// When it starts, arms `falseobjects` for 0.01 s of game time later and then every 10000 s.
class falseinstart final : public Script {
public:
    ObjectRef forfalse;  ///< the object to hide

    /// When the script starts: arms falseobjects.
    void start();
    /// Switches `forfalse` off. Called by its own schedule.
    void falseobjects();

    template <class V>
    void fields(V& v) {
        v("forfalse", forfalse);
    }
};

}  // namespace hw

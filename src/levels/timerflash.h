#pragma once
// Hides a flash overlay a few seconds after it first shows.

#include "platform/handles.h"
#include "platform/script.h"

namespace hw {

/// When it starts, arms `flashfalse` for 3 s of game time later and then every 1000 s. Armed once:
/// showing `flash` again later does not bring the 3 s back.
class timerflash final : public Script {
public:
    ObjectRef flash;  ///< the flash overlay

    /// When the script starts (its object's first active frame): arms flashfalse.
    void start();
    /// Switches `flash` off. Called by its own schedule.
    void flashfalse();

    template <class V>
    void fields(V& v) {
        v("flash", flash);
    }
};

}  // namespace hw

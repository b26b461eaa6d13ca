#pragma once
// Removes its own object 2 s after its scene starts.

#include "platform/script.h"

namespace hw {

/// Schedules Show1 2 s after its scene starts and every 2 s after (game time); the first call
/// removes the script's own object, which ends the schedule.
class falsintrescens final : public Script {
public:
    /// Schedules Show1.
    void start();
    /// Removes this script's object.
    void Show1();
};

}  // namespace hw

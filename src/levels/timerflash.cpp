#include "levels/timerflash.h"

namespace hw {
namespace {

/// Seconds of game time the flash stays after the script starts.
constexpr float kFlashSeconds = 3.0f;
/// Seconds of game time between later repeats.
constexpr float kRepeatSeconds = 1000.0f;

}  // namespace

void timerflash::start() {
    invoke_repeating(&timerflash::flashfalse, kFlashSeconds, kRepeatSeconds);
}

void timerflash::flashfalse() {
    flash->set_active(false);
}

}  // namespace hw

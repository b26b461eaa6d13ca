#include "levels/timergame.h"

#include "levels/countdown_text.h"
#include "platform/world.h"

namespace hw {
namespace {

/// The time scale of a mission that ran out of time.
constexpr float kTimeOutTimeScale = 0.05f;

}  // namespace

void timergame::update() {
    timeLeft -= world().delta_time();
    startText->set_text(level_timers::countdown_text(timeLeft));
    if (timeLeft < 0.0f) {
        asli->set_active(false);
        timer->set_active(false);
        finish->set_active(false);
        levelschecpoin->set_active(true);
        gameover->set_active(true);
        thislevel->set_active(false);
        world().set_time_scale(kTimeOutTimeScale);
    }
}

}  // namespace hw

#include "levels/timer.h"

#include "levels/countdown_text.h"
#include "platform/audio/play_sound.h"
#include "platform/world.h"

namespace hw {
namespace {

/// Below this many seconds the digits give way to the go objects and the playing screen.
constexpr float kGoBelow = 1.0f;
/// Below this many seconds the countdown's own object goes off.
constexpr float kCountdownOffBelow = -1.0f;

}  // namespace

void timer::update() {
    // While game time stands still (the pause menu is up) the countdown leaves the screens as they
    // are: showing the playing screen again would put it and its buttons under the pause menu.
    if (world().time_scale() == 0.0f) return;
    timeLeft -= world().delta_time();
    const std::string shown = level_timers::countdown_text(timeLeft);
    startText->set_text(shown);
    if (timeLeft >= kGoBelow && shown != beeped_)
        play_sound(world(), "countdown-beep", AudioBus::kInterface, 0.8f);
    if (timeLeft < kGoBelow && !went_) play_sound(world(), "countdown-go", AudioBus::kInterface, 0.9f);
    beeped_ = shown;
    went_ = timeLeft < kGoBelow;
    if (timeLeft < kGoBelow) {
        gotext->set_active(true);
        go->set_active(true);
        adadtext->set_active(false);
        if (timeLeft < kCountdownOffBelow) timer1->set_active(false);
        asli->set_active(true);
    }
}

}  // namespace hw

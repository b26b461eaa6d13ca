/*
 * Makes one button slow the world's time down; nothing here restores normal speed.
 */
#include "flow/timnim.h"

#include "platform/world.h"

namespace hw {
namespace {

constexpr float kSlowMotionScale = 0.05f;

}  // namespace

void timnim::start() {
    buttontimenim->add_listener(*this, &timnim::slow_motion);
}

void timnim::slow_motion() {
    world().set_time_scale(kSlowMotionScale);
}

}  // namespace hw

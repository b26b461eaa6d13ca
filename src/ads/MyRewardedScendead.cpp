// The rewarded placement of the death screen: a second chance, once.

#include "ads/MyRewardedScendead.h"

#include "ads/rewarded_calls.h"

namespace hw {

namespace {

constexpr float kFirstRequest = 1.0f;
constexpr float kRequestPeriod = 2.0f;
/// Seconds of game time before the crashed vehicle, its camera and the buttons are removed.
constexpr float kRemovalDelay = 1.0f;

}  // namespace

void MyRewardedScendead::start() {
    if (!vmkcar) vmkcar = world().find_with_tag("Player");
    if (!vmkcamera) vmkcamera = world().find_with_tag("VmkCamera");
    invoke_repeating(&MyRewardedScendead::Show1, kFirstRequest, kRequestPeriod);
}

void MyRewardedScendead::Show1() {
    request_rewarded(*this);
}

void MyRewardedScendead::Show() {
    show_rewarded_with_reward(*this, &MyRewardedScendead::second_chance);
}

void MyRewardedScendead::second_chance() {
    World& game = world();
    game.destroy(vmkcamera, kRemovalDelay);
    game.destroy(vmkcar, kRemovalDelay);
    game.set_time_scale(1.0f);
    gizmozgarage->set_active(true);
    off->set_active(true);
    on->set_active(false);
    eroor->set_active(false);
    sucses->set_active(true);
    vmkcamera->set_active(false);
    game.destroy(on, kRemovalDelay);
    game.destroy(off, kRemovalDelay);
    deadnot->set_active(false);
}

}  // namespace hw

// The rewarded placement of the game-over panel: back to the playing screen, time still stopped.

#include "ads/MyRewardedScengarage.h"

#include "ads/rewarded_calls.h"

namespace hw {

namespace {

constexpr float kFirstRequest = 1.0f;
constexpr float kRequestPeriod = 2.0f;

}  // namespace

void MyRewardedScengarage::start() {
    invoke_repeating(&MyRewardedScengarage::Show1, kFirstRequest, kRequestPeriod);
}

void MyRewardedScengarage::Show1() {
    request_rewarded(*this);
}

void MyRewardedScengarage::Show() {
    show_rewarded_with_reward(*this, &MyRewardedScengarage::back_to_play);
}

void MyRewardedScengarage::back_to_play() {
    off->set_active(true);
    on->set_active(false);
    asli->set_active(true);
    gameover->set_active(false);
    eroor->set_active(false);
    sucses->set_active(true);
    world().set_time_scale(0.0f);
}

}  // namespace hw

// The interstitial placement shown by a control.

#include "ads/InterstitialScene.h"

#include "ads/interstitial_calls.h"

namespace hw {

namespace {

constexpr float kFirstRequest = 1.0f;
constexpr float kRequestPeriod = 3.0f;

}  // namespace

void InterstitialScene::start() {
    invoke_repeating(&InterstitialScene::Request, kFirstRequest, kRequestPeriod);
}

void InterstitialScene::Request() {
    request_interstitial<InterstitialScene>(*this);
}

void InterstitialScene::Show() {
    show_interstitial<InterstitialScene>(*this);
}

}  // namespace hw

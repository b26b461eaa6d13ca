// The interstitial placement that shows itself every few seconds.

#include "ads/InterstitialSceneme.h"

#include "ads/interstitial_calls.h"

namespace hw {

namespace {

constexpr float kFirstCall = 1.0f;
constexpr float kPeriod = 3.0f;

}  // namespace

void InterstitialSceneme::start() {
    invoke_repeating(&InterstitialSceneme::Request, kFirstCall, kPeriod);
    invoke_repeating(&InterstitialSceneme::Show, kFirstCall, kPeriod);
}

void InterstitialSceneme::Request() {
    request_interstitial<InterstitialSceneme>(*this);
}

void InterstitialSceneme::Show() {
    show_interstitial<InterstitialSceneme>(*this);
}

}  // namespace hw

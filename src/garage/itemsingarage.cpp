/*
 * Shows which of the two rewards are already paid and adds the coins for those that are not. Each
 * control's handler starts a coroutine and raises the loading cover; both coroutines run the same
 * shared body, which waits, reads its flag in the preference store, pays if needed and swaps the
 * controls. The stored flag also links visits: the next scene start reads it and shows the paid
 * control at once.
 */
#include "garage/itemsingarage.h"

#include "platform/application.h"
#include "platform/audio/play_sound.h"
#include "platform/world.h"
#include "progress/progress_keys.h"

namespace hw {

void itemsingarage::start() {
    const PreferenceStore& prefs = world().prefs();
    if (progress::int_flag(prefs, progress::kRatingRewardKey)) {
        starbazarone->set_active(false);
        starbazaroff->set_active(true);
    }
    if (progress::int_flag(prefs, progress::kSocialRewardKey)) {
        instagrmone->set_active(false);
        instagrmoff->set_active(true);
    }
}

void itemsingarage::starbazartrue() {
    start_sequence(starbazar());
    loading->set_active(true);
}

void itemsingarage::instagramtrue() {
    Application& app = application(world());
    app.open_url(app.social_page_url());
    start_sequence(instastart());
    loading->set_active(true);
}

Sequence itemsingarage::starbazar() {
    return reward(progress::kRatingRewardKey, &itemsingarage::starbazarone, &itemsingarage::starbazaroff);
}

Sequence itemsingarage::instastart() {
    return reward(progress::kSocialRewardKey, &itemsingarage::instagrmone, &itemsingarage::instagrmoff);
}

Sequence itemsingarage::reward(std::string_view flag_key, ObjectRef itemsingarage::*unpaid,
                               ObjectRef itemsingarage::*paid) {
    co_await wait_seconds(kRewardWait);
    PreferenceStore& prefs = world().prefs();
    // Read after the wait, not before: when two sequences for one reward overlap, the later one
    // finds the flag set by the earlier and adds no coins.
    const bool already_paid = progress::int_flag(prefs, flag_key);
    if (!already_paid) {
        progress::add_coins(prefs, kRewardCoins);
        progress::set_int_flag(prefs, flag_key, true);
    }
    (this->*unpaid)->set_active(false);
    (this->*paid)->set_active(true);
    loading->set_active(false);
    if (!already_paid) {
        sucsesfuly->set_active(true);
        play_sound(world(), "reward", AudioBus::kInterface, 0.9f);
    }
}

}  // namespace hw

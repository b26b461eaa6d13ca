#pragma once
// The garage's two one-time rewards: rating the game in the store and opening its social page.

#include <cstdint>
#include <string_view>

#include "platform/handles.h"
#include "platform/script.h"
#include "platform/sequence.h"

namespace hw {

/// Pays 5000 coins once for the store rating ("starbazar") and once for the social page
/// ("instagram"). Each control starts a sequence that shows the loading cover, waits 4 s of game
/// time and then pays unless its flag is already 1, swapping the unpaid control for the paid one.
/// A sequence ends with the garage scene: leaving during the wait pays nothing.
class itemsingarage final : public Script {
public:
    ObjectRef sucsesfuly;    ///< notice shown when a reward is paid
    ObjectRef starbazarone;  ///< rating control while the rating reward is unpaid
    ObjectRef starbazaroff;  ///< rating control after the rating reward is paid
    ObjectRef loading;       ///< cover shown while a reward sequence waits
    ObjectRef instagrmone;   ///< social page control while the social reward is unpaid
    ObjectRef instagrmoff;   ///< social page control after the social reward is paid

    /// Coins paid by each reward.
    static constexpr std::int32_t kRewardCoins = 5000;
    /// Seconds of game time a reward sequence waits before it pays.
    static constexpr float kRewardWait = 4.0f;

    /// Shows the paid controls of the rewards already paid.
    void start();
    /// Starts the rating reward sequence, then shows the cover (the store page is opened by
    /// intentmyket).
    void starbazartrue();
    /// Opens the social page, starts the social reward sequence, then shows the cover.
    void instagramtrue();
    /// The rating reward sequence.
    Sequence starbazar();
    /// The social reward sequence.
    Sequence instastart();

    /// The operations the garage's reward controls bind to.
    template <class O>
    static void operations(O& o) {
        o("starbazartrue", &itemsingarage::starbazartrue);
        o("instagramtrue", &itemsingarage::instagramtrue);
    }

    template <class V>
    void fields(V& v) {
        v("sucsesfuly", sucsesfuly);
        v("starbazarone", starbazarone);
        v("starbazaroff", starbazaroff);
        v("loading", loading);
        v("instagrmone", instagrmone);
        v("instagrmoff", instagrmoff);
    }

private:
    Sequence reward(std::string_view flag_key, ObjectRef itemsingarage::*unpaid,
                    ObjectRef itemsingarage::*paid);
};

}  // namespace hw

// The garage's one-time rewards: the 4 s wait, the single payment, the paid controls and the
// social page address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/headless_application.h"
#include "engine/app/install_application.h"
#include "garage/itemsingarage.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Which reward a case is about: its flag, its control and its paid and unpaid objects.
struct Reward {
    const char* name;
    // Key of the reward's paid flag in the preferences, read and written through
    // progress::int_flag and progress::set_int_flag.
    std::string_view flag;
    // A pointer to the script's method, so one loop can press either control;
    // RewardFixture::press() calls it on the script of the loaded scene.
    void (itemsingarage::*press)();
    // Both names must match root objects made in RewardFixture::build(), because on() finds
    // objects by exact name.
    const char* unpaid;
    const char* paid;
};

// The tests tell rewards apart by address (&other == &reward), so loop over this array by
// reference; a copied element would equal none of them. Some tests also index it directly: 0 is
// the rating, 1 the social page.
const Reward kRewards[] = {
    {"rating", progress::kRatingRewardKey, &itemsingarage::starbazartrue, "StarOn", "StarOff"},
    {"social", progress::kSocialRewardKey, &itemsingarage::instagramtrue, "InstaOn", "InstaOff"},
};

/// The garage scene with the rewards script; frames of 0.25 s so the 4 s wait ends on a frame.
struct RewardFixture {
    // A quarter second is exact in binary, so 15 frames add up to exactly 3.75 s and 16 to exactly
    // 4 s, with no rounding to move the payment by a frame.
    static constexpr float kFrame = 0.25f;

    // Registers the scenes without loading one, so a test can still change the preferences before
    // open_garage(). The garage's builder captures this, so the fixture must stay where it was
    // constructed.
    RewardFixture() {
        install_application(t.world, true,
                            AppInfo{"com.drostak.Harvelwind", "https://social.example/harvelwind"});
        t.world.set_build_list({"garage", "maine menu"});
        t.world.add_code_scene("garage", [this](World& w) { build(w); });
        t.world.add_code_scene("maine menu", [](World&) {});
    }
    // Fills in the script's object fields before open_garage() plays its frame. The objects start
    // in the unpaid state: both "On" controls shown, the paid ones, the cover and the notice
    // hidden.
    void build(World& w) {
        rewards = &w.create_object("Rewards").add_script<itemsingarage>();
        rewards->sucsesfuly = object(w, "Success", false);
        rewards->starbazarone = object(w, "StarOn", true);
        rewards->starbazaroff = object(w, "StarOff", false);
        rewards->loading = object(w, "Loading", false);
        rewards->instagrmone = object(w, "InstaOn", true);
        rewards->instagrmoff = object(w, "InstaOff", false);
    }
    static GameObject& object(World& w, const char* name, bool active) {
        GameObject& made = w.create_object(name);
        made.set_active(active);
        return made;
    }
    // Flags and coins that the script should find at its start have to be in the preferences
    // before this call. Until the scene is built, rewards is null and press() must not be used.
    void open_garage() {
        t.world.load_scene("garage");
        frames(1);
    }
    void press(const Reward& reward) { (rewards->*reward.press)(); }
    // Looks through the scene's roots rather than for active objects, so a hidden object is found
    // and reported as off. A wrong name fails the test, since a bare false would satisfy an
    // EXPECT_FALSE.
    bool on(const char* name) const {
        for (GameObject* root : t.world.scene_roots())
            if (root->name() == name) return root->active_self();
        ADD_FAILURE() << "no object " << name;
        return false;
    }
    void frames(int count) { t.frames(count, kFrame); }
    std::int32_t coins() { return progress::coins(t.world.prefs()); }
    // Relies on the application installed by the fixture's constructor.
    const std::vector<std::string>& opened() const {
        return t.world.service<HeadlessApplication>()->opened_urls();
    }

    TestWorld t;
    itemsingarage* rewards = nullptr;
};

TEST(SocialRewards, AFreshStoreShowsBothUnpaidControls) {
    RewardFixture f;
    f.open_garage();
    EXPECT_TRUE(f.on("StarOn"));
    EXPECT_FALSE(f.on("StarOff"));
    EXPECT_TRUE(f.on("InstaOn"));
    EXPECT_FALSE(f.on("InstaOff"));
}

TEST(SocialRewards, APaidRewardShowsItsPaidControlWhenTheGarageStarts) {
    for (const Reward& reward : kRewards) {
        RewardFixture f;
        progress::set_int_flag(f.t.world.prefs(), reward.flag, true);
        f.open_garage();
        for (const Reward& other : kRewards) {
            // With the rating paid, StarOff and InstaOn must be on, StarOn and InstaOff off: one
            // flag must not switch the other reward's controls.
            const bool paid = &other == &reward;
            EXPECT_EQ(f.on(other.unpaid), !paid) << reward.name << " paid: " << other.unpaid;
            EXPECT_EQ(f.on(other.paid), paid) << reward.name << " paid: " << other.paid;
        }
    }
}

TEST(SocialRewards, PaysFiveThousandOnceAfterFourSecondsUnderTheCover) {
    for (const Reward& reward : kRewards) {
        RewardFixture f;
        // A starting balance shows that the reward is added to the coins: 120 + 5000 = 5120, where
        // overwriting would leave 5000.
        f.t.world.prefs().set_int(progress::kCoinsKey, 120);
        f.open_garage();
        f.press(reward);
        EXPECT_TRUE(f.on("Loading")) << reward.name;
        f.frames(15);
        EXPECT_EQ(f.coins(), 120) << reward.name << " at 3.75 s";
        EXPECT_TRUE(f.on("Loading")) << reward.name;
        EXPECT_FALSE(progress::int_flag(f.t.world.prefs(), reward.flag)) << reward.name;
        // The 16th frame ends the wait; coins, flag, controls, cover and notice must all have
        // changed by the end of this one frame.
        f.frames(1);
        EXPECT_EQ(f.coins(), 5120) << reward.name << " at 4 s";
        EXPECT_TRUE(progress::int_flag(f.t.world.prefs(), reward.flag)) << reward.name;
        EXPECT_FALSE(f.on(reward.unpaid)) << reward.name;
        EXPECT_TRUE(f.on(reward.paid)) << reward.name;
        EXPECT_FALSE(f.on("Loading")) << reward.name;
        EXPECT_TRUE(f.on("Success")) << reward.name;
        for (const Reward& other : kRewards) {
            if (&other != &reward) {
                EXPECT_FALSE(progress::int_flag(f.t.world.prefs(), other.flag)) << reward.name;
                EXPECT_TRUE(f.on(other.unpaid)) << reward.name;
            }
        }
    }
}

TEST(SocialRewards, ASecondPressDuringTheWaitPaysNothingMore) {
    for (const Reward& reward : kRewards) {
        RewardFixture f;
        f.open_garage();
        f.press(reward);
        // The second press comes 2 s into the first wait, so the two sequences end at 4 s and 6 s
        // after the first press.
        f.frames(8);
        f.press(reward);
        f.frames(8);
        EXPECT_EQ(f.coins(), 5000) << reward.name << ": the first sequence pays";
        EXPECT_TRUE(f.on("Success")) << reward.name;
        // Hides the first sequence's notice by hand, so that one shown by the second sequence
        // could be told from it.
        f.rewards->sucsesfuly->set_active(false);
        EXPECT_FALSE(f.on("Loading")) << reward.name << ": the first sequence hides the cover";
        f.frames(8);
        EXPECT_EQ(f.coins(), 5000) << reward.name << ": the second finds the flag set";
        EXPECT_FALSE(f.on("Success")) << reward.name << ": and shows no notice";
        EXPECT_TRUE(f.on(reward.paid)) << reward.name;
    }
}

TEST(SocialRewards, APressAfterPaymentShowsTheCoverForFourSecondsAndPaysNothing) {
    for (const Reward& reward : kRewards) {
        RewardFixture f;
        progress::set_int_flag(f.t.world.prefs(), reward.flag, true);
        f.t.world.prefs().set_int(progress::kCoinsKey, 9);
        f.open_garage();
        f.press(reward);
        f.frames(15);
        EXPECT_TRUE(f.on("Loading")) << reward.name;
        f.frames(1);
        EXPECT_FALSE(f.on("Loading")) << reward.name;
        EXPECT_EQ(f.coins(), 9) << reward.name;
        EXPECT_FALSE(f.on("Success")) << reward.name;
        EXPECT_TRUE(f.on(reward.paid)) << reward.name;
    }
}

TEST(SocialRewards, LeavingTheGarageDuringTheWaitPaysNothing) {
    for (const Reward& reward : kRewards) {
        RewardFixture f;
        f.open_garage();
        f.press(reward);
        f.frames(8);
        f.t.world.load_scene("maine menu");
        // Two seconds were waited in the garage and five more pass here, well beyond the 4 s, so a
        // wait that outlived its scene would have paid or logged an error by now.
        f.frames(20);
        EXPECT_EQ(f.t.world.scene_name(), "maine menu") << reward.name;
        EXPECT_EQ(f.coins(), 0) << reward.name;
        EXPECT_FALSE(progress::int_flag(f.t.world.prefs(), reward.flag)) << reward.name;
        EXPECT_EQ(f.t.log->count(LogLevel::kError), 0u) << reward.name;
    }
}

TEST(SocialRewards, TheTimeScaleHoldsTheWait) {
    RewardFixture f;
    f.open_garage();
    f.press(kRewards[0]);
    // Set before any frame follows the press, so the 40 frames (10 s unscaled) add nothing to the
    // wait and the full 16 are still needed afterwards.
    f.t.world.set_time_scale(0.0f);
    f.frames(40);
    EXPECT_EQ(f.coins(), 0);
    f.t.world.set_time_scale(1.0f);
    f.frames(16);
    EXPECT_EQ(f.coins(), 5000);
}

TEST(SocialRewards, OnlyTheSocialControlOpensTheSocialPage) {
    RewardFixture f;
    f.open_garage();
    f.press(kRewards[0]);
    EXPECT_TRUE(f.opened().empty()) << "the rating control leaves the store page to intentmyket";
    // No frame is played between the presses, so the page opens at the press itself and not after
    // the wait, and a second press opens it again.
    f.press(kRewards[1]);
    f.press(kRewards[1]);
    EXPECT_EQ(f.opened(), (std::vector<std::string>{"https://social.example/harvelwind",
                                                    "https://social.example/harvelwind"}));
    EXPECT_TRUE(f.t.log->contains("open url https://social.example/harvelwind"));
}

TEST(SocialRewards, WithoutAnApplicationTheSocialControlFailsBeforeStarting) {
    // A plain TestWorld without install_application(). The cover staying hidden shows that the
    // application is needed before the sequence begins.
    TestWorld t;
    itemsingarage& rewards = t.world.create_object("Rewards").add_script<itemsingarage>();
    rewards.loading = t.world.create_object("Loading");
    rewards.loading->set_active(false);
    EXPECT_THROW(rewards.instagramtrue(), std::runtime_error);
    EXPECT_FALSE(rewards.loading->active_self());
}

}  // namespace
}  // namespace hw

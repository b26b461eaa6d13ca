// The menu scenes as a player goes through them: the start-up screen into the loading screen and
// the map, the main menu's ways out, the parking menu's locks and purchase, the garage's one-time
// rewards and quality buttons, and the car shop's purchase that decides the car a level spawns.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/ui/ui_service.h"
#include "platform/render/assets.h"
#include "platform/render/material.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/progress_keys.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

// Plays the bundled game headlong through its menus: a test seeds the preference store, loads a
// scene, presses buttons by their labels, lets time pass and then compares active objects, label
// texts, stored progress and the log. No test shares a game with another, so coins, locks and time
// scale left by one cannot reach the next. Progress that a menu reads while opening has to be
// stored before the load. Scene changes and rewards arrive some time after the click, so the tests
// play on before they look. Adverts need a visit to "start" first, because that scene brings the
// ad network up.
constexpr std::string_view kParkingMenu = "Canvas/Parking menu";

/// The bundled game with shortcuts for the menu scenes.
struct MenuGame {
    // The developer panel is off unless asked for, so a test that presses the advert buttons has
    // to pass true.
    explicit MenuGame(bool developer = false) : game(nullptr, developer) {}
    testing::BundledGame game;

    // The live store of the running world: tests seed it before a load and read back from it what
    // a scene has written.
    PreferenceStore& prefs() { return game.world->prefs(); }
    /// Text of the label at `path`, or "(missing)".
    std::string text(std::string_view path) const {
        // A wrong path and an object without a label both give "(missing)", so a check for an
        // empty label cannot pass because of a misspelt path.
        const GameObject* object = game.world->find(path);
        const Text* label = object ? object->get_component<Text>() : nullptr;
        return label ? label->text() : "(missing)";
    }
    /// Plays until `scene` runs, for at most `seconds` of real time.
    bool reach(std::string_view scene, float seconds = 2.0f) {
        // The limit must cover the wait built into the scene being left: two seconds do for a menu
        // button, while the loading screen needs a longer limit.
        return game.play_until([&] { return game.world->scene_name() == scene; }, seconds);
    }
    /// Name of the active object tagged "Player" (the car shown or spawned), or "".
    std::string player_car() const {
        // With no tagged car the empty name fails the comparison in the test instead of
        // dereferencing null.
        const GameObject* car = game.world->find_with_tag("Player");
        return car ? car->name() : "";
    }
};

TEST(MenuScenes, StartUpGoesThroughTheLoadingScreenIntoTheMap) {
    MenuGame m;
    ASSERT_TRUE(m.game.load("start"));
    ASSERT_TRUE(m.game.click("Start"));
    ASSERT_TRUE(m.reach("loading"));

    const GameObject* loader = m.game.world->find("Canvas/Loader");
    ASSERT_NE(loader, nullptr);
    // Kept as a number, because the object behind the pointer moves while the game plays.
    const float start_x = loader->position().x;
    m.game.play(0.5f);
    EXPECT_GT(loader->position().x, start_x) << "the loader sweeps towards its end point";

    // Together with the 0.5 s above this makes 2.8 s, just short of the 3 s wait, so the scene
    // must not have changed yet.
    m.game.play(2.3f);
    EXPECT_EQ(m.game.world->scene_name(), "loading") << "the map load waits 3 s of game time";
    EXPECT_TRUE(m.reach("DemoGlobalMap", 3.0f));

    // One matching line anywhere in the log is enough, whatever stands before the suffix; the "or"
    // keeps an earlier match when later lines differ.
    bool network_up = false;
    for (const std::string& line : m.game.log->texts())
        network_up = network_up || line.ends_with(" Initialized Successfully.");
    EXPECT_TRUE(network_up) << "the start-up screen starts the ad network";
}

TEST(MenuScenes, MainMenuButtonsLeaveForTheirScenesAtNormalSpeed) {
    struct Case {
        const char* label;
        const char* scene;
    };
    for (const Case& c : {Case{"Play", "DemoGlobalMap"}, Case{"Garage", "garage"}, Case{"Music", "music"},
                          Case{"On foot", "on-foot"}}) {
        SCOPED_TRACE(c.label);
        // Every button leaves the menu, so each case needs a game of its own.
        MenuGame m;
        ASSERT_TRUE(m.game.load("maine menu"));
        m.game.play(0.1f);
        // Time runs at a twentieth of its speed here, so the 1.0 read right after the click shows
        // that the button itself restored it. Checked any later, the new scene could have been the
        // one to set it.
        m.game.world->set_time_scale(0.05f);
        ASSERT_TRUE(m.game.click(c.label));
        EXPECT_EQ(m.game.world->time_scale(), 1.0f) << "normal speed is set before the load";
        EXPECT_TRUE(m.reach(c.scene));
    }
}

TEST(MenuScenes, ExitQuitsTheGame) {
    MenuGame m;
    ASSERT_TRUE(m.game.load("maine menu"));
    // Read before the click as well, so that the later true can be credited to the button.
    EXPECT_FALSE(m.game.world->quit_requested());
    ASSERT_TRUE(m.game.click("Exit"));
    EXPECT_TRUE(m.game.world->quit_requested());
}

TEST(MenuScenes, TheAdvertTestsStayHiddenUnlessTheSettingsTurnTheDeveloperPanelOn) {
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        testing::BundledGame game(nullptr, developer);
        ASSERT_TRUE(game.load("maine menu"));
        EXPECT_EQ(game.active("Canvas/Developer"), developer);
        // With the panel off both halves have to be false: nothing is found under the button's
        // name and the banner group is not active. With it on, either half will do.
        EXPECT_EQ(game.world->find("Load banner") != nullptr || game.active("Canvas/Developer/Banner"),
                  developer);
        for (const char* label : {"Load banner", "Show banner", "Load native ad", "Show native ad"}) {
            UiService* ui = game.world->service<UiService>();
            // The result of the click tells whether a button could be pressed, so one comparison
            // covers both settings: every label answers with the panel on and none with it off.
            EXPECT_EQ(ui->click(label), developer) << label;
        }
        EXPECT_TRUE(game.active("Canvas/Main/Play"));
    }
}

TEST(MenuScenes, MainMenuBannerControlsFillTheirLabels) {
    MenuGame m(/*developer=*/true);
    // The ad network is started by this scene, and the two seconds give it time to come up before
    // the menu asks for a banner.
    ASSERT_TRUE(m.game.load("start"));
    m.game.play(2.0f);
    ASSERT_TRUE(m.game.load("maine menu"));
    struct Case {
        const char* load;
        const char* show;
        // A std::string, so that the label's name can be appended with +, which two C strings do
        // not allow; the value ends in a slash for the same reason.
        std::string panel;
    };
    for (const Case& c : {Case{"Load banner", "Show banner", "Canvas/Developer/Banner/"},
                          Case{"Load native ad", "Show native ad", "Canvas/Developer/Native ad/"}}) {
        SCOPED_TRACE(c.load);
        // A request may be answered without an advert, so it is repeated up to five times until
        // the bullet marks a loaded one. Each answer, good or bad, has to clear the loading text
        // within two seconds.
        for (int attempt = 0; attempt < 5 && m.text(c.panel + "Ad status") != "\u2022"; ++attempt) {
            ASSERT_TRUE(m.game.click(c.load));
            EXPECT_EQ(m.text(c.panel + "Load status"), "(Loading Ad...)");
            m.game.play(2.0f);
            EXPECT_EQ(m.text(c.panel + "Load status"), "") << "the request has been answered";
        }
        // The loop also ends after five fruitless attempts, so the mark is checked again before
        // the banner is shown.
        ASSERT_EQ(m.text(c.panel + "Ad status"), "\u2022") << "a banner loaded";
        ASSERT_TRUE(m.game.click(c.show));
        m.game.play(2.0f);
        EXPECT_EQ(m.text(c.panel + "Ad status"), "") << "the banner is shown";
    }
    EXPECT_NE(m.text("Canvas/Developer/Native ad/Headline"), "") << "the native banner fills its own labels";
}

TEST(MenuScenes, ParkingMenuShowsTheStoredLocksAndStartsTheChosenLevel) {
    MenuGame m;
    m.prefs().set_string(progress::parking_key(2), "On");
    // Only the exact "On" opens a level. This lower-case value must leave level 5 locked, which
    // the loop from 3 to 10 below checks along with the levels that have no entry.
    m.prefs().set_string(progress::parking_key(5), "on");
    ASSERT_TRUE(m.game.load("maine menu"));
    EXPECT_FALSE(m.game.active(kParkingMenu));

    ASSERT_TRUE(m.game.click("Parking"));
    EXPECT_TRUE(m.game.active(kParkingMenu));
    EXPECT_FALSE(m.game.active("Canvas/Main"));
    EXPECT_FALSE(m.game.active("Canvas/Parking menu/Parking 2/Lock"));
    for (int n = 3; n <= 10; ++n)
        EXPECT_TRUE(m.game.active("Canvas/Parking menu/Parking " + std::to_string(n) + "/Lock")) << n;
    // Opening a single level does not lift the lock of the offer for all of them.
    EXPECT_TRUE(m.game.active("Canvas/Parking menu/Buy all/Levels lock"));

    ASSERT_TRUE(m.game.click("Close"));
    EXPECT_TRUE(m.game.active("Canvas/Main"));
    EXPECT_FALSE(m.game.active(kParkingMenu));
    EXPECT_EQ(m.game.world->time_scale(), 1.0f);

    ASSERT_TRUE(m.game.click("Parking"));
    UiService* ui = m.game.world->service<UiService>();
    ASSERT_NE(ui, nullptr);
    // Presses the middle of an object's screen area instead of naming a label, so whatever lies on
    // top there takes the press: an area starting at x 100 and 40 wide is hit at 120. The frame
    // stepped afterwards lets the game act on it.
    const auto tap = [&](std::string_view path) {
        const GameObject* object = m.game.world->find(path);
        const RectTransform* rect = object ? object->get_component<RectTransform>() : nullptr;
        if (!rect) return;
        const ScreenRect area = rect->screen_rect();
        ui->click_at({area.x + area.width / 2, area.y + area.height / 2});
        m.game.world->step(1.0f / 60.0f);
    };
    tap("Canvas/Parking menu/Parking 3");
    // A key that was never written reads as an empty string, so this shows that no level was
    // chosen.
    EXPECT_EQ(m.prefs().get_string(progress::kParkingChoiceKey), "") << "a lock covers its level's button";
    EXPECT_EQ(m.game.world->scene_name(), "maine menu");
    tap("Canvas/Parking menu/Parking 2");
    EXPECT_EQ(m.prefs().get_string(progress::kParkingChoiceKey), "2");
    EXPECT_EQ(m.game.world->time_scale(), 1.0f) << "the level does not start frozen";
    EXPECT_TRUE(m.reach("park-levels"));
}

TEST(MenuScenes, UnlockAllChargesOnlyAFullPrice) {
    struct Case {
        std::int32_t coins;
        bool bought;
    };
    for (const Case& c :
         {Case{progress::kAllParkingPrice, true}, Case{progress::kAllParkingPrice - 1, false}}) {
        SCOPED_TRACE(c.coins);
        MenuGame m;
        m.prefs().set_int(progress::kCoinsKey, c.coins);
        ASSERT_TRUE(m.game.load("maine menu"));
        ASSERT_TRUE(m.game.click("Parking"));
        ASSERT_TRUE(m.game.click("Unlock all"));
        EXPECT_EQ(progress::coins(m.prefs()), c.bought ? 0 : c.coins);
        EXPECT_EQ(m.prefs().get_string(progress::kAllParkingBoughtKey), c.bought ? "1" : "");
        EXPECT_EQ(m.game.active("Canvas/Parking menu/Buy all/Levels lock"), !c.bought);
        EXPECT_EQ(m.game.active("Canvas/Parking menu/Not enough coins"), !c.bought);
        // The offer goes in both outcomes, either because it is bought or because the notice about
        // missing coins is up.
        EXPECT_FALSE(m.game.active("Canvas/Parking menu/Buy all/Unlock offer"));
        EXPECT_EQ(m.game.active("Canvas/Parking menu/Buy all/Unlock all"), !c.bought)
            << "a bought offer is gone: a second tap would charge again";
        if (c.bought) {
            // Enough for a second purchase, so an unchanged balance shows that the button is gone
            // and not merely that the coins are short.
            m.prefs().set_int(progress::kCoinsKey, 250000);
            EXPECT_FALSE(m.game.click("Unlock all"));
            EXPECT_EQ(progress::coins(m.prefs()), 250000);
            // Level 7 has no entry of its own in the store; the purchase of all levels is what
            // opens it.
            ASSERT_TRUE(m.game.click("Level 7"));
            EXPECT_EQ(m.prefs().get_string(progress::kParkingChoiceKey), "7");
        }
    }
}

TEST(MenuScenes, AnEarlierPurchaseOfEveryParkingLevelHidesTheOfferOnTheNextVisit) {
    struct Case {
        const char* stored;
        bool offered;
    };
    // Only "1" counts as bought here. "On", which opens a single level, leaves this offer
    // standing.
    for (const Case& c : {Case{"1", false}, Case{"On", true}, Case{"", true}}) {
        SCOPED_TRACE(c.stored);
        MenuGame m;
        m.prefs().set_int(progress::kCoinsKey, 300000);
        m.prefs().set_string(progress::kAllParkingBoughtKey, c.stored);
        ASSERT_TRUE(m.game.load("maine menu"));
        ASSERT_TRUE(m.game.click("Parking"));
        EXPECT_EQ(m.game.active("Canvas/Parking menu/Buy all/Unlock all"), c.offered);
        EXPECT_EQ(m.game.active("Canvas/Parking menu/Buy all/Unlock offer"), c.offered);
        EXPECT_EQ(m.game.click("Unlock all"), c.offered);
        // A sale takes 100000, so 300000 drops to 200000; a hidden offer takes nothing.
        EXPECT_EQ(progress::coins(m.prefs()), c.offered ? 200000 : 300000);
    }
}

TEST(MenuScenes, GarageRewardsPayOnceAfterTheirWait) {
    struct Case {
        const char* unpaid_label;
        const char* paid_label;
        std::string_view flag;
        const char* unpaid_path;
        const char* paid_path;
    };
    for (const Case& c : {Case{"Rate us", "Rate again", progress::kRatingRewardKey, "Canvas/Garage/Rate us",
                               "Canvas/Garage/Rated"},
                          Case{"Follow us", "Visit page", progress::kSocialRewardKey,
                               "Canvas/Garage/Follow us", "Canvas/Garage/Followed"}}) {
        SCOPED_TRACE(c.unpaid_label);
        MenuGame m;
        ASSERT_TRUE(m.game.load("garage"));
        EXPECT_TRUE(m.game.active(c.unpaid_path));
        EXPECT_FALSE(m.game.active(c.paid_path));

        ASSERT_TRUE(m.game.click(c.unpaid_label));
        EXPECT_TRUE(m.game.active("Canvas/Please wait"));
        // The payment has to fall between 3.8 s and 4.2 s after the click: the first look still
        // finds 0 coins, the second, 0.4 s later, finds 5000.
        m.game.play(3.8f);
        EXPECT_EQ(progress::coins(m.prefs()), 0) << "nothing is paid before the wait ends";
        m.game.play(0.4f);
        EXPECT_EQ(progress::coins(m.prefs()), 5000);
        EXPECT_TRUE(progress::int_flag(m.prefs(), c.flag));
        EXPECT_FALSE(m.game.active(c.unpaid_path));
        EXPECT_TRUE(m.game.active(c.paid_path));
        EXPECT_TRUE(m.game.active("Canvas/Reward paid"));
        EXPECT_FALSE(m.game.active("Canvas/Please wait"));

        // Loading again rebuilds the scene while the store keeps its values, so the paid button
        // must be chosen from the stored flag.
        ASSERT_TRUE(m.game.load("garage"));
        EXPECT_TRUE(m.game.active(c.paid_path)) << "a paid reward stays paid in a new visit";
        ASSERT_TRUE(m.game.click(c.paid_label));
        // Longer than the 4.2 s in which the first reward arrived, so a second payment would have
        // shown up by now.
        m.game.play(4.5f);
        EXPECT_EQ(progress::coins(m.prefs()), 5000) << "a paid reward is not paid again";
    }
}

TEST(MenuScenes, GarageQualityButtonsSwitchAndHighlightTheirLevel) {
    MenuGame m;
    ASSERT_TRUE(m.game.load("garage"));
    ASSERT_TRUE(m.game.click("Low"));
    const QualitySettings* quality = m.game.world->service<QualitySettings>();
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->current_level(), 0);
    m.game.play(3.5f);
    const auto face = [&](std::string_view path) {
        const GameObject* object = m.game.world->find(path);
        const Button* button = object ? object->get_component<Button>() : nullptr;
        return button && button->image() ? button->image()->color() : Color{};
    };
    // High is not the chosen level, so its colour serves as the plain one: Medium must match it
    // and Low must differ.
    const Color authored = face("Canvas/Garage/Graphics/High");
    EXPECT_NE(face("Canvas/Garage/Graphics/Low"), authored);
    EXPECT_EQ(face("Canvas/Garage/Graphics/Medium"), authored);
}

TEST(MenuScenes, GarageVideoPaysCoinsAndLeavesTheGarageRunning) {
    MenuGame m;
    ASSERT_TRUE(m.game.load("start"));
    m.game.play(2.0f);
    ASSERT_TRUE(m.game.load("garage"));
    // An attempt may end without a reward, so up to five are made, each first waiting until the
    // offer shows its button. The loop stops at the first thanks notice, which is why exactly one
    // reward of 5000 is expected below.
    for (int attempt = 0; attempt < 5 && !m.game.active("Canvas/Video thanks"); ++attempt) {
        ASSERT_TRUE(
            m.game.play_until([&] { return m.game.active("Canvas/Garage/Video offer/Watch video"); }, 10.0f))
            << "the placement never got a video";
        ASSERT_TRUE(m.game.click("Watch video"));
        m.game.play(7.0f);
    }
    ASSERT_TRUE(m.game.active("Canvas/Video thanks"));
    EXPECT_EQ(progress::coins(m.prefs()), 5000);
    EXPECT_TRUE(m.game.active("Canvas/Garage/Video offer"));
    EXPECT_TRUE(m.game.active("Canvas/Garage"));
    EXPECT_EQ(m.game.world->time_scale(), 1.0f) << "the garage does not freeze";
    m.game.play(3.5f);
    EXPECT_FALSE(m.game.active("Canvas/Video thanks")) << "the thanks notice goes by itself";
    ASSERT_TRUE(m.game.click("Shop"));
    EXPECT_TRUE(m.reach("shope"));
}

TEST(MenuScenes, ShopSellsACarOnlyForItsFullPriceAndTheGarageThenShowsIt) {
    struct Case {
        std::int32_t coins;
        bool bought;
    };
    // The sedan costs 2000, so the second case is a single coin short.
    for (const Case& c : {Case{2000, true}, Case{1999, false}}) {
        SCOPED_TRACE(c.coins);
        MenuGame m;
        m.prefs().set_int(progress::kCoinsKey, c.coins);
        ASSERT_TRUE(m.game.load("shope"));
        m.game.play(0.1f);
        EXPECT_EQ(m.player_car(), "Shop Hatch");
        ASSERT_TRUE(m.game.click("Next"));
        EXPECT_EQ(m.player_car(), "Shop Sedan");
        // Browsing alone already stores the choice, before anything is bought. Cars count from 0
        // in the store and from 1 on the card, so car 1 reads "2 of 4".
        EXPECT_EQ(progress::selected_car(m.prefs()), 1);
        EXPECT_EQ(m.text("Shop Sedan/Card/Name"), "Sedan");
        EXPECT_EQ(m.text("Shop Sedan/Card/Place"), "2 of 4");
        EXPECT_EQ(m.text("Shop Sedan/Card/Specs"), "Top speed 86 km/h, front-wheel drive");
        EXPECT_EQ(m.text("Canvas/Shop/For sale/Price/Value"), "2000");
        EXPECT_FALSE(m.game.active("Canvas/Shop/Owned"));
        // Looking up one tagged object would not notice a previous car left behind, so they are
        // counted.
        EXPECT_EQ(m.game.world->find_all_with_tag("Player").size(), 1u) << "one car and its card at a time";
        EXPECT_EQ(m.game.world->find_with_tag("VmkCamera"), nullptr)
            << "the shown car's chase camera is removed";

        ASSERT_TRUE(m.game.click("Buy"));
        EXPECT_EQ(progress::is_owned(m.prefs(), 1), c.bought);
        EXPECT_EQ(progress::coins(m.prefs()), c.bought ? 0 : c.coins);
        EXPECT_EQ(m.game.active("Canvas/Short of coins"), !c.bought);
        if (!c.bought) {
            EXPECT_FALSE(m.game.active("Canvas/Shop"));
            ASSERT_TRUE(m.game.click("Keep browsing"));
            EXPECT_TRUE(m.game.active("Canvas/Shop"));
            EXPECT_FALSE(m.game.active("Canvas/Short of coins"));
            EXPECT_TRUE(m.game.active("Canvas/Shop/Buy"));
            // Owning car 0 makes the "Owned" panel appear after "Previous"; only then can a
            // confirmation wrongly left on inside it be seen.
            progress::mark_owned(m.prefs(), 0);
            ASSERT_TRUE(m.game.click("Previous"));
            ASSERT_TRUE(m.game.active("Canvas/Shop/Owned"));
            EXPECT_FALSE(m.game.active("Canvas/Shop/Owned/Bought"))
                << "a failed purchase leaves no confirmation";
            // What follows holds for a completed purchase only.
            continue;
        }
        EXPECT_EQ(m.text("Canvas/Shop/Coins/Value"), "0");
        EXPECT_FALSE(m.game.active("Canvas/Shop/Buy"));
        EXPECT_FALSE(m.game.active("Canvas/Shop/For sale"));
        EXPECT_TRUE(m.game.active("Canvas/Shop/Owned"));
        EXPECT_TRUE(m.game.active("Canvas/Shop/Owned/Bought")) << "the purchase is confirmed";
        m.game.play(3.5f);
        EXPECT_FALSE(m.game.active("Canvas/Shop/Owned/Bought")) << "the confirmation goes by itself";
        // Only the confirmation is timed; the rest of the panel stays.
        EXPECT_TRUE(m.game.active("Canvas/Shop/Owned/Text"));

        ASSERT_TRUE(m.game.click("Select"));
        ASSERT_TRUE(m.reach("garage"));
        m.game.play(0.2f);
        EXPECT_EQ(m.player_car(), "Car Sedan") << "the garage shows the car just selected";
        EXPECT_EQ(m.game.world->find_with_tag("VmkCamera"), nullptr);
    }
}

TEST(MenuScenes, ShopPaintsTheOwnedSelectedCarInTheSwatchColour) {
    MenuGame m;
    // Ownership and choice are stored before the load, so the shop opens on the sedan with no
    // browsing.
    progress::mark_owned(m.prefs(), 1);
    progress::select_car(m.prefs(), 1);
    ASSERT_TRUE(m.game.load("shope"));
    EXPECT_FALSE(m.game.active("Canvas/Shop/Colours"));
    ASSERT_TRUE(m.game.click("Paint"));
    ASSERT_TRUE(m.game.active("Canvas/Shop/Colours")) << "an owned car offers its colours";
    const Assets* assets = m.game.world->service<Assets>();
    ASSERT_NE(assets, nullptr);
    // Looks the material up by name on each call, so it returns the colour as it is now and not
    // one kept from before the click.
    const auto paint = [&](std::string_view name) {
        const std::shared_ptr<Material> material = assets->material(name);
        return material ? material->color() : Color{};
    };
    const Color hatch_before = paint("Paint Hatch");
    // Two swatches in a row show that a painted car can be painted again, and that a match is not
    // just the colour it started with.
    for (const char* swatch : {"Blue", "Yellow"}) {
        SCOPED_TRACE(swatch);
        ASSERT_TRUE(m.game.click(swatch));
        const GameObject* button = m.game.world->find(std::string("Canvas/Shop/Colours/") + swatch);
        ASSERT_NE(button, nullptr);
        // The swatch's own image gives the expected colour, so the test holds when a swatch is
        // recoloured.
        EXPECT_EQ(paint("Paint Sedan"), button->get_component<Image>()->color());
    }
    EXPECT_EQ(paint("Paint Hatch"), hatch_before) << "only the selected car is painted";
}

/// How many interstitials the network opened so far, as its log tells.
int interstitials_opened(const CaptureLogSink& log) {
    int opened = 0;
    for (const LogLine& line : log.lines())
        if (line.text.rfind("ads: interstitial ", 0) == 0 && line.text.ends_with(" opened")) ++opened;
    return opened;
}

TEST(MenuScenes, AMinuteInTheMenusOpensAtMostOneInterstitialAndAPausedMissionNone) {
    MenuGame m;
    ASSERT_TRUE(m.game.load("start"));
    m.game.play(1.0f);
    ASSERT_TRUE(m.game.click("Start"));
    ASSERT_TRUE(m.reach("DemoGlobalMap", 20.0f));
    EXPECT_LE(interstitials_opened(*m.game.log), 1) << "start-up and loading screen";
    // Start-up may have opened one or none, so the later checks compare with this count and not
    // with zero.
    const int before_menus = interstitials_opened(*m.game.log);
    // Three visits of 20 s make up the minute.
    for (const char* scene : {"maine menu", "garage", "maine menu"}) {
        ASSERT_TRUE(m.game.load(scene));
        m.game.play(20.0f);
    }
    EXPECT_EQ(interstitials_opened(*m.game.log), before_menus) << "a minute in the menus";

    ASSERT_TRUE(m.game.load("DemoGlobalMap"));
    ASSERT_TRUE(m.game.click("Skip intro"));
    // The pause button is not there at once after the intro is skipped, and a click before that
    // would fail.
    ASSERT_TRUE(m.game.play_until([&] { return m.game.active("Canvas/Asli/Pause"); }, 10.0f));
    m.game.play(5.0f);
    for (int pause = 0; pause < 5; ++pause) {
        ASSERT_TRUE(m.game.click("Pause"));
        m.game.play(1.0f);
        ASSERT_TRUE(m.game.click("Resume"));
        m.game.play(4.0f);
    }
    EXPECT_EQ(interstitials_opened(*m.game.log), before_menus) << "pausing a drive shows no advert";
}

TEST(MenuScenes, MenuScenesPlayWithoutErrors) {
    for (const char* scene : {"start", "loading", "maine menu", "garage", "shope"}) {
        SCOPED_TRACE(scene);
        MenuGame m;
        ASSERT_TRUE(m.game.load(scene));
        m.game.play(2.5f);
        // Comparing whole lists instead of their sizes makes a failure print the messages
        // themselves.
        EXPECT_EQ(m.game.log->texts(LogLevel::kError), std::vector<std::string>{});
        EXPECT_EQ(m.game.log->texts(LogLevel::kWarning), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace hw

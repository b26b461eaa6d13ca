// The garage's car browser: browsing without wrap-around, the stored selection, the display states,
// purchases and the coin labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/CarSelectNew.h"
#include "garage/createCar.h"
#include "garage_fixture.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

using testing::GarageFixture;

// Drives the garage's car browser through its public methods and reads back the cars tagged
// Player, the labels, the active flags of the state objects and the preference store. Starting
// values go into the store before the first frame, because the browser takes up the stored
// selection when it starts. Each frame lasts 0.25 s, so four of them make one second of the label
// schedule. The closing test follows the stored selection into a level scene, where createCar
// spawns from it.
TEST(CarBrowser, AFreshStoreShowsCarZeroLockedWithItsPrice) {
    GarageFixture g({1200, 5000, 9000});
    g.frames(1);
    EXPECT_EQ(g.browser->ID, 0);
    EXPECT_EQ(g.shown_cars(), std::vector<std::string>{"Car0"});
    GameObject* car = g.t.world.find_with_tag("Player");
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(approximately_equal(car->position(), Vector3{4.0f, 0.5f, -2.0f}));
    EXPECT_TRUE(approximately_equal(car->rotation(), Quaternion::euler(0.0f, 90.0f, 0.0f)));
    EXPECT_EQ(g.browser->CarValue->text(), "1200");
    EXPECT_TRUE(g.on("Lock"));
    EXPECT_FALSE(g.on("Select"));
    EXPECT_TRUE(g.on("PlayLock"));
    EXPECT_FALSE(g.on("Upgrade"));
    EXPECT_FALSE(g.on("ChangeColor"));
    EXPECT_FALSE(g.on("Shop")) << "the locked state leaves the shop panel alone";
    EXPECT_TRUE(g.on("Asli"));
}

// A price of 0 changes only the label: whether the car is locked still depends on the ownership
// kept in the store.
TEST(CarBrowser, AStartingCarPricedZeroStaysLockedAndReadsFree) {
    GarageFixture g({0, 5000});
    g.frames(1);
    EXPECT_EQ(g.browser->CarValue->text(), "Free");
    EXPECT_TRUE(g.on("Lock")) << "a fresh store shows the starting car locked, free or not";
    g.browser->NextCar();
    g.frames(1);
    EXPECT_EQ(g.browser->CarValue->text(), "5000");
}

TEST(CarBrowser, StartsFromTheStoredSelectionInItsOwnedState) {
    GarageFixture g({100, 200, 300});
    progress::select_car(g.prefs(), 2);
    // Selection and ownership are stored separately; without this line car 2 would be shown, but
    // locked.
    progress::mark_owned(g.prefs(), 2);
    // The fixture creates this object active, so it is switched off first to reveal whether the
    // owned state touches it.
    g.browser->changecolor->set_active(false);
    g.frames(1);
    EXPECT_EQ(g.shown_cars(), std::vector<std::string>{"Car2"});
    EXPECT_EQ(g.browser->CarValue->text(), "300");
    EXPECT_FALSE(g.on("Lock"));
    EXPECT_TRUE(g.on("Select"));
    EXPECT_FALSE(g.on("PlayLock"));
    EXPECT_TRUE(g.on("Upgrade"));
    EXPECT_FALSE(g.on("ChangeColor")) << "the owned state leaves the colour control as it was";
}

TEST(CarBrowser, BrowsingStopsAtBothEndsAndStoresEveryStep) {
    struct Case {
        int stored;
        bool next;
        int expected;
    };
    // Each row holds the stored index, the direction and the expected index. With three cars the
    // ends are 0 and 2, so next from 2 and previous from 0 stay where they are.
    const Case cases[] = {
        {0, true, 1}, {1, true, 2}, {2, true, 2}, {2, false, 1}, {1, false, 0}, {0, false, 0},
    };
    for (const Case& c : cases) {
        GarageFixture g({10, 20, 30});
        progress::select_car(g.prefs(), c.stored);
        g.frames(1);
        // No car has the index -99. Overwriting the stored selection with it means the expected
        // index can only come back through a write by the step, even when the step stays on the
        // same car.
        g.prefs().set_int(progress::kSelectedCarKey, -99);
        // Use this pointer only until the next frame runs, since the step marks the object for
        // removal.
        GameObject* before = g.t.world.find_with_tag("Player");
        if (c.next)
            g.browser->NextCar();
        else
            g.browser->PrevCar();
        const std::string label = std::to_string(c.stored) + (c.next ? " next" : " prev");
        EXPECT_EQ(g.browser->ID, c.expected) << label;
        EXPECT_EQ(progress::selected_car(g.prefs()), c.expected) << label << ": stored even when it stays";
        EXPECT_EQ(g.shown_cars(), std::vector<std::string>{"Car" + std::to_string(c.expected)}) << label;
        EXPECT_TRUE(before->removal_pending()) << label << ": the old copy goes, also on the same car";
        // Prices rise by 10 per car, so index 1 has to read (1 + 1) * 10 = 20.
        EXPECT_EQ(g.browser->CarValue->text(), std::to_string((c.expected + 1) * 10)) << label;
        // The old copy is only marked for removal during the step; a frame has to pass before the
        // tagged objects are counted.
        g.frames(1);
        EXPECT_EQ(g.t.world.find_all_with_tag("Player").size(), 1u) << label;
    }
}

TEST(CarBrowser, TwoStepsInOneFrameStillLeaveOneCar) {
    GarageFixture g({10, 20, 30});
    g.frames(1);
    g.browser->NextCar();
    // This step comes while the first one's removal is still pending, so the copies of Car0 and
    // Car1 both have to be gone after a single frame.
    g.browser->NextCar();
    g.frames(1);
    ASSERT_EQ(g.t.world.find_all_with_tag("Player").size(), 1u);
    EXPECT_EQ(g.t.world.find_with_tag("Player")->name(), "Car2");
}

TEST(CarBrowser, BrowsingShowsTheStateOfEachCar) {
    GarageFixture g({10, 20, 30});
    progress::mark_owned(g.prefs(), 1);
    g.frames(1);
    // No frame runs between the steps and the checks: NextCar has to switch the state objects
    // before it returns.
    g.browser->NextCar();
    EXPECT_FALSE(g.on("Lock"));
    EXPECT_TRUE(g.on("Select"));
    g.browser->NextCar();
    EXPECT_TRUE(g.on("Lock"));
    EXPECT_FALSE(g.on("Select"));
    EXPECT_FALSE(g.on("ChangeColor"));
}

TEST(CarBrowser, APurchaseNeedsABalanceOfAtLeastThePrice) {
    struct Case {
        const char* name;
        int balance;
        int price;
        bool bought;
        int balance_after;
    };
    // The rows sit on both sides of the limit: 5000 coins buy at 5000 and leave 0, while 4999 buy
    // nothing and stay 4999. The free car passes with 0 against 0 and becomes owned at no cost.
    const Case cases[] = {
        {"exact balance", 5000, 5000, true, 0},
        {"one coin short", 4999, 5000, false, 4999},
        {"more than enough", 7000, 5000, true, 2000},
        {"free car on a fresh store", 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        GarageFixture g({c.price});
        g.prefs().set_int(progress::kCoinsKey, c.balance);
        g.frames(1);
        g.browser->SelectCar();
        EXPECT_EQ(progress::coins(g.prefs()), c.balance_after) << c.name;
        EXPECT_EQ(progress::is_owned(g.prefs(), 0), c.bought) << c.name;
        // Shop starts inactive and Asli active, so a refused purchase has to flip both, while a
        // successful one ends with them as they began.
        EXPECT_EQ(g.on("Shop"), !c.bought) << c.name;
        EXPECT_EQ(g.on("Asli"), c.bought) << c.name;
        EXPECT_EQ(g.on("Select"), c.bought) << c.name;
        EXPECT_EQ(g.on("Upgrade"), c.bought) << c.name;
        EXPECT_EQ(g.on("PlayLock"), !c.bought) << c.name;
        EXPECT_EQ(g.on("Lock"), !c.bought) << c.name << ": off when owned; the short state leaves it on";
    }
}

TEST(CarBrowser, BuyingTheSameCarTwiceChargesTwice) {
    GarageFixture g({300});
    g.prefs().set_int(progress::kCoinsKey, 1000);
    g.frames(1);
    g.browser->SelectCar();
    // The second call takes the price again for a car that is already owned: 1000 - 300 - 300 =
    // 400.
    g.browser->SelectCar();
    EXPECT_EQ(progress::coins(g.prefs()), 400);
    EXPECT_TRUE(progress::is_owned(g.prefs(), 0));
}

TEST(CarBrowser, ANegativePriceSellsNothing) {
    GarageFixture g({-500});
    g.prefs().set_int(progress::kCoinsKey, 100);
    g.frames(1);
    // Cleared after the browser has started, so the single warning counted below comes from
    // SelectCar.
    g.t.log->clear();
    g.browser->SelectCar();
    // A balance of 100 is more than -500, so comparing the two alone would allow the sale and
    // raise the coins to 100 + 500 = 600.
    EXPECT_EQ(progress::coins(g.prefs()), 100);
    EXPECT_FALSE(progress::is_owned(g.prefs(), 0));
    EXPECT_EQ(g.t.log->count(LogLevel::kWarning), 1u);
}

TEST(CarBrowser, CoinLabelsRefreshAfterOneSecondThenEveryTwo) {
    GarageFixture g({100});
    g.prefs().set_int(progress::kCoinsKey, 750);
    g.frames(1);
    // The frame before this one starts the browser; these three bring the time to 0.75 s, one
    // frame short of the first refresh.
    g.frames(3);
    EXPECT_EQ(g.browser->AllScore->text(), "") << "0.75 s after the start";
    g.frames(1);
    EXPECT_EQ(g.browser->AllScore->text(), "750") << "1 s after the start";
    EXPECT_EQ(g.browser->AllScore2->text(), "750");

    // The price of 100 leaves 650. The purchase writes AllScore itself, while AllScore2 keeps 750
    // until the scheduled refresh.
    g.browser->SelectCar();
    EXPECT_EQ(g.browser->AllScore->text(), "650") << "the first label changes with the purchase";
    EXPECT_EQ(g.browser->AllScore2->text(), "750");
    g.frames(7);
    EXPECT_EQ(g.browser->AllScore2->text(), "750") << "1.75 s after the last refresh";
    g.frames(1);
    EXPECT_EQ(g.browser->AllScore2->text(), "650") << "2 s after the last refresh";

    // This write bypasses the browser, so both labels depend on the schedule; eight frames cover
    // exactly one interval of 2 s.
    g.prefs().set_int(progress::kCoinsKey, 40);
    g.frames(8);
    EXPECT_EQ(g.browser->AllScore->text(), "40");
    EXPECT_EQ(g.browser->AllScore2->text(), "40");
}

TEST(CarBrowser, ToggleObjectFlipsTheActiveFlag) {
    GarageFixture g({100});
    g.frames(1);
    GameObject& panel = g.object("Panel", false);
    g.browser->ToggleObject(panel);
    EXPECT_TRUE(panel.active_self());
    g.browser->ToggleObject(panel);
    EXPECT_FALSE(panel.active_self());
}

TEST(CarBrowser, AnUnownedCarBrowsedToIsTheCarTheNextLevelSpawns) {
    GarageFixture g({100, 200, 300});
    g.t.world.set_build_list({"garage", "level"});
    std::vector<ObjectRef> level_cars;
    for (int i = 0; i < 3; ++i) {
        // Templates survive the scene change, so the level can still spawn from them once the
        // garage is gone.
        GameObject& car = g.t.world.create_template("LevelCar" + std::to_string(i));
        car.set_tag("Player");
        level_cars.emplace_back(car);
    }
    // The lambda captures by reference and runs when the level is loaded, so level_cars has to
    // stay alive until then.
    g.t.world.add_code_scene("level", [&](World& w) {
        GameObject& spawn = w.create_object("Spawn");
        spawn.set_position({10.0f, 0.0f, 10.0f});
        createCar& spawner = w.create_object("CarSpawner").add_script<createCar>();
        spawner.Cars = level_cars;
        spawner.point = spawn;
    });
    g.frames(1);
    g.browser->NextCar();
    g.browser->NextCar();
    // Browsing alone has stored index 2; the spawn below has to follow that selection although the
    // car was never bought.
    EXPECT_FALSE(progress::is_owned(g.prefs(), 2));

    g.t.world.load_scene("level");
    g.frames(1);
    std::vector<GameObject*> spawned = g.t.world.find_all_with_tag("Player");
    // The garage's own car carries the same tag, so a count of one also shows that it left with
    // its scene. The name LevelCar2 then tells the level's copy from the garage's Car2.
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->name(), "LevelCar2");
    EXPECT_EQ(g.t.world.find("CarSpawner")->get_component<createCar>()->Id, 2);
}

}  // namespace
}  // namespace hw

// A stored car index outside the car lists: every script that indexes by "CarID" falls back to
// car 0 with one warning, and an empty list is reported instead of indexed.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "garage/ColorChanger.h"
#include "garage/createCar.h"
#include "garage_fixture.h"
#include "platform/render/material.h"
#include "progress/progress_keys.h"

namespace hw {
namespace {

using testing::GarageFixture;
using testing::TestWorld;

// Stores indices outside a list of three cars and checks that the browser, the level spawner and
// the colour changer each use car 0 and warn once. The values lie just outside the range 0 to 2 on
// both sides, further out, and at the limits of int. Each value gets its own world, so warnings do
// not add up between rounds. The later tests cover lists that are empty or of unequal length,
// where falling back to car 0 does not help and the action has to be dropped.
constexpr int kBadIndices[] = {-1, 3, 1000, INT_MIN, INT_MAX};

TEST(StoredCarIndex, TheBrowserShowsCarZeroWithOneWarning) {
    for (int stored : kBadIndices) {
        GarageFixture g({10, 20, 30});
        progress::select_car(g.prefs(), stored);
        // The second frame gives a warning that is repeated every frame the chance to show up.
        g.frames(2);
        EXPECT_EQ(g.browser->ID, 0) << stored;
        EXPECT_EQ(g.shown_cars(), std::vector<std::string>{"Car0"}) << stored;
        EXPECT_EQ(g.browser->CarValue->text(), "10") << stored;
        EXPECT_EQ(g.t.log->texts(LogLevel::kWarning),
                  std::vector<std::string>{"CarSelectNew: stored car index " + std::to_string(stored) +
                                           " is outside the list of 3 cars; using car 0"});
        EXPECT_EQ(g.t.log->count(LogLevel::kError), 0u) << stored;
        // The step counts from the car on show and not from the bad index: 0 + 1 = 1 is stored,
        // which replaces the bad value.
        g.browser->NextCar();
        EXPECT_EQ(progress::selected_car(g.prefs()), 1) << stored << ": browsing stores a good index again";
    }
}

TEST(StoredCarIndex, TheLevelSpawnsCarZeroWithOneWarning) {
    for (int stored : kBadIndices) {
        TestWorld t;
        progress::select_car(t.world.prefs(), stored);
        std::vector<ObjectRef> cars = testing::make_car_templates(t.world, 3);
        {
            // The spawner runs when this scope closes, so its list and spawn point must be set
            // inside the block. No frame is needed before the check below.
            auto scope = t.world.build_scope();
            createCar& spawner = t.world.create_object("CarSpawner").add_script<createCar>();
            spawner.Cars = cars;
            spawner.point = t.world.create_object("Spawn");
        }
        std::vector<GameObject*> spawned = t.world.find_all_with_tag("Player");
        ASSERT_EQ(spawned.size(), 1u) << stored;
        EXPECT_EQ(spawned[0]->name(), "Car0") << stored;
        EXPECT_EQ(t.world.find("CarSpawner")->get_component<createCar>()->Id, 0) << stored;
        EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u) << stored;
    }
}

TEST(StoredCarIndex, TheColourGoesToCarZerosMaterialWithOneWarning) {
    for (int stored : kBadIndices) {
        TestWorld t;
        progress::select_car(t.world.prefs(), stored);
        ColorChanger& changer = t.world.create_object("Colours").add_script<ColorChanger>();
        changer.CarColor = {Color::kRed, Color::kBlue};
        changer.CarMaterial = {std::make_shared<Material>("body0"), std::make_shared<Material>("body1"),
                               std::make_shared<Material>("body2")};
        // Two calls, because the index is used in each one: the warning must come once, and the
        // second colour must reach the same material 0 as the first.
        changer.SetColor(0);
        changer.SetColor(1);
        EXPECT_EQ(changer.CarMaterial[0]->color(), Color::kBlue) << stored;
        // Still white, the colour a new material starts with, so neither call touched this one.
        EXPECT_EQ(changer.CarMaterial[1]->color(), Color::kWhite) << stored;
        EXPECT_EQ(changer.CarMaterial[2]->color(), Color::kWhite) << stored;
        EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u) << stored << ": one warning per script";
    }
}

TEST(StoredCarIndex, EmptyCarListsAreReportedNotIndexed) {
    TestWorld t;
    // Index 0 would be valid for any list that has a car, so the warnings below can only come from
    // the list being empty.
    progress::select_car(t.world.prefs(), 0);
    {
        auto scope = t.world.build_scope();
        // The car list is left empty on purpose; the spawn point is set, so it can't be the reason
        // that nothing appears.
        t.world.create_object("CarSpawner").add_script<createCar>().point = t.world.create_object("Spawn");
    }
    ColorChanger& changer = t.world.create_object("Colours").add_script<ColorChanger>();
    changer.CarColor = {Color::kRed};
    changer.SetColor(0);
    EXPECT_TRUE(t.world.find_all_with_tag("Player").empty());
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{"createCar: the car list is empty; there is no car to use",
                                        "ColorChanger: the car list is empty; there is no car to use"}));

    // The fixture has a world, prefs and log of its own, separate from t above.
    GarageFixture g({});
    g.frames(1);
    g.browser->NextCar();
    g.browser->PrevCar();
    g.browser->SelectCar();
    // Stepping through an empty list must not store an index such as 1 or -1.
    EXPECT_EQ(progress::selected_car(g.prefs()), 0);
    EXPECT_TRUE(g.shown_cars().empty());
    EXPECT_EQ(g.t.log->count(LogLevel::kError), 0u);
}

TEST(StoredCarIndex, ACarWithoutAPriceIsNotSold) {
    GarageFixture g({10});
    // Two cars but one price: index 1 is valid for the cars and out of range for the prices. The
    // list is replaced before the first frame, so the browser starts with it.
    g.browser->cars = testing::make_car_templates(g.t.world, 2);
    // More than enough coins, so a short balance can't be why the sale fails.
    g.prefs().set_int(progress::kCoinsKey, 1000);
    g.frames(1);
    g.browser->NextCar();
    // Showing the car may already have logged something about its price; only the warning from
    // SelectCar is compared.
    g.t.log->clear();
    g.browser->SelectCar();
    EXPECT_EQ(progress::coins(g.prefs()), 1000);
    EXPECT_FALSE(progress::is_owned(g.prefs(), 1));
    EXPECT_EQ(g.t.log->texts(LogLevel::kWarning),
              std::vector<std::string>{"CarSelectNew: car 1 has no price (the price list has 1 entries)"});
}

}  // namespace
}  // namespace hw

// The parking-level menus: the locks they show, buying every level at once, and starting a level.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levels/levelsparkingGarage.h"
#include "levels/levelsparkingGaragetow.h"
#include "progress/progress_keys.h"
#include "triggers_course.h"

namespace hw {
namespace {

using testing::TriggerCourse;
using Keys = std::vector<std::pair<std::string, std::string>>;

/// A menu script of type M with every object and button field filled (objects named after the
/// fields, `notmany` and `loading` hidden, every lock shown), and a "park-levels" scene to load.
template <class M>
struct ParkingMenu {
    // The stored keys and the balance are written before the menu exists, so the script finds them
    // on its first read. The build scope lasts to the end of the constructor, so the fields are
    // filled and the two notices hidden while it is open.
    explicit ParkingMenu(const Keys& keys = {}, std::int32_t balance = 0) {
        for (const auto& [key, value] : keys)
            c.prefs().set_string(key, value);
        // A zero balance is left out of the store altogether. Tests that compare the whole store,
        // by size or by content, count on no AllScore entry turning up.
        if (balance != 0) c.prefs().set_int("AllScore", balance);
        c.t.world.set_build_list({"menu", "park-levels"});
        c.t.world.add_code_scene("park-levels", [](World& w) { w.create_object("ParkingLevels"); });
        auto scope = c.build();
        menu = &c.t.world.create_object("Menu").add_script<M>();
        objects = testing::fill_fields(c.t.world, *menu);
        // The count check lets one fixture serve both menu types: a field that the script type
        // does not have is skipped, where at() alone would throw.
        for (const char* hidden : {"notmany", "loading"})
            if (objects.count(hidden)) objects.at(hidden)->set_active(false);
    }
    bool on(const std::string& field) const { return objects.at(field)->active_self(); }
    bool click(const std::string& field) { return objects.at(field)->get_component<Button>()->click(); }
    /// Parking levels whose lock is hidden.
    std::set<int> open_locks() const {
        // Level 1 has no lock, so the search begins at 2. A lock counts as open when its own
        // object is inactive; with levelparking2 and levelparking10 set to On the result is {2,
        // 10}.
        std::set<int> open;
        for (int n = 2; n <= 10; ++n)
            if (!on("lock" + std::to_string(n))) open.insert(n);
        return open;
    }

    TriggerCourse c;
    M* menu = nullptr;
    std::map<std::string, GameObject*> objects;
};

using MainMenu = ParkingMenu<levelsparkingGarage>;
using SecondMenu = ParkingMenu<levelsparkingGaragetow>;

TEST(ParkingMenu, ALockIsHiddenForEachLevelWhoseKeyHoldsOnAndTheAllLockForTheBoughtFlag) {
    struct Case {
        const char* name;
        Keys keys;
        std::set<int> open;
        bool all_lock_shown;
    };
    // A level's key opens its lock only with the exact text On: another case, a trailing space or
    // a 1 leaves the lock shown. The all-lock is the other way round and needs the text 1, and the
    // two kinds of key do not influence each other.
    const Case cases[] = {
        {"fresh installation", {}, {}, true},
        {"one level", {{"levelparking5", "On"}}, {5}, true},
        {"first and last", {{"levelparking2", "On"}, {"levelparking10", "On"}}, {2, 10}, true},
        {"not exactly On",
         {{"levelparking3", "on"}, {"levelparking4", "1"}, {"levelparking6", "On "}},
         {},
         true},
        {"level 1 has no key and no lock", {{"levelparking1", "On"}, {"levelparking11", "On"}}, {}, true},
        {"all bought", {{"lockAll", "1"}}, {}, false},
        {"the bought flag holds On, not 1", {{"lockAll", "On"}}, {}, true},
        {"all bought does not open the single locks",
         {{"lockAll", "1"}, {"levelparking7", "On"}},
         {7},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MainMenu m(k.keys);
        m.c.frames(1);
        EXPECT_EQ(m.open_locks(), k.open);
        EXPECT_EQ(m.on("lockAll"), k.all_lock_shown);
        EXPECT_TRUE(m.on("locknot"));
        EXPECT_FALSE(m.on("notmany"));
        EXPECT_EQ(m.c.stored().size(), k.keys.size()) << "showing the locks writes nothing";
    }
}

TEST(ParkingMenu, BuyingEveryLevelCostsAHundredThousandCoinsEachTimeTheBalanceAllows) {
    struct Click {
        std::int32_t balance;  // after the click
        bool notmany;          // the notice is shown after the click
    };
    struct Case {
        std::int32_t balance;
        std::vector<Click> clicks;
        bool bought;  // "lockAll" holds "1" and the all-lock is hidden
    };
    // 150000 buys once and leaves 50000; the second click is refused, keeps the 50000 and shows
    // the notice, yet `bought` stays true because a refusal does not take back the purchase.
    // Exactly 100000 is enough and leaves 0.
    const Case cases[] = {
        {99999, {{99999, true}}, false},
        {100000, {{0, false}}, true},
        {250000, {{150000, false}}, true},
        {0, {{0, true}}, false},
        {-5, {{-5, true}}, false},
        {200000, {{100000, false}, {0, false}}, true},
        {150000, {{50000, false}, {50000, true}}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("balance " + std::to_string(k.balance));
        MainMenu m({}, k.balance);
        m.c.frames(1);
        for (const Click& click : k.clicks) {
            ASSERT_TRUE(m.click("BbyCoin"));
            EXPECT_EQ(progress::coins(m.c.prefs()), click.balance);
            EXPECT_EQ(m.on("notmany"), click.notmany);
            EXPECT_FALSE(m.on("locknot")) << "hidden by both outcomes";
        }
        // A key that was never written reads as an empty text, which is what a refused purchase
        // has to leave behind.
        EXPECT_EQ(m.c.prefs().get_string("lockAll"), k.bought ? "1" : "");
        EXPECT_EQ(m.on("lockAll"), !k.bought);
        EXPECT_TRUE(m.open_locks().empty()) << "the single locks are not touched";
        for (int n = 2; n <= 10; ++n)
            EXPECT_EQ(m.c.prefs().get_string("levelparking" + std::to_string(n)), "");
        EXPECT_EQ(m.c.t.world.scene_name(), "") << "buying loads no scene";
    }
}

TEST(ParkingMenu, EveryStartButtonStoresItsLevelShowsTheCoverAndLoadsTheParkingScene) {
    struct Case {
        const char* menu;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {"main menu", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"second menu", {2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& k : cases) {
        for (int n : k.buttons) {
            SCOPED_TRACE(std::string(k.menu) + ", level " + std::to_string(n));
            // A generic lambda, because the two menus are different types. A failed ASSERT inside
            // it returns from the lambda alone, so the loop goes on to the next button.
            auto run = [n](auto& m) {
                m.c.frames(1);
                ASSERT_TRUE(m.click("b" + std::to_string(n)));
                EXPECT_EQ(m.c.prefs().get_string("parking"), std::to_string(n)) << "stored as text";
                EXPECT_TRUE(m.on("loading"));
                EXPECT_EQ(m.c.t.world.scene_name(), "") << "the load waits for the next frame";
                m.c.frames(1);
                EXPECT_EQ(m.c.t.world.scene_name(), "park-levels");
                // Comparing the whole store shows that starting a level writes the choice and
                // nothing else.
                EXPECT_EQ(m.c.stored(), (std::vector<PreferenceEntry>{{"parking", std::to_string(n)}}));
            };
            // The length of the button list picks the menu type: ten buttons mean the main menu,
            // another number the second one. A new menu is built for each button, so every run
            // begins with an empty store and no scene loaded.
            if (k.buttons.size() == 10) {
                MainMenu m;  // every lock shown: the buttons test no lock
                run(m);
            } else {
                SecondMenu m;
                run(m);
            }
        }
    }
}

}  // namespace
}  // namespace hw

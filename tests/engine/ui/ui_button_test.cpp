// Button clicks: who may fire, listener order, errors and listener owners.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A menu script that counts the clicks of its button.
class Menu final : public Script {
public:
    void pressed() { ++presses; }
    // Throws without counting, so the error can be told from a normal press.
    void fail() { throw std::runtime_error("no loading cover"); }
    int presses = 0;
};

TEST(UiButton, FiresOnlyWhenActiveInHierarchyAndInteractable) {
    struct Case {
        bool parent_active;
        bool self_active;
        bool interactable;
        bool fires;
    };
    // Each of the first four rows but the first switches off a single condition, so each is shown
    // to be enough to stop the click; the last switches off all three.
    const Case cases[] = {
        {true, true, true, true},   {true, true, false, false},   {true, false, true, false},
        {false, true, true, false}, {false, false, false, false},
    };
    for (const auto& c : cases) {
        TestWorld t;
        GameObject& canvas = t.world.create_object("Canvas");
        GameObject& pause = t.world.create_object("Pause");
        pause.set_parent(&canvas);
        Button& button = pause.add_component<Button>();
        int calls = 0;
        button.add_listener([&] { ++calls; });
        button.set_interactable(c.interactable);
        pause.set_active(c.self_active);
        // An inactive parent makes the button inactive in the hierarchy although its own flag
        // stays true.
        canvas.set_active(c.parent_active);

        EXPECT_EQ(button.click(), c.fires) << c.parent_active << c.self_active << c.interactable;
        // Checked apart from the return value, so that a click reporting one thing and doing
        // another would be caught.
        EXPECT_EQ(calls, c.fires ? 1 : 0);
    }
}

TEST(UiButton, AThrowingListenerIsLoggedAndTheOthersRunInOrder) {
    TestWorld t;
    GameObject& menu_object = t.world.create_object("GameMenu");
    // The registered name, not the C++ class name, is what the error line below shows.
    t.world.scripts().add<Menu>("menugame");
    Menu& menu = menu_object.add_script<Menu>();
    Button& button = t.world.create_object("Restart").add_component<Button>();
    std::vector<int> order;
    button.add_listener([&] { order.push_back(1); });
    button.add_listener([] { throw std::runtime_error("boom"); });
    // This form records the script as the listener's owner, so its error is logged under the
    // script and its object. The lambda above has no owner and its error is logged under the
    // button.
    button.add_listener(menu, &Menu::fail);
    button.add_listener([&] { order.push_back(4); });

    EXPECT_TRUE(button.click());
    // The last listener runs after two failures, so each one is contained separately.
    EXPECT_EQ(order, (std::vector<int>{1, 4}));
    EXPECT_EQ(t.log->texts(LogLevel::kError),
              (std::vector<std::string>{"Button on \"Restart\" in on_click: boom",
                                        "menugame on \"GameMenu\" in on_click: no loading cover"}));
}

TEST(UiButton, ListenersOfARemovedOwnerAreSkipped) {
    TestWorld t;
    GameObject& menu_object = t.world.create_object("GameMenu");
    Menu& menu = menu_object.add_script<Menu>();
    Button& button = t.world.create_object("Resume").add_component<Button>();
    int plain = 0;
    button.add_listener(menu, &Menu::pressed);
    button.add_listener([&] { ++plain; });
    button.click();
    // Checked before the removal, because `menu` can't be read once its object is gone.
    ASSERT_EQ(menu.presses, 1);

    t.world.destroy(menu_object.ref());
    // The removal has taken effect after this frame; the owner must be gone before the second
    // click.
    t.frames(1);
    EXPECT_TRUE(button.click());
    EXPECT_EQ(plain, 2) << "the unowned listener still runs";
    // Counted after the click: of the two listeners only the unowned one is left.
    EXPECT_EQ(button.listener_count(), 1u) << "the dead owner's listener is dropped";
    EXPECT_TRUE(t.log->texts(LogLevel::kError).empty());
}

TEST(UiButton, AListenerMayAddListenersWhileTheClickRuns) {
    TestWorld t;
    Button& button = t.world.create_object("Stop").add_component<Button>();
    int late = 0;
    button.add_listener([&] {
        // Adding this many makes a growing array move its elements several times, so the click
        // must not depend on the listener list staying in place while it runs.
        for (int i = 0; i < 64; ++i)
            button.add_listener([&] { ++late; });
    });
    button.click();
    EXPECT_EQ(late, 0) << "listeners added during a click wait for the next one";
    button.click();
    // The second click runs the 64 added by the first. It also adds another 64, which wait in
    // turn, so the count is not 128.
    EXPECT_EQ(late, 64);
}

TEST(UiButton, ImageIsTheTargetGraphicOrTheImageOnItsObject) {
    TestWorld t;
    GameObject& quality = t.world.create_object("Low");
    Button& button = quality.add_component<Button>();
    // With neither a target graphic nor an image on the object there is nothing to return, so
    // callers must expect null.
    EXPECT_EQ(button.image(), nullptr);
    Image& own = quality.add_component<Image>();
    EXPECT_EQ(button.image(), &own);
    Image& face = t.world.create_object("Face").add_component<Image>();
    button.set_target_graphic(face);
    // A graphic that was set takes precedence over the image on the button's own object.
    EXPECT_EQ(button.image(), &face);
}

TEST(UiButton, ACopyKeepsItsSettingsPointsIntoTheCopyAndHasNoListeners) {
    TestWorld t;
    GameObject& original = t.world.create_object("Button");
    GameObject& face_object = t.world.create_object("Face");
    // Makes the face part of the tree being copied, which decides below whether the reference is
    // redirected.
    face_object.set_parent(&original);
    Image& face = face_object.add_component<Image>();
    Image& outside = t.world.create_object("Outside").add_component<Image>();
    Button& button = original.add_component<Button>();
    button.set_target_graphic(face);
    // Differs from the state a new button has, so finding it in the copy proves that the setting
    // was carried over.
    button.set_interactable(false);
    button.add_listener([] {});
    Button& second = t.world.create_object("Second").add_component<Button>();
    second.set_target_graphic(outside);

    GameObject& copy = t.world.instantiate(original.ref());
    Button* copied = copy.get_component<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->interactable());
    // Listeners are left behind, unlike the bound calls of a button, which a copy keeps.
    EXPECT_EQ(copied->listener_count(), 0u);
    // The copy must point to its own Face; keeping the old reference would make it act on the
    // original's image.
    EXPECT_EQ(copied->target_graphic().get(), copy.find_child("Face")->get_component<Image>());

    GameObject& second_copy = t.world.instantiate(second.game_object().ref());
    EXPECT_EQ(second_copy.get_component<Button>()->target_graphic().get(), &outside)
        << "a graphic outside the copied tree stays the original";
}

}  // namespace
}  // namespace hw

// The interface service: clicks by screen point (topmost wins) and by path or label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/install_ui.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A canvas with buttons whose clicks are recorded by name.
struct Canvas {
    // Must stay the first member: members are initialised in declaration order, and both `ui` and
    // `root` are built from `t.world`.
    TestWorld t;
    UiService& ui = install_ui(t.world);
    GameObject& root = t.world.create_object("Canvas");
    std::vector<std::string> clicks;

    /// A button named `name` under `parent`, its pivot at `at`, `size` pixels, pivot centred.
    Button& add(const std::string& name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        GameObject& object = t.world.create_object(name);
        // Without a parent the button hangs under the canvas root, so it shares one hierarchy with
        // its siblings and its order among them counts.
        object.set_parent(parent ? parent : &root, false);
        auto& rect = object.add_component<RectTransform>();
        rect.set_size(size);
        object.set_position({at.x, at.y, 0.0f});
        Button& button = object.add_component<Button>();
        // `name` is captured by value because the parameter is a reference that may be gone by the
        // time of a click. `this` is captured too, so the Canvas has to stay where it is while its
        // buttons can be clicked.
        button.add_listener([this, name] { clicks.push_back(name); });
        return button;
    }
};

// Stacks four buttons on one centre, (100, 100), so that only their order and state decide who
// gets the click. Panel is parented before Back is added, which puts Front and Disabled below Back
// in drawing order. Popup has no parent and is a later root, so Close lies above the whole canvas.
TEST(UiService, ClickAtPicksTheTopmostActiveInteractableButton) {
    Canvas c;
    GameObject& panel = c.t.world.create_object("Panel");
    panel.set_parent(&c.root, false);
    Button& back = c.add("Back", {100, 100}, {200, 200});
    c.add("Front", {100, 100}, {50, 50}, &panel);
    c.add("Disabled", {100, 100}, {10, 10}, &panel).set_interactable(false);
    GameObject& popup = c.t.world.create_object("Popup");
    c.add("Close", {100, 100}, {20, 20}, &popup);

    struct Case {
        Vector2 point;
        const char* expected;
    };
    // A button covers its centre plus or minus half its size, with the low edges included and the
    // high edges excluded. Close, 20 wide at 100, spans 90 up to but not including 110, so 90 hits
    // it and 110 falls through to Back. Back spans 0 to 200, so 0 hits and 200 misses.
    const Case cases[] = {
        {{100, 100}, "Close"},  // the later root is drawn on top
        {{90, 90}, "Close"},    // bottom-left corner included
        {{110, 100}, "Back"},   // right edge excluded
        {{115, 100}, "Back"},   // Front was made later, but Back comes later in the hierarchy
        {{0, 0}, "Back"},      {{200, 100}, nullptr}, {{-1, -1}, nullptr},
    };
    for (const auto& k : cases) {
        c.clicks.clear();
        Button* hit = c.ui.click_at(k.point);
        if (!k.expected) {
            EXPECT_EQ(hit, nullptr) << k.point.x << "," << k.point.y;
            EXPECT_TRUE(c.clicks.empty());
            continue;
        }
        // A fatal check, because the next line dereferences `hit`.
        ASSERT_NE(hit, nullptr) << k.point.x << "," << k.point.y;
        EXPECT_EQ(hit->game_object().name(), k.expected);
        EXPECT_EQ(c.clicks, (std::vector<std::string>{k.expected}));
    }

    // With Back and Popup hidden, Disabled (95 to 105) is on top at (100, 100) and Front (75 to
    // 125) is below it. The second point, 115, lies outside Disabled and inside Front.
    back.game_object().set_active(false);
    popup.set_active(false);
    c.clicks.clear();
    c.ui.click_at({100, 100});
    c.ui.click_at({115, 100});
    EXPECT_EQ(c.clicks, (std::vector<std::string>{"Front", "Front"}))
        << "inactive buttons take no clicks; the non-interactable one on top lets it through";
}

// The pivot is the point of the rectangle that sits on the object's position. With pivot (1, 0) at
// (100, 50) and size 110 by 43, x runs from 100 - 110 = -10 to 100 and y from 50 to 93. The misses
// probe the excluded right edge, one pixel past the left and one below the bottom.
TEST(UiService, PivotPlacesTheRectangle) {
    Canvas c;
    Button& loader = c.add("Loader", {100, 50}, {110, 43});
    loader.game_object().get_component<RectTransform>()->set_pivot({1, 0});
    EXPECT_EQ(c.ui.click_at({-5, 60}), &loader)
        << "bottom-right pivot: the rectangle lies left of and above it";
    EXPECT_EQ(c.ui.click_at({100, 60}), nullptr);
    EXPECT_EQ(c.ui.click_at({-11, 60}), nullptr);
    EXPECT_EQ(c.ui.click_at({50, 49}), nullptr);
}

TEST(UiService, ClickFindsButtonsByPathNameOrLabel) {
    Canvas c;
    Button& pause = c.add("Pause", {0, 0}, {10, 10});
    Button& exit = c.add("ExitButton", {50, 50}, {10, 10});
    GameObject& label = c.t.world.create_object("Label");
    // The word "Exit" appears only as text on this child, so a click on it has to go from the
    // label to the button above.
    label.set_parent(&exit.game_object(), false);
    label.add_component<Text>("Exit");

    EXPECT_TRUE(c.ui.click("Canvas/Pause"));
    EXPECT_TRUE(c.ui.click("Pause"));
    EXPECT_TRUE(c.ui.click("Exit"));
    EXPECT_EQ(c.clicks, (std::vector<std::string>{"Pause", "Pause", "ExitButton"}));
    EXPECT_TRUE(c.t.log->texts(LogLevel::kWarning).empty());

    // An unusable button and an unknown name both return false, but with different warnings: the
    // first gives the full path of the button it found, the second repeats the name asked for.
    pause.set_interactable(false);
    EXPECT_FALSE(c.ui.click("Pause"));
    EXPECT_FALSE(c.ui.click("Resume"));
    EXPECT_EQ(c.t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{"click: button \"Canvas/Pause\" is not interactable",
                                        "click: no active button \"Resume\""}));
}

TEST(UiService, InstallingTwiceKeepsOneService) {
    TestWorld t;
    UiService& first = install_ui(t.world);
    EXPECT_EQ(&install_ui(t.world), &first);
}

}  // namespace
}  // namespace hw

// Labels, images and rectangles: refused settings change nothing; copies keep the settings.

#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Sets properties on rectangles, labels and images and reads them back, directly or from an
// instantiated copy. Values with no sensible nearest limit, such as NaN or a negative size, are
// refused with a warning and the old setting stays, while a fill amount or pivot beyond its range
// is clamped. Each test has its own TestWorld, so the warnings it counts come from its own writes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(UiWidgets, RectangleSizeAndPivotRefuseWhatCannotBeDrawn) {
    TestWorld t;
    auto& rect = t.world.create_object("textObj").add_component<RectTransform>();
    rect.set_size({110, 43});
    rect.set_pivot({1, 0});
    // Each entry has one bad component and one good one, so a half-applied size would show up in
    // the check below.
    const Vector2 bad_sizes[] = {{-1, 43}, {110, -0.5f}, {kNaN, 43}, {110, kInf}};
    for (Vector2 size : bad_sizes)
        rect.set_size(size);
    rect.set_pivot({kNaN, 0.5f});
    EXPECT_EQ(rect.size(), (Vector2{110, 43}));
    EXPECT_EQ(rect.pivot(), (Vector2{1, 0}));
    // Four refused sizes plus one refused pivot; a NaN in one component refuses the whole pivot.
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 5u);

    // Zero is a legal size, unlike a negative one, but it leaves no area, so not even the
    // rectangle's own pivot point counts as inside.
    rect.set_size({0, 43});
    EXPECT_EQ(rect.size(), (Vector2{0, 43})) << "an empty header gives a zero width";
    EXPECT_FALSE(rect.contains(rect.screen_position())) << "an empty rectangle contains nothing";
    rect.set_pivot({1.5f, -2});
    EXPECT_EQ(rect.pivot(), (Vector2{1, 0})) << "pivots are clamped to 0..1";
}

// Anchored position is relative to the parent, screen position is absolute, and both are views of
// one placement. Under a canvas at (400, 300), an anchored (-50, 20) shows at (350, 320). Moving
// the object to (10, 20) in world space reads back as 10 - 400 = -390 and 20 - 300 = -280.
TEST(UiWidgets, RectanglePositionIsTheObjectsPlacement) {
    TestWorld t;
    GameObject& canvas = t.world.create_object("Canvas");
    canvas.set_position({400, 300, 0});
    GameObject& loader = t.world.create_object("Loader");
    loader.set_parent(&canvas, false);
    auto& rect = loader.add_component<RectTransform>();
    rect.set_anchored_position({-50, 20});
    EXPECT_EQ(rect.screen_position(), (Vector2{350, 320}));
    loader.set_position({10, 20, 0});
    EXPECT_EQ(rect.anchored_position(), (Vector2{-390, -280}));
}

TEST(UiWidgets, ImageFillAmountStaysWithinZeroAndOne) {
    struct Case {
        float set;
        float expected;
    };
    // The rows run in order on one image: the NaN row expects 0.25 because that is what the row
    // before it left behind.
    const Case cases[] = {{0.25f, 0.25f}, {kNaN, 0.25f}, {-1, 0}, {2, 1}, {kInf, 1}};
    TestWorld t;
    auto& image = t.world.create_object("image1").add_component<Image>();
    for (const auto& c : cases) {
        image.set_fill_amount(c.set);
        EXPECT_FLOAT_EQ(image.fill_amount(), c.expected) << c.set;
    }
    // Only the NaN warns; -1, 2 and infinity are clamped without a message.
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u);
}

TEST(UiWidgets, ACopyKeepsEveryWidgetSetting) {
    TestWorld t;
    GameObject& original = t.world.create_object("Banner");
    auto& text = original.add_component<Text>("AllScore");
    text.set_font_size(30);
    text.set_color(Color::kYellow);
    auto& image = original.add_component<Image>("heart");
    image.set_fill_amount(0.5f);
    auto& picture = original.add_component<RawImage>();
    picture.set_texture("landscape.png");
    auto& rect = original.add_component<RectTransform>();
    rect.set_size({320, 50});
    rect.set_pivot({0, 1});
    // A font size of zero is refused. The original is checked here so that a wrong size in the
    // copy can only come from the copying.
    text.set_font_size(0);
    ASSERT_EQ(text.font_size(), 30);

    GameObject& copy = t.world.instantiate(original.ref());
    const Text* copied_text = copy.get_component<Text>();
    ASSERT_NE(copied_text, nullptr);
    EXPECT_EQ(copied_text->text(), "AllScore");
    EXPECT_EQ(copied_text->font_size(), 30);
    EXPECT_EQ(copied_text->color(), Color::kYellow);
    EXPECT_EQ(copy.get_component<Image>()->sprite(), "heart");
    EXPECT_FLOAT_EQ(copy.get_component<Image>()->fill_amount(), 0.5f);
    EXPECT_EQ(copy.get_component<RawImage>()->texture(), "landscape.png");
    EXPECT_EQ(copy.get_component<RectTransform>()->size(), (Vector2{320, 50}));
    EXPECT_EQ(copy.get_component<RectTransform>()->pivot(), (Vector2{0, 1}));
}

}  // namespace
}  // namespace hw

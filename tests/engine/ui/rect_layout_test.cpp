// Anchors, pivots, the canvas scaler and the safe area: where interface rectangles land on screens
// of any shape, and what a shown full-screen panel does to the clicks beneath it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/install_ui.h"
#include "engine/ui/rect_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A screen canvas root (1280 x 720 reference) on a screen of a given size.
struct Screen {
    // Members are initialised in the order declared, so the world must stay first: the two
    // references below are made from it.
    TestWorld t;
    UiService& ui = install_ui(t.world);
    GameObject& root = t.world.create_object("Canvas");

    // With `scaled` false the root has no CanvasScaler, and the reference screen is fitted into
    // the real one as a whole.
    explicit Screen(Vector2 pixels, bool scaled = true) {
        auto& rect = root.add_component<RectTransform>();
        rect.set_size({1280.0f, 720.0f});
        // A pivot in the lower left corner makes child positions count from there, with y growing
        // upwards.
        rect.set_pivot({0.0f, 0.0f});
        if (scaled) root.add_component<CanvasScaler>();
        ui.set_screen_size(pixels);
    }
    /// An object under `parent` (the root by default).
    RectTransform& add(const std::string& name, Vector2 size, Vector2 pivot, Vector2 at,
                       GameObject* parent = nullptr) {
        GameObject& object = t.world.create_object(name);
        object.set_parent(parent ? parent : &root, false);
        auto& rect = object.add_component<RectTransform>();
        rect.set_size(size);
        rect.set_pivot(pivot);
        // The position is local to the parent. When a test sets anchors afterwards, the same
        // numbers are read as the distance from the anchor: (-16, -16) with anchors at (1, 1) lies
        // inside the upper right corner.
        object.set_local_position({at.x, at.y, 0.0f});
        return rect;
    }
};

// Compares within a hundredth of a pixel, since the scales are rounded square roots.
void expect_rect(const ScreenRect& r, float x, float y, float w, float h, const std::string& label) {
    EXPECT_NEAR(r.x, x, 0.01f) << label;
    EXPECT_NEAR(r.y, y, 0.01f) << label;
    EXPECT_NEAR(r.width, w, 0.01f) << label;
    EXPECT_NEAR(r.height, h, 0.01f) << label;
}

TEST(RectLayout, WithoutAnchorsOrScalerAnObjectLiesWhereItAlwaysDid) {
    Screen s({1280.0f, 720.0f}, false);
    RectTransform& panel = s.add("Panel", {400, 200}, {0.5f, 0.5f}, {640, 360});
    RectTransform& label = s.add("Label", {100, 40}, {0.0f, 0.0f}, {-50, 30}, &panel.game_object());
    // The centre pivot puts the left edge at 640 - 200 = 440 and the lower edge at 360 - 100 =
    // 260. The label starts from the panel's pivot, not its corner: 640 - 50 = 590 and 360 + 30 =
    // 390.
    expect_rect(panel.screen_rect(), 440, 260, 400, 200, "panel at its position");
    expect_rect(label.screen_rect(), 590, 390, 100, 40, "a child by its parent's pivot");
    s.ui.set_screen_size({640.0f, 720.0f});
    // The smaller ratio, 640 / 1280 = 0.5, scales both axes. The picture is then 360 high, leaving
    // 180 above and below, so x is 440 * 0.5 = 220 and y is 180 + 260 * 0.5 = 310.
    expect_rect(panel.screen_rect(), 220, 310, 200, 100, "the reference screen fitted and centred");
}

TEST(RectLayout, ACornerAnchoredObjectKeepsItsCornerAtEveryShape) {
    struct Case {
        Vector2 screen;
        float scale;  // pixels per canvas unit with match 0.5
    };
    // With match 0.5 the scale is the geometric mean of the width and height ratios. For 720 x
    // 1280 these are 0.5625 and about 1.778, whose product is 1, so the upright screen has the
    // same scale as the reference.
    const Case cases[] = {{{1280, 720}, 1.0f},
                          {{2400, 1080}, std::sqrt(2400.0f / 1280.0f * 1080.0f / 720.0f)},
                          {{1024, 768}, std::sqrt(1024.0f / 1280.0f * 768.0f / 720.0f)},
                          {{720, 1280}, std::sqrt(720.0f / 1280.0f * 1280.0f / 720.0f)}};
    for (const Case& c : cases) {
        Screen s(c.screen);
        RectTransform& pause = s.add("Pause", {120, 72}, {1, 1}, {-16, -16});
        pause.set_anchors({1, 1}, {1, 1});
        RectTransform& steer = s.add("Steer", {300, 140}, {0, 0}, {30, 110});
        steer.set_anchors({0, 0}, {0, 0});
        const std::string label =
            std::to_string(static_cast<int>(c.screen.x)) + "x" + std::to_string(static_cast<int>(c.screen.y));
        EXPECT_NEAR(pause.canvas_scale(), c.scale, 1e-4f) << label;
        // The upper right pivot sits 16 units inside the corner, so the left edge is 16 + 120 =
        // 136 units from the right and the lower edge 16 + 72 = 88 units from the top.
        expect_rect(pause.screen_rect(), c.screen.x - 136 * c.scale, c.screen.y - 88 * c.scale, 120 * c.scale,
                    72 * c.scale, label + " pause");
        expect_rect(steer.screen_rect(), 30 * c.scale, 110 * c.scale, 300 * c.scale, 140 * c.scale,
                    label + " steer");
    }
}

TEST(RectLayout, StretchedObjectsFillTheirParentLessWhatTheirSizeTakesAway) {
    Screen s({2400.0f, 1080.0f});
    const float k = s.root.get_component<CanvasScaler>()->scale_for({2400, 1080});
    // On a stretched axis the size is added to the span between the anchors, so size 0 means
    // exactly as large as the parent.
    RectTransform& dim = s.add("Dim", {0, 0}, {0.5f, 0.5f}, {0, 0});
    dim.set_anchors({0, 0}, {1, 1});
    expect_rect(dim.screen_rect(), 0, 0, 2400, 1080, "fills the screen");
    RectTransform& strip = s.add("Strip", {0, 80}, {0.5f, 1}, {0, 0});
    strip.set_anchors({0, 1}, {1, 1});
    // This must come after the anchors, because a negative width is refused on an axis that isn't
    // stretched. It takes 40 units off the width, 20 on each side because of the centre pivot; the
    // height stays a plain 80, as both y anchors are 1.
    strip.set_size({-40, 80});
    expect_rect(strip.screen_rect(), 20 * k, 1080 - 80 * k, 2400 - 40 * k, 80 * k, "a strip across the top");
    // The label's parent is the strip, so it must take over the strip's already narrowed
    // rectangle, not the screen's.
    RectTransform& label = s.add("Label", {0, 0}, {0.5f, 0.5f}, {0, 0}, &strip.game_object());
    label.set_anchors({0, 0}, {1, 1});
    expect_rect(label.screen_rect(), 20 * k, 1080 - 80 * k, 2400 - 40 * k, 80 * k,
                "a label filling the strip");
}

TEST(RectLayout, ChildrenOfAScaledCanvasStayInsideTheSafeAreaUnlessTheyReachTheEdges) {
    Screen s({2400.0f, 1080.0f});
    // The insets are in screen pixels and are not scaled: below, 90 is added at the left and 60
    // taken off at the right as they are, while the objects' own margins are multiplied by k.
    s.ui.set_safe_area({90.0f, 60.0f, 0.0f, 0.0f});
    const float k = s.root.get_component<CanvasScaler>()->scale_for({2400, 1080});
    RectTransform& pause = s.add("Pause", {120, 72}, {1, 1}, {-16, -16});
    pause.set_anchors({1, 1}, {1, 1});
    RectTransform& steer = s.add("Steer", {300, 140}, {0, 0}, {30, 110});
    steer.set_anchors({0, 0}, {0, 0});
    RectTransform& dim = s.add("Dim", {0, 0}, {0.5f, 0.5f}, {0, 0});
    dim.set_anchors({0, 0}, {1, 1});
    // Leaves this one object out of the safe area, so its anchors refer to the whole screen again.
    dim.set_safe_area(false);
    EXPECT_NEAR(pause.screen_rect().x + pause.screen_rect().width, 2400 - 60 - 16 * k, 0.01f);
    EXPECT_NEAR(steer.screen_rect().x, 90 + 30 * k, 0.01f);
    expect_rect(dim.screen_rect(), 0, 0, 2400, 1080, "the dimming reaches past the notch");
}

TEST(RectLayout, MovingAnAnchoredObjectMovesItFromItsAnchor) {
    Screen s({1600.0f, 720.0f});
    RectTransform& box = s.add("Box", {200, 100}, {0.5f, 0.5f}, {0, 0});
    box.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    const float k = box.canvas_scale();
    const ScreenRect before = box.screen_rect();
    // Positions are in canvas units, so the shift in pixels is multiplied by k, here the root of
    // 1600 / 1280, about 1.118. A negative y moves the box down.
    box.set_anchored_position({40, -20});
    EXPECT_NEAR(box.screen_rect().x - before.x, 40 * k, 0.01f);
    EXPECT_NEAR(box.screen_rect().y - before.y, -20 * k, 0.01f);
    // The screen position is that of the pivot, which for this box is its centre: half of 1600
    // plus the shift.
    EXPECT_NEAR(box.screen_position().x, 800 + 40 * k, 0.01f);
}

TEST(RectLayout, BadAnchorsAndScalerSettingsAreRefusedAndChangeNothing) {
    Screen s({1280.0f, 720.0f});
    RectTransform& rect = s.add("Box", {200, 100}, {0.5f, 0.5f}, {10, 10});
    // In order: a value below 0, one above 1, a minimum beyond its maximum on x, and two that are
    // not finite.
    const std::pair<Vector2, Vector2> bad[] = {{{-0.1f, 0}, {0, 0}},
                                               {{0, 0}, {1.5f, 1}},
                                               {{0.6f, 0}, {0.4f, 1}},
                                               {{NAN, 0}, {1, 1}},
                                               {{0, 0}, {1, INFINITY}}};
    for (const auto& [min, max] : bad) {
        rect.set_anchors(min, max);
        // The box starts without anchors, so having none after each attempt shows that nothing of
        // a refused pair was kept.
        EXPECT_FALSE(rect.has_anchors());
    }
    rect.set_size({-10, 10});
    EXPECT_EQ(rect.size(), (Vector2{200, 100})) << "a negative width only on a stretched axis";
    // Stretches x alone, which is what makes the negative width acceptable in the next call.
    rect.set_anchors({0, 0}, {1, 0});
    rect.set_size({-10, 10});
    EXPECT_EQ(rect.size(), (Vector2{-10, 10}));
    CanvasScaler& scaler = *s.root.get_component<CanvasScaler>();
    scaler.set_reference_resolution({0, 720});
    // NaN compares false with everything, so a range check alone need not catch it. It is refused
    // and the old 0.5 stays, whereas the finite 3 below is clamped to 1.
    scaler.set_match(NAN);
    EXPECT_EQ(scaler.reference_resolution(), (Vector2{1280, 720}));
    EXPECT_EQ(scaler.match(), 0.5f);
    scaler.set_match(3.0f);
    EXPECT_EQ(scaler.match(), 1.0f);
    // Five anchor pairs, one size, one reference resolution and the NaN match make eight refusals,
    // each with a warning. The check allows more.
    EXPECT_GE(s.t.log->count(LogLevel::kWarning), 8u);
}

TEST(RectLayout, AShownFullScreenPanelTakesTheClicksOfWhatLiesBeneath) {
    Screen s({1280.0f, 720.0f});
    std::vector<std::string> clicks;
    RectTransform& pause = s.add("Pause", {120, 72}, {1, 1}, {-16, -16});
    pause.set_anchors({1, 1}, {1, 1});
    pause.game_object().add_component<Button>().add_listener([&] { clicks.push_back("Pause"); });
    // Menu joins the root after Pause and is expected to lie above it, covering the whole screen.
    RectTransform& panel = s.add("Menu", {0, 0}, {0.5f, 0.5f}, {0, 0});
    panel.set_anchors({0, 0}, {1, 1});
    panel.game_object().add_component<Image>().set_color(Color{0, 0, 0, 0.75f});
    RectTransform& resume = s.add("Resume", {260, 72}, {0.5f, 0.5f}, {0, 0}, &panel.game_object());
    resume.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    resume.game_object().add_component<Button>().add_listener([&] { clicks.push_back("Resume"); });
    // At scale 1 Pause spans x 1144 to 1264 and y 632 to 704, so this point is well inside it.
    const Vector2 on_pause{1200, 680};
    // The panel has an image but no button: it stops the click without anything being clicked,
    // hence the null result.
    EXPECT_EQ(s.ui.click_at(on_pause), nullptr) << "the pause menu covers the HUD";
    EXPECT_NE(s.ui.click_at({640, 360}), nullptr);
    panel.game_object().set_active(false);
    EXPECT_NE(s.ui.click_at(on_pause), nullptr);
    // Two entries for three clicks: the covered one left no trace.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Resume", "Pause"}));
}

}  // namespace
}  // namespace hw

// The interface's pointer state: hover, press, click on release over the same button, slider drags.

#include <gtest/gtest.h>

#include "engine/ui/install_ui.h"
#include "engine/ui/ui_service.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "support/test_world.h"

namespace hw {
namespace {

/// Two buttons, "Back" (100x100 at 200,200) and "Cover" drawn over its right half, and a slider
/// 400 wide from x = 600 to 1000 at height 500.
struct Pointer : ::testing::Test {
    Pointer() {
        ui = &install_ui(t.world);
        // Buttons are centred on their position, so Back spans x 150 to 250 and Cover 210 to 310.
        // The tests pick their points from this: x = 170 hits Back alone, 240 hits both, 300 hits
        // Cover alone.
        back = &make_button("Back", {200.0f, 200.0f});
        cover = &make_button("Cover", {260.0f, 200.0f});
        GameObject& bar = t.world.create_object("Volume");
        auto& rect = bar.add_component<RectTransform>();
        rect.set_size({400.0f, 40.0f});
        bar.set_position({800.0f, 500.0f, 0.0f});
        slider = &bar.add_component<Slider>();
        // Ten units of value over 400 units of width: every 40 along x is worth 1, counted from
        // the left end at x = 600.
        slider->set_max_value(10.0f);
    }
    // Gives the rectangle no size, so the button keeps the RectTransform's default one.
    Button& make_button(const char* name, Vector2 at) {
        GameObject& object = t.world.create_object(name);
        object.add_component<RectTransform>();
        object.set_position({at.x, at.y, 0.0f});
        return object.add_component<Button>();
    }

    testing::TestWorld t;
    UiService* ui = nullptr;
    Button* back = nullptr;
    Button* cover = nullptr;
    Slider* slider = nullptr;
};

TEST_F(Pointer, PressAndReleaseOnOneButtonClicksTheTopmostOnly) {
    const Vector2 on_back_only{170.0f, 200.0f}, on_both{240.0f, 200.0f};
    ui->pointer_moved(on_both);
    EXPECT_EQ(ui->hovered_button(), cover);
    ui->pointer_down(on_both);
    EXPECT_EQ(ui->pressed_button(), cover);
    EXPECT_EQ(cover->click_count(), 0u) << "a press alone does not click";
    EXPECT_EQ(ui->pointer_up(on_both), cover);
    EXPECT_EQ(cover->click_count(), 1u);
    EXPECT_EQ(back->click_count(), 0u);
    EXPECT_EQ(ui->pressed_button(), nullptr);

    // No move comes first: the last position given was over Cover, so the press has to find its
    // button from its own position.
    ui->pointer_down(on_back_only);
    ui->pointer_up(on_back_only);
    EXPECT_EQ(back->click_count(), 1u);
}

TEST_F(Pointer, ReleaseAwayFromThePressedButtonClicksNothing) {
    struct Case {
        const char* what;
        Vector2 down, up;
    };
    const Case cases[] = {
        {"released on another button", {170.0f, 200.0f}, {300.0f, 200.0f}},
        {"released on nothing", {170.0f, 200.0f}, {50.0f, 50.0f}},
        {"pressed on nothing, released on a button", {50.0f, 50.0f}, {170.0f, 200.0f}},
    };
    // Each case ends its press with pointer_up, so none carries over into the next. The counts can
    // wait until after the loop, since a stray click in any case would leave one above zero.
    for (const Case& c : cases) {
        ui->pointer_down(c.down);
        ui->pointer_moved(c.up);
        EXPECT_EQ(ui->pointer_up(c.up), nullptr) << c.what;
    }
    EXPECT_EQ(back->click_count(), 0u);
    EXPECT_EQ(cover->click_count(), 0u);
}

TEST_F(Pointer, PressedButtonShowsOnlyWhileThePointerIsOverIt) {
    ui->pointer_down({170.0f, 200.0f});
    ui->pointer_moved({50.0f, 50.0f});
    EXPECT_EQ(ui->pressed_button(), nullptr);
    EXPECT_EQ(ui->hovered_button(), nullptr);
    // Leaving the button hid the press without dropping it. This point differs from the pressed
    // one but is still inside Back, so it is the button that has to match, not the point.
    ui->pointer_moved({160.0f, 210.0f});
    EXPECT_EQ(ui->pressed_button(), back) << "back over it, the press shows again";
    EXPECT_EQ(ui->pointer_up({160.0f, 210.0f}), back);
}

TEST_F(Pointer, RemovedOrSwitchedOffButtonsAreNeitherHoveredNorClicked) {
    ui->pointer_down({170.0f, 200.0f});
    // No frame runs between switching the button off and the release, so pointer_up itself has to
    // notice that the pressed button is no longer active.
    back->game_object().set_active(false);
    EXPECT_EQ(ui->pointer_up({170.0f, 200.0f}), nullptr);
    EXPECT_EQ(back->click_count(), 0u);

    ui->pointer_down({300.0f, 200.0f});
    t.world.destroy(cover->game_object());
    // The pointer stays where it pressed, so hover and press must clear because the button is
    // gone, not because of new input. The cover pointer is not used after this.
    t.frames(1);
    EXPECT_EQ(ui->hovered_button(), nullptr);
    EXPECT_EQ(ui->pressed_button(), nullptr);
    EXPECT_EQ(ui->pointer_up({300.0f, 200.0f}), nullptr);
}

TEST_F(Pointer, NotInteractableButtonLetsThePressThroughToTheOneBelow) {
    cover->set_interactable(false);
    ui->pointer_down({240.0f, 200.0f});
    EXPECT_EQ(ui->pointer_up({240.0f, 200.0f}), back);
    EXPECT_EQ(cover->click_count(), 0u);
}

TEST_F(Pointer, DraggingASliderSetsItsValueAlongItsRectangle) {
    ui->pointer_down({700.0f, 500.0f});
    EXPECT_EQ(ui->dragged_slider(), slider);
    // (700 - 600) / 400 * 10 = 2.5.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f) << "the press sets the value under it";
    ui->pointer_moved({900.0f, 300.0f});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f) << "height does not matter once dragging";
    ui->pointer_moved({1400.0f, 500.0f});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "past the end stays at the end";
    // The release sets the value once more before the drag ends: x = 100 lies left of the bar, so
    // it is held to the low end, 0.
    ui->pointer_up({100.0f, 500.0f});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(ui->dragged_slider(), nullptr);
    // Were the drag still on, x = 800 would set 5.
    ui->pointer_moved({800.0f, 500.0f});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "moving without a press drags nothing";
}

TEST_F(Pointer, ButtonDrawnOverASliderTakesThePress) {
    GameObject& knob = t.world.create_object("Knob");
    knob.add_component<RectTransform>().set_size({40.0f, 40.0f});
    knob.set_position({800.0f, 500.0f, 0.0f});
    Button& knob_button = knob.add_component<Button>();
    // The knob covers x 780 to 820 of the bar. A press that also reached the slider would set it
    // to 5, so a value of 0 shows that the button kept it.
    ui->pointer_down({800.0f, 500.0f});
    EXPECT_EQ(ui->dragged_slider(), nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(ui->pointer_up({800.0f, 500.0f}), &knob_button);
}

}  // namespace
}  // namespace hw

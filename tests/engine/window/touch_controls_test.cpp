// A phone's fingers on the game: a tap lands on the button drawn under it at every screen shape,
// the on-screen pedals and steering hold the car's axes, and the state the page's test reads.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "engine/vehicle/vehicle_controller.h"
#include "harness/play_state.h"
#include "platform/game_object.h"
#include "platform/physics/all.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "window_fixture.h"

namespace hw {
namespace {

using testing::TestWorld;
using testing::WindowTest;

/// A 320 x 90 button centred on screen point (640, 220), as the title screen's Start.
Button& start_button(World& world) {
    // With its centre at (640, 220) the button covers x from 480 to 800 and y from 175 to 265,
    // counted up from the bottom of the 1280 x 720 screen. The tests below work from these edges.
    GameObject& object = world.create_object("Start");
    object.add_component<RectTransform>().set_size({320.0f, 90.0f});
    object.set_position({640.0f, 220.0f, 0.0f});
    return object.add_component<Button>();
}

// SDL gives fingers as fractions of the window; the interface is the 1280 x 720 screen fitted
// into the window and centred. The points are worked out by hand for each window: where the
// Start button's centre is drawn, in window points from the top-left.
TEST(TouchTap, LandsOnTheButtonDrawnUnderTheFingerAtEveryScreenShape) {
    struct Case {
        const char* device;
        Vector2 window;
        Vector2 centre;  ///< where the button's centre is drawn
        Vector2 beside;  ///< a point just off the button (in the margin or next to it)
    };
    // On 844 x 390 the scale is the smaller of 844/1280 and 390/720, 0.5417, so the centre is at
    // 390 - 220 * 0.5417 = 270.83 from the top. In portrait the scale is 390/1280 = 0.3047, the
    // picture is 219.4 high with a margin of 312.3 above it, and the centre is at 312.3 + 500 *
    // 0.3047 = 464.66.
    const Case cases[] = {
        {"16:9 desktop", {1280, 720}, {640, 500}, {640 + 165, 500}},
        {"phone, landscape (CSS pixels)", {844, 390}, {422, 270.83f}, {30, 270.83f}},
        {"phone, landscape (device pixels)", {2532, 1170}, {1266, 812.5f}, {1266, 812.5f + 80}},
        {"phone, portrait", {390, 844}, {195, 464.66f}, {195, 200}},
        {"tablet 4:3", {1024, 768}, {512, 496}, {512 + 135, 496}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Each case gets its own world, so the click count starts at 0 and the expected 1 holds
        // for every shape.
        TestWorld t;
        install_services(t.world, Settings{});
        auto* input = t.world.service<InputService>();
        ASSERT_NE(input, nullptr);
        Button& button = start_button(t.world);
        window::EventMapper mapper(*input, t.world.service<UiService>(), {});
        // Fingers arrive as fractions, so the mapper needs the window's size to turn them into
        // points before it can find the button.
        mapper.set_window_size(c.window);
        // Both events have the same finger id and place, which makes them one tap. Dividing by the
        // window's size gives the fractions SDL would report.
        const auto tap = [&](Vector2 at, SDL_FingerID id) {
            mapper.handle(WindowTest::finger(SDL_FINGERDOWN, id, at.x / c.window.x, at.y / c.window.y));
            mapper.handle(WindowTest::finger(SDL_FINGERUP, id, at.x / c.window.x, at.y / c.window.y));
        };
        tap(c.centre, 3);
        EXPECT_EQ(button.click_count(), 1u) << "a tap on the button's centre";
        tap(c.beside, 4);
        // The count stays at 1 from the tap before, so this shows that the second tap added
        // nothing.
        EXPECT_EQ(button.click_count(), 1u) << "a tap beside the button";
    }
}

/// The game in a touch window with a player car in its scene, so the driving controls show.
struct DrivePadTest : WindowTest {
    window::ViewConfig view_config() override {
        window::ViewConfig config = WindowTest::view_config();
        config.touch = true;
        return config;
    }
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the code below would go on with a window that may not exist.
        if (HasFatalFailure()) return;
        GameObject& car = t.world.create_object("Car");
        car.set_tag("Player");
        car.add_component<Rigidbody>();
        car.add_component<BoxCollider>();
        car.add_script<VehicleController>();
        // The scene is announced only after the car is complete, because that is when the window
        // decides whether the scene gets driving controls. The frame after it puts them on screen.
        view->scene_loaded();
        frame();
    }
    /// The window fraction of the centre of the control `name` (the window is a quarter of the
    /// screen, y flipped).
    static Vector2 centre_of(const std::string& name) {
        // The layout is in points of the 1280 x 720 screen with y going up, while fingers count
        // down from the top. A control at (1110, 90), 140 wide and high, would have its centre at
        // 1180/1280 = 0.922 and 1 - 160/720 = 0.778.
        for (const auto& zone : window::TouchDrivePad::layout())
            if (zone.name == name)
                return {(zone.rect.x + zone.rect.width / 2) / 1280.0f,
                        1.0f - (zone.rect.y + zone.rect.height / 2) / 720.0f};
        // This marks the test as failed but does not stop it, so a position still has to be
        // returned.
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // The event is only queued, so the axes change with the next frame() and not with this call.
    void finger(Uint32 type, SDL_FingerID id, const std::string& control) {
        const Vector2 at = centre_of(control);
        push(WindowTest::finger(type, id, at.x, at.y));
    }
    float vertical() const { return input->get_axis_raw("Vertical"); }
    float horizontal() const { return input->get_axis_raw("Horizontal"); }
};

TEST_F(DrivePadTest, FingersOnThePedalsAndSteeringHoldTheCarsAxes) {
    EXPECT_TRUE(t.log->contains("touch controls: the car's pedals and steering on the screen"));
    ASSERT_EQ(view->events().hold_zones().size(), 4u);

    finger(SDL_FINGERDOWN, 1, "Accelerate");
    frame();
    EXPECT_EQ(vertical(), 1.0f);
    EXPECT_EQ(input->touch_count(), 0) << "a finger on a control is not a touch of the game";

    finger(SDL_FINGERDOWN, 2, "Left");
    frame();
    EXPECT_EQ(vertical(), 1.0f);
    EXPECT_EQ(horizontal(), -1.0f) << "two fingers, two controls";

    // The same finger moves without being lifted. Left has to be let go as Right is taken, or the
    // two would cancel out to 0.
    finger(SDL_FINGERMOTION, 2, "Right");
    frame();
    EXPECT_EQ(horizontal(), 1.0f) << "sliding from one control onto the next";

    finger(SDL_FINGERMOTION, 1, "Brake");
    frame();
    EXPECT_EQ(vertical(), -1.0f);

    // The middle of the window lies on no control. The finger is still tracked as the controls'
    // own until it is lifted, so it does not turn into a touch of the game halfway through.
    push(WindowTest::finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(vertical(), 0.0f) << "slid off every control: nothing held";
    EXPECT_EQ(input->touch_count(), 0) << "and it stays the controls' finger";

    finger(SDL_FINGERUP, 2, "Right");
    push(WindowTest::finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(horizontal(), 0.0f);
    // Both fingers were lifted, one on a control and one away from them all, and neither may stay
    // on record.
    EXPECT_EQ(view->events().control_fingers(), 0u);
}

TEST_F(DrivePadTest, OpposedFingersCancelAndAPauseLetsGo) {
    finger(SDL_FINGERDOWN, 1, "Left");
    finger(SDL_FINGERDOWN, 2, "Right");
    finger(SDL_FINGERDOWN, 3, "Accelerate");
    frame();
    EXPECT_EQ(horizontal(), 0.0f) << "left and right together steer straight";
    EXPECT_EQ(vertical(), 1.0f);

    // A time scale of 0 is the pause. No finger is lifted in the meantime, so it is the hidden
    // controls that must let go of the axes.
    t.world.set_time_scale(0.0f);
    frame();
    frame();
    EXPECT_TRUE(view->events().hold_zones().empty()) << "hidden while the game stands still";
    EXPECT_EQ(vertical(), 0.0f) << "a paused game lets go of the pedal under the finger";
    EXPECT_EQ(t.world.find("Touch drive"), nullptr) << "the controls are switched off";

    // No new finger event is sent after the pause, since a resting finger gives none. The pedal
    // can only be held again if the finger's place was remembered while the controls were hidden.
    t.world.set_time_scale(1.0f);
    frame();
    frame();
    EXPECT_EQ(vertical(), 1.0f) << "the finger still resting on the pedal holds it again";
}

TEST_F(DrivePadTest, ControlsHideWithoutAPlayerCarAndTapsElsewhereStillPlay) {
    Button& button = start_button(t.world);
    finger(SDL_FINGERDOWN, 4, "Accelerate");
    // This is the centre of the Start button: 640/1280 across, and 220 of 720 up from the bottom,
    // turned over to count from the top.
    push(WindowTest::finger(SDL_FINGERDOWN, 5, 0.5f, 1.0f - 220.0f / 720.0f));
    push(WindowTest::finger(SDL_FINGERUP, 5, 0.5f, 1.0f - 220.0f / 720.0f));
    frame();
    EXPECT_EQ(button.click_count(), 1u) << "a tap beside the controls, the pedal held, reaches the interface";
    EXPECT_EQ(vertical(), 1.0f);
    finger(SDL_FINGERUP, 4, "Accelerate");

    // Switching the car off is enough to hide the controls. The same spot then belongs to the game
    // again, so the finger counts as a touch and the axis stays at 0.
    t.world.find("Car")->set_active(false);
    frame();
    frame();
    EXPECT_TRUE(view->events().hold_zones().empty());
    finger(SDL_FINGERDOWN, 6, "Accelerate");
    frame();
    EXPECT_EQ(vertical(), 0.0f);
    EXPECT_EQ(input->touch_count(), 1) << "with the controls hidden a finger there is a touch";
}

TEST(TouchDrivePad, SceneWithoutACarGetsNoControls) {
    TestWorld t;
    t.world.create_object("Title");
    // The pad is used here without a window. With no car in the world it has no line to log, gives
    // no zones and creates no object.
    window::TouchDrivePad pad;
    EXPECT_EQ(pad.scene_loaded(t.world), "");
    EXPECT_TRUE(pad.update(t.world).empty());
    EXPECT_EQ(t.world.find("Touch drive"), nullptr);
}

TEST(PlayState, DescribesTheSceneThePlayerAndTheButtonsInWindowPoints) {
    TestWorld t;
    install_services(t.world, Settings{});
    // The state reports this saved value as "coins".
    t.world.prefs().set_int("AllScore", 1250);
    start_button(t.world).game_object().add_component<Text>("Start");
    GameObject& hidden = t.world.create_object("Hidden");
    hidden.add_component<RectTransform>();
    hidden.add_component<Button>();
    // An inactive button cannot be tapped, so it must not be listed. The button count below
    // depends on it.
    hidden.set_active(false);
    GameObject& hero = t.world.create_object("Hero");
    // The tag makes this object the player. It has no vehicle script, so its kind is "character".
    hero.set_tag("Player");
    hero.set_position({3.0f, 0.0f, -4.0f});
    hero.set_rotation(Quaternion::euler(0.0f, 90.0f, 0.0f));

    view::ScreenMapping mapping;
    mapping.window_size = {844.0f, 390.0f};
    const auto state = nlohmann::json::parse(
        play_state_json(t.world, mapping, {{"Accelerate", {1110.0f, 90.0f, 140.0f, 140.0f}}}));
    EXPECT_EQ(state["coins"], 1250);
    EXPECT_EQ(state["time_scale"], 1.0);
    EXPECT_TRUE(state["camera"].is_null()) << "no camera in this world";
    EXPECT_EQ(state["player"]["kind"], "character");
    EXPECT_EQ(state["player"]["x"], 3.0);
    EXPECT_NEAR(state["player"]["heading"].get<double>(), 90.0, 1e-3) << "facing east";
    EXPECT_TRUE(state["target"].is_null()) << "no course in this world";
    ASSERT_EQ(state["buttons"].size(), 1u) << "only the active button";
    const auto& start = state["buttons"][0];
    EXPECT_EQ(start["path"], "Start");
    EXPECT_EQ(start["label"], "Start");
    // Scale 390/720, margin (844 - 1280 * 390/720) / 2 = 75.33 on each side.
    const double scale = 390.0 / 720.0;
    // Positions are given for the top-left corner in window points: x is 75.33 + 480 * 0.5417 =
    // 335.33, and y is 390 - 265 * 0.5417 = 246.46, as 265 is the button's top edge.
    EXPECT_NEAR(start["x"].get<double>(), 75.333 + 480.0 * scale, 0.01);
    EXPECT_NEAR(start["y"].get<double>(), 390.0 - 265.0 * scale, 0.01);
    EXPECT_NEAR(start["width"].get<double>(), 320.0 * scale, 0.01);
    EXPECT_NEAR(start["height"].get<double>(), 90.0 * scale, 0.01);
    ASSERT_EQ(state["controls"].size(), 1u);
    EXPECT_EQ(state["controls"][0]["name"], "Accelerate");
    // The control was passed in with y going up, so its top edge is 90 + 140 = 230, and it is
    // turned over in the same way as the buttons.
    EXPECT_NEAR(state["controls"][0]["y"].get<double>(), 390.0 - 230.0 * scale, 0.01);
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

TEST_F(DrivePadTest, ControlsHideWhileAFullScreenPanelShows) {
    ASSERT_EQ(view->events().hold_zones().size(), 4u);
    GameObject& canvas = t.world.create_object("Canvas");
    canvas.add_component<RectTransform>().set_pivot({0.0f, 0.0f});
    canvas.add_component<CanvasScaler>();
    GameObject& menu = t.world.create_object("Menu");
    menu.set_parent(&canvas, false);
    // Anchors at opposite corners and a size of zero stretch the menu over its whole parent, so it
    // fills the screen whatever the window's shape.
    menu.add_component<RectTransform>().set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
    menu.get_component<RectTransform>()->set_size({0.0f, 0.0f});
    // The panel is partly see-through, and the controls still have to hide behind it.
    menu.add_component<Image>().set_color(Color{0.0f, 0.0f, 0.0f, 0.75f});
    frame();
    frame();
    EXPECT_TRUE(view->events().hold_zones().empty()) << "the pedals draw over the finish panel";
    menu.set_active(false);
    frame();
    EXPECT_EQ(view->events().hold_zones().size(), 4u);
}

/// The same controls on a phone's 20:9 window.
struct WideDrivePadTest : DrivePadTest {
    window::ViewConfig view_config() override {
        window::ViewConfig config = DrivePadTest::view_config();
        // With the height of 180 this makes 20:9, wider than the 16:9 of the game's screen, so the
        // fitted picture leaves 40 points free on each side.
        config.window.width = 400;
        return config;
    }
};

TEST_F(WideDrivePadTest, ControlsSitInTheThumbsCornersOfAWideScreen) {
    // The controls' scale is the geometric mean of the width and height ratios: sqrt(0.3125 *
    // 0.25) = 0.2795, a little above the 0.25 at which the picture is fitted.
    const float s = std::sqrt(400.0f / 1280.0f * 180.0f / 720.0f);
    // These are the zones in use, in window points, and not the fixed layout that centre_of reads.
    // A missing name fails the test and gives an empty rectangle.
    const auto zone = [&](const std::string& name) {
        for (const auto& z : view->events().hold_zones())
            if (z.name == name) return z.rect;
        ADD_FAILURE() << "no control " << name;
        return ScreenRect{};
    };
    EXPECT_NEAR(zone("Left").x, 30.0f * s, 0.01f);
    // The right-hand controls are measured from the window's own edge: 400 - 30 * 0.2795 = 391.6.
    // Placed inside the fitted picture they would end before 360, out of the thumb's corner.
    EXPECT_NEAR(zone("Accelerate").x + zone("Accelerate").width, 400.0f - 30.0f * s, 0.01f);
    EXPECT_NEAR(zone("Brake").y, 110.0f * s, 0.01f);
    EXPECT_NEAR(zone("Right").width, 140.0f * s, 0.01f);
}

}  // namespace
}  // namespace hw

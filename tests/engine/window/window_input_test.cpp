// The player's hands through the window: keys, mouse, clicks, fingers, the mouse as a finger,
// the gamepad and the pointer lock reach the game as the scripts read them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "window_fixture.h"

namespace hw {
namespace {

using testing::WindowTest;

TEST_F(WindowTest, KeysHeldTogetherReachTheirAxesInTheSameFrame) {
    // Both events are queued before the one frame() call, so a single pump has to take in the
    // whole queue, not one event per frame.
    push(key(SDL_KEYDOWN, SDLK_w));
    push(key(SDL_KEYDOWN, SDLK_d));
    frame();
    EXPECT_EQ(input->get_axis_raw("Vertical"), 1.0f);
    EXPECT_EQ(input->get_axis_raw("Horizontal"), 1.0f);
    EXPECT_TRUE(input->get_key_down(KeyCode::kW));
    EXPECT_TRUE(input->get_key(KeyCode::kD));

    push(key(SDL_KEYUP, SDLK_w));
    frame();
    EXPECT_EQ(input->get_axis_raw("Vertical"), 0.0f);
    EXPECT_EQ(input->get_axis_raw("Horizontal"), 1.0f) << "D is still held";
    EXPECT_TRUE(input->get_key_up(KeyCode::kW));
}

TEST_F(WindowTest, KeysMapToTheGameCodes) {
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_HOME, KeyCode::kHome},        {SDLK_END, KeyCode::kEnd},    {SDLK_SPACE, KeyCode::kSpace},
        {SDLK_LSHIFT, KeyCode::kLeftShift}, {SDLK_UP, KeyCode::kUpArrow}, {SDLK_ESCAPE, KeyCode::kEscape},
        {SDLK_5, KeyCode::kDigit5},         {SDLK_F5, KeyCode::kF5},      {SDLK_RETURN, KeyCode::kReturn},
    };
    // All nine keys go down in one frame and none is released, so the second loop also shows that
    // no key displaces another.
    for (const auto& [sdl, game] : keys)
        push(key(SDL_KEYDOWN, sdl));
    frame();
    for (const auto& [sdl, game] : keys)
        EXPECT_TRUE(input->get_key(game)) << SDL_GetKeyName(sdl);
    EXPECT_TRUE(input->get_button("Jump")) << "Space is the Jump button";
}

TEST_F(WindowTest, ClickOnAButtonsRectangleFiresThatButton) {
    // A button 200x100 around point (640, 200) of the 1280x720 reference screen that a canvas
    // without a scaler is fitted to: screen pixel (160, 50) of the 320x180 window, window point
    // (160, 130).
    GameObject& object = t.world.create_object("Start");
    object.add_component<RectTransform>().set_size({200.0f, 100.0f});
    object.set_position({640.0f, 200.0f, 0.0f});
    Button& button = object.add_component<Button>();

    push(mouse_motion(160, 130, 0, 0));
    push(mouse_button(SDL_MOUSEBUTTONDOWN, 160, 130));
    frame();
    EXPECT_EQ(ui->pressed_button(), &button);
    EXPECT_TRUE(input->get_mouse_button_down(0));
    // SDL counts y down from the top and the game counts it up from the bottom: 180 - 130 = 50.
    EXPECT_EQ(input->mouse_position(), (Vector2{160.0f, 50.0f}));
    EXPECT_EQ(button.click_count(), 0u);
    push(mouse_button(SDL_MOUSEBUTTONUP, 160, 130));
    frame();
    EXPECT_EQ(button.click_count(), 1u);

    // Window point (20, 20) is screen pixel (20, 160), or (80, 640) on the reference screen, well
    // outside the button's 540 to 740 by 150 to 250. Press and release share one frame here, so
    // the count also shows that a quick click is not credited to the button clicked before.
    push(mouse_button(SDL_MOUSEBUTTONDOWN, 20, 20));
    push(mouse_button(SDL_MOUSEBUTTONUP, 20, 20));
    frame();
    EXPECT_EQ(button.click_count(), 1u) << "a click beside the button";
}

TEST_F(WindowTest, MouseMotionAndWheelFeedTheirAxes) {
    push(mouse_motion(170, 80, 10,
                      -5));  // right 10 and up 5 window points: 40 and 20 pixels of the 1280x720 reference
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    push(wheel);
    frame();
    // The axes give 0.1 for each reference pixel: 10 window points are 40 pixels, hence 4.0, and 5
    // points up are 20 pixels, hence 2.0. SDL's yrel is negative going up, so the sign is turned
    // round. The wheel gives 0.1 a notch, so 2 notches make 0.2.
    EXPECT_FLOAT_EQ(input->get_axis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(input->get_axis("Mouse Y"), 2.0f);
    EXPECT_FLOAT_EQ(input->get_axis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(input->mouse_position(), (Vector2{170.0f, 100.0f}));
}

TEST_F(WindowTest, FingersBecomeTouchesWithTheirPhases) {
    // SDL gives finger positions as fractions of the window with y down: 0.25 * 320 = 80 and (1 -
    // 0.5) * 180 = 90.
    push(finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f));
    frame();
    ASSERT_EQ(input->touch_count(), 1);
    EXPECT_EQ(input->touch(0).phase, TouchPhase::kBegan);
    EXPECT_EQ(input->touch(0).position, (Vector2{80.0f, 90.0f}));
    // The game's finger id need not equal SDL's 42, so the test keeps whatever it was given and
    // only asks that it stays the same and differs from the second finger's.
    const int id = input->touch(0).finger_id;

    push(finger(SDL_FINGERDOWN, 43, 0.75f, 0.25f));
    // From 0.25 to 0.5 of 320 pixels is a move of 80. This event is queued after the second
    // finger's press, yet the first finger must keep index 0.
    push(finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
    frame();
    ASSERT_EQ(input->touch_count(), 2);
    EXPECT_EQ(input->touch(0).finger_id, id);
    EXPECT_EQ(input->touch(0).phase, TouchPhase::kMoved);
    EXPECT_EQ(input->touch(0).delta_position, (Vector2{80.0f, 0.0f}));
    EXPECT_EQ(input->touch(1).phase, TouchPhase::kBegan);
    EXPECT_NE(input->touch(1).finger_id, id);

    push(finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
    // A lifted finger stays in the list for one frame so that scripts can read kEnded, and is gone
    // in the next. The other finger sent no event this frame, which makes it kStationary.
    frame();
    ASSERT_EQ(input->touch_count(), 2);
    EXPECT_EQ(input->touch(0).phase, TouchPhase::kEnded);
    EXPECT_EQ(input->touch(1).phase, TouchPhase::kStationary);
    frame();
    EXPECT_EQ(input->touch_count(), 1);
}

TEST_F(WindowTest, TapOnAButtonClicksIt) {
    GameObject& object = t.world.create_object("Back");
    object.add_component<RectTransform>();
    object.set_position({640.0f, 360.0f, 0.0f});
    Button& button = object.add_component<Button>();
    // Down and up are both read before the world steps, so a tap shorter than a frame must still
    // click. The middle of the window is (640, 360) on the reference screen, the button's centre.
    push(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    push(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(button.click_count(), 1u);
}

TEST_F(WindowTest, LosingTheFocusLetsGoOfEverythingHeld) {
    push(key(SDL_KEYDOWN, SDLK_w));
    push(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10));
    push(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key, button or finger release is sent: the focus event alone has to let go of all three.
    // The touch is still listed for this frame, as kCancelled and not kEnded, so a script can tell
    // it from a real lift.
    push(focus);
    frame();
    EXPECT_FALSE(input->get_key(KeyCode::kW));
    EXPECT_FALSE(input->get_mouse_button(0));
    ASSERT_EQ(input->touch_count(), 1);
    EXPECT_EQ(input->touch(0).phase, TouchPhase::kCancelled);
}

TEST_F(WindowTest, PointerLockFollowsTheGame) {
    // A button under the pointer's last place must not take clicks while the game holds the pointer.
    GameObject& object = t.world.create_object("Pause");
    object.add_component<RectTransform>();
    // Window point (300, 20) is screen pixel (300, 160), which is (1200, 640) on the reference
    // screen. The later clicks would therefore land on this button's centre if the pointer were
    // free.
    object.set_position({1200.0f, 640.0f, 0.0f});
    Button& button = object.add_component<Button>();
    // Under the offscreen driver only the request for the lock is checked. With another driver the
    // window must really hold the pointer as well.
    const bool relative_mode = view->window().driver() != "offscreen";
    input->set_cursor_locked(true);
    frame();
    EXPECT_TRUE(view->pointer_lock_requested());
    if (relative_mode) {
        EXPECT_TRUE(view->window().pointer_locked());
    }
    // Locked, motion still turns the camera but the pointer stays at the centre and clicks no button.
    push(mouse_motion(300, 20, 6, 0));
    frame();
    // 6 window points * 4 = 24 reference pixels, at 0.1 each.
    EXPECT_FLOAT_EQ(input->get_axis("Mouse X"), 2.4f);
    EXPECT_EQ(input->mouse_position(), (Vector2{160.0f, 90.0f}));
    push(mouse_button(SDL_MOUSEBUTTONDOWN, 300, 20));
    push(mouse_button(SDL_MOUSEBUTTONUP, 300, 20));
    frame();
    EXPECT_TRUE(input->get_mouse_button_up(0)) << "the game still sees its buttons";
    EXPECT_EQ(button.click_count(), 0u);
    input->set_cursor_locked(false);
    frame();
    EXPECT_FALSE(view->pointer_lock_requested());
    EXPECT_FALSE(view->window().pointer_locked());
}

TEST_F(WindowTest, ClosingTheWindowAsksTheGameToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    frame();
    EXPECT_TRUE(view->closed());
    EXPECT_TRUE(t.world.quit_requested());
    t.world.step(1.0f / 60.0f);  // a closed window draws nothing more and the game goes on
}

TEST_F(WindowTest, F12SavesAScreenshotInThePlayersFolderAndSaysWhere) {
    char pattern[] = "/tmp/harvelwind-shots-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = std::filesystem::path(pattern) / "screenshots";
    // Closes the window from SetUp before opening another on the same world, so the two are never
    // open together. The new one is needed because the screenshot folder is part of the config
    // given to open().
    view.reset();
    window::ViewConfig config = view_config();
    config.screenshot_dir = folder;
    std::string error;
    view = window::WindowView::open(t.world, config, error);
    ASSERT_NE(view, nullptr) << error;
    push(key(SDL_KEYDOWN, SDLK_F12));
    frame();
    frame();
    std::vector<std::filesystem::path> shots;
    // The test made only the parent folder, and directory_iterator throws on a missing path, so
    // saving the shot must also have created "screenshots".
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".png");
    EXPECT_TRUE(t.log->contains("screenshot saved to " + shots[0].string()));
    // The window keeps F12 for itself, and the game never sees it pressed.
    EXPECT_FALSE(input->get_key(KeyCode::kF12));
    std::filesystem::remove_all(pattern);
}

/// The same world with the mouse as a finger.
struct TouchWindowTest : WindowTest {
    // SetUp calls this virtual method before it opens the view, so the override takes effect
    // without a SetUp of its own. Starting from the base config keeps the small hidden window with
    // sound and overlays off.
    window::ViewConfig view_config() override {
        window::ViewConfig config = WindowTest::view_config();
        config.touch = true;
        return config;
    }
};

TEST_F(TouchWindowTest, MouseIsOneFingerAndCtrlAddsAMirroredSecond) {
    push(mouse_button(SDL_MOUSEBUTTONDOWN, 160, 90));
    frame();
    ASSERT_EQ(input->touch_count(), 1);
    EXPECT_EQ(input->touch(0).phase, TouchPhase::kBegan);
    EXPECT_EQ(input->touch(0).position, (Vector2{160.0f, 90.0f}));
    EXPECT_FALSE(input->get_mouse_button(0)) << "the game sees a finger, not the mouse";

    push(key(SDL_KEYDOWN, SDLK_LCTRL));
    // The second finger mirrors the first about the point of the press, x = 160: with the mouse at
    // 180 it is at 2 * 160 - 180 = 140, and at 200 it is at 120.
    push(mouse_motion(180, 90, 20, 0));
    frame();
    ASSERT_EQ(input->touch_count(), 2);
    EXPECT_EQ(input->touch(0).position, (Vector2{180.0f, 90.0f}));
    EXPECT_EQ(input->touch(1).position, (Vector2{140.0f, 90.0f})) << "mirrored about the start";

    push(mouse_motion(200, 90, 20, 0));
    frame();
    EXPECT_EQ(input->touch(1).position, (Vector2{120.0f, 90.0f}));
    EXPECT_EQ(input->touch(1).phase, TouchPhase::kMoved);

    // Ctrl is still down, but letting go of the button lifts both fingers. Nor does Ctrl alone
    // bring the second one back in the move that follows.
    push(mouse_button(SDL_MOUSEBUTTONUP, 200, 90));
    frame();
    ASSERT_EQ(input->touch_count(), 2);
    EXPECT_EQ(input->touch(0).phase, TouchPhase::kEnded);
    EXPECT_EQ(input->touch(1).phase, TouchPhase::kEnded);
    push(mouse_motion(220, 90, 20, 0));
    frame();
    EXPECT_EQ(input->touch_count(), 0) << "moving with the button up touches nothing";
}

/// The gamepad's events, fed to the mapper directly (no pad needs to be plugged in).
TEST_F(WindowTest, GamepadStickMovesAndButtonJumps) {
    window::EventMapper& mapper = view->events();
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    stick.caxis.value = 32767;
    mapper.handle(stick);
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stick.caxis.value = -32767;  // pushed away from the player
    mapper.handle(stick);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    mapper.handle(button);
    // The events went straight to the mapper and not through SDL's queue, so the world is stepped
    // directly without presenting the view.
    t.world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input->get_axis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(input->get_axis("Vertical"), 1.0f);
    EXPECT_TRUE(input->get_button_down("Jump"));

    // The event still names the left stick's y axis. 3000 of 32767 is about 0.09 of full travel,
    // which must count as no push at all.
    stick.caxis.value = 3000;  // inside the dead zone: back to the keys
    mapper.handle(stick);
    button.type = SDL_CONTROLLERBUTTONUP;
    mapper.handle(button);
    t.world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input->get_axis_raw("Vertical"), 0.0f);
    EXPECT_FALSE(input->get_button("Jump"));
}

TEST_F(WindowTest, GamepadTriggersDriveAndBrakeTheRightStickGlancesAndYResets) {
    window::EventMapper& mapper = view->events();
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    axis.caxis.value = 32767;
    mapper.handle(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    axis.caxis.value = -32767;
    mapper.handle(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    axis.caxis.value = -32767;  // pushed away from the player: looks up
    mapper.handle(axis);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    mapper.handle(button);
    t.world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input->get_axis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input->get_axis("Look X"), -1.0f);
    EXPECT_FLOAT_EQ(input->get_axis("Look Y"), 1.0f);
    EXPECT_TRUE(input->get_button_down("Reset"));
    EXPECT_EQ(input->last_device(), InputDevice::kGamepad);
    EXPECT_TRUE(input->get_mouse_button(1)) << "the right stick drags as the right mouse button does";
    EXPECT_LT(input->get_axis("Mouse X"), 0.0f);
    EXPECT_GT(input->get_axis("Mouse Y"), 0.0f);

    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;  // both triggers: they cancel out
    axis.caxis.value = 32767;
    mapper.handle(axis);
    // Only the left trigger sent an event, so the mapper has to remember that the right one is
    // still fully pulled: 1 - 1 = 0.
    t.world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input->get_axis_raw("Vertical"), 0.0f);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;  // the left trigger alone brakes
    axis.caxis.value = 0;
    mapper.handle(axis);
    t.world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input->get_axis("Vertical"), -1.0f);

    // Lets go of the left trigger, the right stick and Y, all still held here, without any event
    // from the pad.
    mapper.release_all();
    t.world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input->get_axis_raw("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(input->get_axis_raw("Look X"), 0.0f);
    EXPECT_FLOAT_EQ(input->get_axis_raw("Look Y"), 0.0f);
    EXPECT_FALSE(input->get_button("Reset"));
    EXPECT_FALSE(input->get_mouse_button(1));
    EXPECT_TRUE(input->get_mouse_button_up(1)) << "the stick's drag ends like a released button";

    // This goes through SDL's queue and the window, unlike the pad's events above. The last device
    // was the gamepad until now, so one key press is enough to switch it.
    push(key(SDL_KEYDOWN, SDLK_w));
    frame();
    EXPECT_EQ(input->last_device(), InputDevice::kKeyboard) << "a key takes the keyboard up again";
}

}  // namespace
}  // namespace hw

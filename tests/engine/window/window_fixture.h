#pragma once
// A world shown in a small offscreen window, for the window's tests.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/input_service.h"
#include "engine/install_services.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui_service.h"
#include "engine/window/event_mapper.h"
#include "engine/window/game_window.h"
#include "engine/window/window_view.h"
#include "support/test_world.h"

namespace hw::testing {

/// Sends the window's tests to SDL's offscreen video driver and the dummy sound driver, so they run
/// without a display or a sound card (drivers chosen in the environment are kept: SDL_VIDEODRIVER=x11
/// under xvfb-run tests the real pointer lock).
inline void use_offscreen_drivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// A world with every engine service, shown in a 320x180 window. The game's screen is the window's
/// drawable (320x180 pixels, y up); a canvas without a scaler is the 1280x720 reference screen
/// fitted to it, so its point 4p is window point p with y flipped.
struct WindowTest : ::testing::Test {
    void SetUp() override {
        use_offscreen_drivers();
        install_services(t.world, Settings{});
        input = t.world.service<InputService>();
        ui = t.world.service<UiService>();
        ASSERT_NE(input, nullptr);
        window::ViewConfig config = view_config();
        std::string error;
        view = window::WindowView::open(t.world, config, error);
        ASSERT_NE(view, nullptr) << error;
    }
    void TearDown() override { view.reset(); }
    virtual window::ViewConfig view_config() {
        window::ViewConfig config;
        config.window.width = 320;
        config.window.height = 180;
        config.window.hidden = true;
        config.sound = false;
        config.overlays = false;
        return config;
    }
    /// Queues `event` in SDL for the window to pump.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        return e;
    }
    static SDL_Event mouse_button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouse_motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return e;
    }
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    /// One frame: what was pushed is pumped at the end of the previous frame; this one pumps
    /// everything pushed, then steps so the snapshot sees it.
    void frame() {
        view->present();
        t.world.step(1.0f / 60.0f);
    }

    TestWorld t;
    InputService* input = nullptr;
    UiService* ui = nullptr;
    std::unique_ptr<window::WindowView> view;
};

}  // namespace hw::testing

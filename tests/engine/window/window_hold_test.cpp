// Nobody sees the game, so it stands still: a minimised or hidden window, or the page holding it.

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace hw::testing {
namespace {

// Carries the id of the view's own SDL window, so the event names the window under test.
SDL_Event window_event(window::WindowView& view, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(view.window().sdl_window());
    return e;
}

TEST_F(WindowTest, AMinimisedWindowHoldsTheWorldAndARestoredOneLetsItGoOn) {
    // A scale other than 1 shows that holding leaves it alone: a hold made by setting the scale to
    // 0 would fail the check below.
    t.world.set_time_scale(0.5f);
    ASSERT_TRUE(view->run_frame(1.0f / 60.0f));
    for (Uint8 away : {Uint8{SDL_WINDOWEVENT_MINIMIZED}, Uint8{SDL_WINDOWEVENT_HIDDEN}}) {
        push(window_event(*view, away));
        ASSERT_TRUE(view->run_frame(1.0f / 60.0f)) << "the event arrives at the end of a frame";
        EXPECT_TRUE(view->held());
        // Taken after the frame that read the event, because that frame still stepped the world.
        const std::uint64_t frames = t.world.frame_count();
        const double time = t.world.unscaled_time();
        for (int i = 0; i < 30; ++i)
            EXPECT_FALSE(view->run_frame(1.0f / 60.0f));
        EXPECT_EQ(t.world.frame_count(), frames) << "a held world is not stepped";
        EXPECT_EQ(t.world.unscaled_time(), time);
        EXPECT_EQ(t.world.time_scale(), 0.5f) << "the time scale belongs to the game's scripts";
        // Held frames still read events, otherwise nothing could end the hold. The same restore
        // event ends both the minimised and the hidden case.
        push(window_event(*view, SDL_WINDOWEVENT_RESTORED));
        EXPECT_FALSE(view->run_frame(1.0f / 60.0f)) << "the held frame reads the restore";
        EXPECT_FALSE(view->held());
        EXPECT_TRUE(view->run_frame(1.0f / 60.0f));
        EXPECT_EQ(t.world.frame_count(), frames + 1);
    }
}

TEST_F(WindowTest, TheHostHoldsTheWorldWhileThePageIsHiddenOrAsksToTurnThePhone) {
    ASSERT_TRUE(view->run_frame(1.0f / 60.0f));
    view->set_host_held(true);
    const std::uint64_t frames = t.world.frame_count();
    // Unlike a window event, the host's hold needs no frame to arrive: the very next run_frame
    // already refuses to step, and the first one after letting go steps again.
    EXPECT_FALSE(view->run_frame(1.0f / 60.0f));
    EXPECT_EQ(t.world.frame_count(), frames);
    view->set_host_held(false);
    EXPECT_TRUE(view->run_frame(1.0f / 60.0f));
    EXPECT_EQ(t.world.frame_count(), frames + 1);
}

}  // namespace
}  // namespace hw::testing

// Pointer lock of the desktop camera during drags, and the restore pass it holds back meanwhile.

#include <gtest/gtest.h>

#include "camera_test_world.h"

namespace hw::testing {
namespace {

// Runs a camera through one measured frame and asks whether the pointer got locked and whether the
// restore pass raised the alpha of a wall that was faded and then cleared from the ray. Locking
// takes lockCursor, control, a target, a held button and motion together; holding the restore back
// takes the same without the motion. The second test follows the lock over time: once taken it
// outlasts the motion, and it ends with the button's release or the loss of control.
struct LockCase {
    const char* name;
    bool lock_cursor;
    bool controllable;
    bool remove_target;
    bool hold_button;
    bool move_pointer;
    bool locked;        ///< pointer lock after the frame
    bool restore_runs;  ///< the faded wall came back a little in that frame
};

TEST(PointerLock, LocksOnADragWithMotionAndHoldsTheRestorePassWhileAButtonIsHeld) {
    const LockCase cases[] = {
        {"drag with motion locks and holds the restore", true, true, false, true, true, true, false},
        {"a held button without motion does not lock, still holds the restore", true, true, false, true,
         false, false, false},
        {"motion without a button neither locks nor holds", true, true, false, false, true, false, true},
        {"lockCursor off", false, true, false, true, true, false, true},
        {"not controllable", true, false, false, true, true, false, true},
        {"no target", true, true, true, true, true, false, true},
    };
    for (const LockCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        GameObject& wall = w.wall_at("Wall", -2.0f);
        auto& cam = w.camera<SimpleRpgCamera>(&hero,
                                              [&](SimpleRpgCamera& s) {
                                                  s.collisionStyle = CameraCollisionStyle::TopDown;
                                                  s.lockCursor = c.lock_cursor;
                                              },
                                              {0.0f, 0.0f, -5.0f});
        w.steps();
        wall.get_component<BoxCollider>()->set_enabled(false);
        cam.Controllable(c.controllable);
        if (c.remove_target) w.t.world.destroy(hero.ref());
        // The hero, if destroyed, goes at the end of this frame, so the measured frame below is
        // the first without a target. Reading the alpha only afterwards limits the comparison to
        // that single frame.
        w.steps();
        const float before = alpha_of(wall);

        // Button 1 starts the drag here and button 0 in the next test, so both have to count.
        if (c.hold_button) w.input.press_mouse_button(1);
        if (c.move_pointer) w.input.move_mouse({5, 0});
        w.steps();
        EXPECT_EQ(w.input.cursor_locked(), c.locked) << c.name;
        EXPECT_EQ(alpha_of(wall) > before, c.restore_runs) << c.name;
    }
}

TEST(PointerLock, StaysLockedWhileTheButtonIsHeldAndUnlocksOnRelease) {
    CameraWorld w;
    GameObject& hero = w.hero();
    auto& cam = w.camera<SimpleRpgCamera>(&hero);
    w.steps();
    w.input.press_mouse_button(0);
    w.input.move_mouse({5, 0});
    w.steps();
    ASSERT_TRUE(w.input.cursor_locked());
    w.steps(10);
    EXPECT_TRUE(w.input.cursor_locked()) << "held without motion";
    w.input.release_mouse_button(0);
    w.steps();
    EXPECT_FALSE(w.input.cursor_locked());

    w.input.press_mouse_button(0);
    w.input.move_mouse({5, 0});
    w.steps();
    ASSERT_TRUE(w.input.cursor_locked());
    // The button is still held here, so the unlock can only come from the loss of control.
    cam.Controllable(false);
    w.steps();
    EXPECT_FALSE(w.input.cursor_locked()) << "losing control unlocks it at once";
}

}  // namespace
}  // namespace hw::testing

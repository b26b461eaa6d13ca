// Mouse drags of the desktop camera: looking around, turning for good, easing back, the yaw wrap
// through the half turn, staying behind the target and the objects turned with the camera.

#include <gtest/gtest.h>

#include <cmath>

#include "camera_test_world.h"

namespace hw::testing {
namespace {

// In these tests a left drag is a look around that eases back on release, and a right drag also
// moves the resting orientation, so the view stays where it was turned.
constexpr int kLeft = 0;
constexpr int kRight = 1;

/// Frames long enough for the easing (3 × 0.02 of the way per step) to arrive within 1e-6.
constexpr int kSettleFrames = 400;

::testing::AssertionResult faces(const GameObject& camera, float yaw, float pitch) {
    // Rotations are compared, not angles, so yaws a full turn apart count as equal: 270 matches
    // -90. The tolerance is 0.01 degrees, and the Euler angles are read just for the failure
    // message.
    const Quaternion expected = orbit(yaw, pitch);
    const float off = angle(camera.rotation(), expected);
    if (off <= 1e-2f) return ::testing::AssertionSuccess();
    const Vector3 e = camera.rotation().euler_angles();
    return ::testing::AssertionFailure() << "camera is " << off << " degrees off (" << yaw << ", " << pitch
                                         << "); its Euler angles are " << e.x << ", " << e.y << ", " << e.z;
}

// One row is checked three times: right after the drag step, after more steps with the button held
// and the pointer still, and after release. The first two share yaw and pitch.
struct DragCase {
    const char* name;
    int button;
    bool allow_rotation;
    bool invert_x;
    bool invert_y;
    Vector2 pixels;              ///< pointer motion of the drag frame (0.1 axis units per pixel)
    float yaw, pitch;            ///< orientation right after the drag step
    float rest_yaw, rest_pitch;  ///< orientation once released and settled
};

TEST(DesktopDrag, ButtonsAxesAndInversionTurnTheView) {
    // Default sensitivity: 3 degrees per axis unit, so 10 pixels turn 3 degrees.
    const DragCase cases[] = {
        {"left drag looks around and eases back",
         kLeft,
         true,
         false,
         false,
         {10, 5},
         3.0f,
         -1.5f,
         0.0f,
         0.0f},
        {"invertX reverses the yaw", kLeft, true, true, false, {10, 5}, -3.0f, -1.5f, 0.0f, 0.0f},
        {"invertY makes the mouse going up raise the pitch",
         kLeft,
         true,
         false,
         true,
         {10, 5},
         3.0f,
         1.5f,
         0.0f,
         0.0f},
        {"right drag turns the view for good", kRight, true, false, false, {10, 5}, 3.0f, -1.5f, 3.0f, -1.5f},
        {"drag pitch stops at minAngle", kRight, true, false, false, {0, 400}, 0.0f, -90.0f, 0.0f, -90.0f},
        {"drag pitch stops at maxAngle", kRight, true, false, false, {0, -400}, 0.0f, 90.0f, 0.0f, 90.0f},
        {"without allowRotation a drag does nothing",
         kRight,
         false,
         false,
         false,
         {10, 5},
         0.0f,
         0.0f,
         0.0f,
         0.0f},
    };
    // Pixels become degrees through 0.1 units per pixel and 3 degrees per unit: {10, 5} gives yaw
    // 3 and pitch -1.5, as moving up lowers the pitch unless invertY is set. A move of 400 pixels
    // would be 120 degrees, so the pitch limits stop it at 90.
    for (const DragCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& cam = w.camera<SimpleRpgCamera>(&hero, [&](SimpleRpgCamera& s) {
            s.allowRotation = c.allow_rotation;
            s.invertX = c.invert_x;
            s.invertY = c.invert_y;
        });
        // One step lets the camera take its starting orientation before the drag, so the next step
        // shows the drag alone.
        w.steps();
        w.input.press_mouse_button(c.button);
        w.input.move_mouse(c.pixels);
        w.steps();
        EXPECT_TRUE(faces(cam.game_object(), c.yaw, c.pitch)) << c.name;
        // The pointer motion belongs to one frame: these steps must neither apply it again nor
        // start the easing while the button is down.
        w.steps(5);
        EXPECT_TRUE(faces(cam.game_object(), c.yaw, c.pitch)) << c.name << ": a still pointer holds the view";
        w.input.release_mouse_button(c.button);
        // Each step leaves 0.94 of the remaining angle, so after 400 steps practically nothing is
        // left of it.
        w.steps(kSettleFrames);
        EXPECT_TRUE(faces(cam.game_object(), c.rest_yaw, c.rest_pitch)) << c.name << ": after release";
        // The camera sits 5 units behind the target along its own view: at yaw 0 and pitch 0, with
        // the hero at the origin, that is (0, 0, -5).
        const Vector3 expected_position = hero.position() - orbit(c.rest_yaw, c.rest_pitch).forward() * 5.0f;
        EXPECT_LT(hw::distance(cam.game_object().position(), expected_position), 1e-3f) << c.name;
    }
}

TEST(DesktopDrag, ASecondPhysicsStepInOneFrameDoesNotTurnAgain) {
    CameraWorld w;
    GameObject& hero = w.hero();
    auto& cam = w.camera<SimpleRpgCamera>(&hero);
    w.steps();
    w.input.press_mouse_button(kRight);
    w.input.move_mouse({10, 0});
    // Applying the motion in both steps would give 6 degrees instead of 3.
    w.t.frames(1, 0.05f);  // two physics steps; the frame's motion counts in the first
    EXPECT_TRUE(faces(cam.game_object(), 3.0f, 0.0f));
}

TEST(DesktopDrag, ADragTurnsTheViewByTheSameAngleAtEveryFrameRate) {
    for (int fps : {30, 60, 144, 500}) {
        SCOPED_TRACE(fps);
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& cam = w.camera<SimpleRpgCamera>(&hero);
        w.steps();
        const float dt = 1.0f / static_cast<float>(fps);
        w.input.press_mouse_button(kRight);
        for (int frame = 0; frame < fps; ++frame) {
            // The 300 pixels are shared out over one second: 10 per frame at 30 fps, 0.6 at 500
            // fps. At 500 fps a frame lasts 0.002 s, so about ten frames pass per physics step and
            // their motion must add up until a step uses it.
            w.input.move_mouse({300.0f / static_cast<float>(fps), 0.0f});
            w.t.frames(1, dt);
        }
        w.input.release_mouse_button(kRight);
        // Ten frames at 500 fps are 0.02 s, one physics step, which gives motion still waiting at
        // the release a chance to be applied. A right drag does not ease back, so the extra frames
        // leave the result alone.
        w.t.frames(10, dt);
        EXPECT_TRUE(faces(cam.game_object(), 90.0f, 0.0f)) << "300 pixels at 0.1 per pixel, 3 degrees each";
    }
}

TEST(DesktopDrag, NotControllableFreezesTheDragAndReleaseEasesBackAnyway) {
    CameraWorld w;
    GameObject& hero = w.hero();
    auto& cam = w.camera<SimpleRpgCamera>(&hero);
    w.steps();
    cam.Controllable(false);
    // Moves the resting orientation away from the current view. Without this, a camera that eased
    // too early would look the same as one that stood still.
    cam.originRotation = {40.0f, 10.0f};
    w.input.press_mouse_button(kLeft);
    for (int frame = 0; frame < 30; ++frame) {
        w.input.move_mouse({10, 10});
        w.steps();
        ASSERT_TRUE(faces(cam.game_object(), 0.0f, 0.0f))
            << "frame " << frame << ": neither turned nor eased";
    }
    w.input.release_mouse_button(kLeft);
    // The first step covers 6 percent of the way, about 2.4 of the 40 degrees of yaw, well above
    // the tolerance of faces. Controllable is still false, so it blocks the drag but not the
    // easing.
    w.steps();
    EXPECT_FALSE(faces(cam.game_object(), 0.0f, 0.0f)) << "easing starts with the release";
    w.steps(kSettleFrames);
    EXPECT_TRUE(faces(cam.game_object(), 40.0f, 10.0f));
}

struct WrapEaseCase {
    const char* name;
    float start_yaw;  ///< resting and current yaw when the target turns
    float hero_yaw;   ///< the target's new heading, as its Euler angle reads back (0 to 360)
    float end_yaw;
};

/// Horizontal angle between the camera's forward and the heading `yaw`, degrees.
float off_heading(const GameObject& camera, float yaw) {
    // The angle between two directions has no sign and is at most 180, so it measures distance
    // from a heading whichever side the camera is on.
    return angle(camera.forward(), orbit(yaw, 0.0f).forward());
}

TEST(DesktopRest, EasingBehindATurningTargetTakesTheShortWayRound) {
    const WrapEaseCase cases[] = {
        {"from 170 to a resting -170 through the half turn", 170.0f, 190.0f, -170.0f},
        {"from 0 to a resting -10 through 0", 0.0f, 350.0f, -10.0f},
        {"from 10 to a resting -160 through 0", 10.0f, 200.0f, -160.0f},
        {"already behind at -170: no turn at all", -170.0f, 190.0f, -170.0f},
    };
    for (const WrapEaseCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero({}, c.start_yaw);
        auto& cam = w.camera<SimpleRpgCamera>(&hero, [&](SimpleRpgCamera& s) {
            // The resting yaw matches the hero's heading, so the camera is at rest before the turn
            // and the movement that follows comes from the hero alone.
            s.stayBehindTarget = true;
            s.originRotation = {c.start_yaw, 0.0f};
        });
        w.steps(3);
        ASSERT_TRUE(faces(cam.game_object(), c.start_yaw, 0.0f)) << c.name;

        hero.set_rotation(Quaternion::yaw_pitch(0.0f, c.hero_yaw));
        // The short way between the two headings, for example 20 degrees from 170 to -170.
        const float arc = angle(orbit(c.start_yaw, 0.0f).forward(), orbit(c.end_yaw, 0.0f).forward());
        for (int frame = 0; frame < kSettleFrames; ++frame) {
            w.steps();
            const GameObject& camera = cam.game_object();
            // On the short arc the distances to both ends add up to the arc itself: at 180,
            // between 170 and -170, they are 10 + 10 = 20. Going the long way through 0 they would
            // be 170 + 170 = 340.
            ASSERT_LE(off_heading(camera, c.start_yaw) + off_heading(camera, c.end_yaw), arc + 1e-2f)
                << c.name << ", frame " << frame << ": left the short arc";
        }
        // Needed besides the arc check, which a camera that did not move at all would also pass.
        EXPECT_TRUE(faces(cam.game_object(), c.end_yaw, 0.0f)) << c.name;
    }
}

struct RestCase {
    const char* name;
    bool stay_behind;
    bool return_to_origin;
    Vector2 origin;  ///< resting orientation set by the scene after the start
    float hero_yaw;
    float yaw, pitch;  ///< where the view ends up
};

TEST(DesktopRest, TheViewSettlesOnTheRestingOrientation) {
    const RestCase cases[] = {
        {"eases to a new resting orientation", false, true, {30, 20}, 0.0f, 30.0f, 20.0f},
        {"a resting pitch beyond maxAngle is reached", false, true, {0, 120}, 0.0f, 0.0f, 120.0f},
        {"without returnToOrigin the view stays", false, false, {30, 20}, 0.0f, 0.0f, 0.0f},
        {"stayBehindTarget follows the target's yaw", true, true, {0, 20}, 90.0f, 90.0f, 20.0f},
        {"stayBehindTarget wraps a target yaw above 180", true, true, {0, 0}, 270.0f, -90.0f, 0.0f},
        {"stayBehindTarget without returnToOrigin does not move", true, false, {0, 20}, 90.0f, 0.0f, 0.0f},
    };
    // The yaw rests behind the target when stayBehindTarget is set, while the pitch comes from
    // originRotation: {0, 20} with the hero at 90 ends at (90, 20). The limits that stop a drag at
    // 90 do not apply to a resting pitch, so 120 is reached.
    for (const RestCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& cam = w.camera<SimpleRpgCamera>(&hero, [&](SimpleRpgCamera& s) {
            s.stayBehindTarget = c.stay_behind;
            s.returnToOrigin = c.return_to_origin;
        });
        // The camera starts at its resting orientation, so the new one is set after a first step;
        // otherwise there would be nothing to ease.
        w.steps();
        cam.originRotation = c.origin;
        hero.set_rotation(Quaternion::yaw_pitch(0.0f, c.hero_yaw));
        w.steps(kSettleFrames);
        EXPECT_TRUE(faces(cam.game_object(), c.yaw, c.pitch)) << c.name;
    }
}

TEST(DesktopRest, StayBehindTargetTakesTheYawBackAfterARightDrag) {
    CameraWorld w;
    GameObject& hero = w.hero();
    auto& cam = w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) { s.stayBehindTarget = true; });
    w.steps();
    w.input.press_mouse_button(kRight);
    // Each frame turns 3 degrees of yaw and 0.6 of pitch, so ten give 30 and -6. The target's
    // heading does not pull the yaw back while the button is held.
    for (int frame = 0; frame < 10; ++frame) {
        w.input.move_mouse({10, 2});
        w.steps();
    }
    ASSERT_TRUE(faces(cam.game_object(), 30.0f, -6.0f));
    w.input.release_mouse_button(kRight);
    w.steps(kSettleFrames);
    EXPECT_TRUE(faces(cam.game_object(), 0.0f, -6.0f))
        << "the yaw swings back behind, the dragged pitch stays";
}

struct TurnObjectsCase {
    const char* name;
    int button;
    bool rotate_objects;
    bool turned;
};

TEST(DesktopDrag, ARightDragTurnsObjectsToRotateAndSkipsMissingEntries) {
    const TurnObjectsCase cases[] = {
        {"right drag turns them to the camera's yaw", kRight, true, true},
        {"left drag leaves them", kLeft, true, false},
        {"rotateObjects off leaves them", kRight, false, false},
    };
    for (const TurnObjectsCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        GameObject& gone = w.t.world.create_object("Gone");
        GameObject& other = w.t.world.create_object("Other");
        w.camera<SimpleRpgCamera>(&hero, [&](SimpleRpgCamera& s) {
            s.rotateObjects = c.rotate_objects;
            // The missing entries come first, so a loop that stopped at one of them would leave
            // the hero and the other object unturned.
            s.objectsToRotate = {ObjectRef{}, gone.ref(), hero.ref(), other.ref()};
        });
        w.steps();
        // Destroyed after the camera has taken the list, so the entry was valid at first and goes
        // dead while in use.
        w.t.world.destroy(gone.ref());
        w.steps();
        w.input.press_mouse_button(c.button);
        w.input.move_mouse({100, 20});  // yaw 30, pitch -6
        w.steps();
        // Just the yaw is passed on: the camera's pitch of -6 must not tilt the objects.
        const Quaternion expected = c.turned ? Quaternion::yaw_pitch(0.0f, 30.0f) : Quaternion::kIdentity;
        EXPECT_TRUE(approximately_equal(hero.rotation(), expected, 1e-2f)) << c.name;
        EXPECT_TRUE(approximately_equal(other.rotation(), expected, 1e-2f)) << c.name;
        // Missing entries have to be passed over silently, without an error in the log.
        EXPECT_TRUE(w.t.log->texts(LogLevel::kError).empty()) << c.name;
    }
}

}  // namespace
}  // namespace hw::testing

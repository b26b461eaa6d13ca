// Finger drags of the touch camera: one finger turns for good, more fingers only look around, a
// resting finger holds the view, and lifting them all lets it ease back.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "camera_test_world.h"

namespace hw::testing {
namespace {

// Plays finger gestures to the touch camera frame by frame and checks the view twice: at the end
// of the gesture, and after the fingers have lifted and the view has had time to settle. The two
// checks tell the current orientation from the resting one it eases back to. A one-finger drag
// moves both, a drag with more fingers moves the current one alone. The last tests cover easing
// under a motionless finger without control, and drags at several frame rates.
constexpr int kSettleFrames = 400;

::testing::AssertionResult faces(const GameObject& camera, float yaw, float pitch) {
    const float off = angle(camera.rotation(), orbit(yaw, pitch));
    // The tolerance is 0.01 degrees, so a view that is still easing does not pass as settled.
    if (off <= 1e-2f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "camera is " << off << " degrees off (" << yaw << ", " << pitch << ")";
}

// A row states both orientations because a gesture can leave them apart: with two fingers the view
// ends at (10, -5) but settles back to (0, 0).
struct GestureCase {
    const char* name;
    bool controllable;
    Vector2 origin_after_start;  ///< resting orientation the scene sets after the gesture's first frame
    /// Each entry is one frame's finger changes; control and origin change after the first.
    std::vector<std::function<void(InputService&)>> frames;
    float yaw, pitch;            ///< orientation after the gesture's last frame
    bool objects_turned;         ///< objectsToRotate took the camera's yaw
    float rest_yaw, rest_pitch;  ///< orientation after every finger lifted and the view settled
    std::vector<int> fingers;    ///< fingers still down at the end of the gesture
};

TEST(TouchDrag, FingersTurnHoldAndReleaseTheView) {
    // Sensitivity 1: one degree per pixel; finger 1 lands first and is touch 0.
    const GestureCase cases[] = {
        {"one finger turns the view for good",
         true,
         {0, 0},
         {[](InputService& in) {
              in.begin_touch(1, {100, 100});
          },
          [](InputService& in) {
              // Ten pixels right and five along y at one degree per pixel: yaw rises by 10 while
              // pitch falls by 5.
              in.move_touch(1, {110, 105});
          }},
         10.0f,
         -5.0f,
         true,
         10.0f,
         -5.0f,
         {1}},
        {"two fingers turn the view but the resting orientation stays",
         true,
         {0, 0},
         {[](InputService& in) {
              in.begin_touch(1, {100, 100});
              in.begin_touch(2, {300, 100});
          },
          [](InputService& in) {
              in.move_touch(1, {110, 105});
          }},
         10.0f,
         -5.0f,
         false,
         0.0f,
         0.0f,
         {1, 2}},
        {"three fingers as two",
         true,
         {0, 0},
         {[](InputService& in) {
              in.begin_touch(1, {100, 100});
              in.begin_touch(2, {300, 100});
              in.begin_touch(3, {500, 100});
          },
          [](InputService& in) {
              in.move_touch(1, {110, 105});
          }},
         10.0f,
         -5.0f,
         false,
         0.0f,
         0.0f,
         {1, 2, 3}},
        {"after one of two fingers lifts the other turns for good",
         true,
         {0, 0},
         {[](InputService& in) {
              in.begin_touch(1, {100, 100});
              in.begin_touch(2, {300, 100});
          },
          [](InputService& in) { in.end_touch(2); }, [](InputService&) {},
          [](InputService& in) {
              // The remaining finger moves only after a frame without any change, so the drag is
              // judged with one finger down and must move the resting orientation too.
              in.move_touch(1, {110, 105});
          }},
         10.0f,
         -5.0f,
         true,
         10.0f,
         -5.0f,
         {1}},
        {"a resting finger holds the view",
         true,
         {40, 10},
         {[](InputService& in) {
              // The resting orientation becomes (40, 10) while the finger is down. The view has to
              // stay at (0, 0) until the finger lifts and only then ease over.
              in.begin_touch(1, {100, 100});
          },
          [](InputService&) {}, [](InputService&) {}, [](InputService&) {}},
         0.0f,
         0.0f,
         false,
         40.0f,
         10.0f,
         {1}},
        {"not controllable: a moving finger freezes the view",
         false,
         {40, 10},
         {[](InputService& in) {
              in.begin_touch(1, {100, 100});
          },
          [](InputService& in) {
              in.move_touch(1, {110, 105});
          },
          [](InputService& in) {
              in.move_touch(1, {120, 110});
          }},
         0.0f,
         0.0f,
         false,
         40.0f,
         10.0f,
         {1}},
    };
    for (const GestureCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        GameObject& pet = w.t.world.create_object("Pet");
        auto& cam = w.camera<MobileSimpleRpgCamera>(&hero, [&](MobileSimpleRpgCamera& s) {
            s.sensitivity = {1.0f, 1.0f};
            // The empty reference has to be skipped, just as a missing renderer is when fading.
            s.objectsToRotate = {pet.ref(), ObjectRef{}};
        });
        w.steps();
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            c.frames[i](w.input);
            w.steps();
            // Applied after the first frame, when the finger is already down, so the view has had
            // no chance to ease toward the new resting orientation.
            if (i == 0) {
                cam.Controllable(c.controllable);
                cam.originRotation = c.origin_after_start;
            }
        }
        EXPECT_TRUE(faces(cam.game_object(), c.yaw, c.pitch)) << c.name;
        // The yaw is the second argument of yaw_pitch, unlike in orbit. The pitch stays 0, because
        // turned objects take the yaw alone: at a view of (10, -5) the pet must not tilt.
        const Quaternion pet_expected =
            c.objects_turned ? Quaternion::yaw_pitch(0.0f, c.yaw) : Quaternion::kIdentity;
        EXPECT_TRUE(approximately_equal(pet.rotation(), pet_expected, 1e-2f)) << c.name;

        // A finger left down would keep holding the view, so the resting orientation could not be
        // checked.
        for (int finger : c.fingers)
            w.input.end_touch(finger);
        w.steps(kSettleFrames);
        EXPECT_TRUE(faces(cam.game_object(), c.rest_yaw, c.rest_pitch)) << c.name << ": after lifting";
    }
}

// Without control a finger freezes the view only while it moves. Here it lands and never moves, so
// the view reaches (40, 10) with the finger still down.
TEST(TouchDrag, NotControllableEasesBackWhileAFingerRestsWithoutMotion) {
    CameraWorld w;
    GameObject& hero = w.hero();
    auto& cam = w.camera<MobileSimpleRpgCamera>(&hero);
    w.steps();
    cam.Controllable(false);
    cam.originRotation = {40.0f, 10.0f};
    w.input.begin_touch(1, {100, 100});
    w.steps(kSettleFrames);
    EXPECT_TRUE(faces(cam.game_object(), 40.0f, 10.0f));
}

TEST(TouchDrag, AOneFingerDragTurnsTheViewByTheSameAngleAtEveryFrameRate) {
    for (int fps : {30, 60, 144, 500}) {
        SCOPED_TRACE(fps);
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& cam = w.camera<MobileSimpleRpgCamera>(&hero, [](MobileSimpleRpgCamera& s) {
            s.sensitivity = {0.3f, 0.3f};
        });
        w.steps();
        // The drag lasts one second at every rate: 30 frames of 10 pixels turn 3 degrees each, 500
        // frames of 0.6 pixels turn 0.18 each, and both add up to 90.
        const float dt = 1.0f / static_cast<float>(fps);
        w.input.begin_touch(1, {100, 100});
        w.t.frames(1, dt);
        for (int frame = 1; frame <= fps; ++frame) {
            // Each position is computed from the start and not added up, so rounding does not
            // build up and the last one is x = 400 at every rate.
            w.input.move_touch(
                1, {100.0f + 300.0f * static_cast<float>(frame) / static_cast<float>(fps), 100.0f});
            w.t.frames(1, dt);
        }
        // The view must neither drift while the finger rests nor ease back after it lifts, since a
        // one-finger drag moves the resting orientation along.
        w.t.frames(10, dt);
        w.input.end_touch(1);
        w.t.frames(10, dt);
        EXPECT_TRUE(faces(cam.game_object(), 90.0f, 0.0f)) << "300 pixels at 0.3 degrees each";
    }
}

}  // namespace
}  // namespace hw::testing

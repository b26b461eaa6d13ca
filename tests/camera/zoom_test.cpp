// Zoom of the follow cameras: wheel and keys with their hold timers on the desktop, the two-finger
// pinch on the touch screen, and the bounds of the wanted distance.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "camera_test_world.h"

namespace hw::testing {
namespace {

/// zoomSmoothing this high makes the eased distance land on the wanted distance in every step,
/// so `distance` shows what the zoom input asked for.
constexpr float kInstantZoom = 1000.0f;

// One frame of wheel and key input for a fresh camera. The rows start from a distance of 5 and one
// zoom step is 1 long, so 4, 5 and 6 mean in, unmoved and out.
struct WheelKeyCase {
    const char* name;
    float notches;  ///< wheel turn of the frame (positive away from the player: zoom in)
    bool zoom_in_key;
    bool zoom_out_key;
    bool controllable;
    float expected;
};

TEST(DesktopZoom, OneStepOfZoomSpeedPerPhysicsStepWithZoomingOutWinning) {
    // The mixed rows pin down precedence: if opposite inputs were added up, wheel in plus the
    // zoom-out key would leave 5, but 6 is expected. The 7-notch row shows that only the sign of
    // the wheel turn matters, not its size.
    const WheelKeyCase cases[] = {
        {"wheel toward the player zooms out", -1.0f, false, false, true, 6.0f},
        {"wheel away zooms in", 1.0f, false, false, true, 4.0f},
        {"a big wheel turn still moves one zoomSpeed", 7.0f, false, false, true, 4.0f},
        {"zoom-in key", 0.0f, true, false, true, 4.0f},
        {"zoom-out key", 0.0f, false, true, true, 6.0f},
        {"wheel out and zoom-in key together zoom out only", -1.0f, true, false, true, 6.0f},
        {"wheel in and zoom-out key together zoom out only", 1.0f, false, true, true, 6.0f},
        {"both keys zoom out", 0.0f, true, true, true, 6.0f},
        {"not controllable ignores the wheel", -1.0f, false, false, false, 5.0f},
        {"not controllable ignores the keys", 0.0f, true, true, false, 5.0f},
    };
    for (const WheelKeyCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& cam =
            w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) { s.zoomSmoothing = kInstantZoom; });
        // One step without input settles the camera at 5, so a later change can only come from the
        // input.
        w.steps();
        cam.Controllable(c.controllable);
        if (c.notches != 0.0f) w.input.scroll(c.notches);
        if (c.zoom_in_key) w.input.press_key(cam.zoomInAlt);
        if (c.zoom_out_key) w.input.press_key(cam.zoomOutAlt);
        w.steps();
        EXPECT_FLOAT_EQ(cam.distance, c.expected) << c.name;
        // The hero stands at the origin and the camera straight behind it, so the camera's z has
        // to be the negated distance. This ties the number to the placed object.
        EXPECT_NEAR(cam.game_object().position().z, -c.expected, 1e-5f) << c.name;
        // The keys are not released, so these steps prolong the hold by only 0.06 s, which must
        // stay below the repeat delay. For the wheel rows they show that one notch is used up
        // after one step.
        w.steps(3);
        EXPECT_FLOAT_EQ(cam.distance, c.expected) << c.name << ": a short hold repeats nothing";
    }
}

TEST(DesktopZoom, APressOrAWheelNotchCountsOnceAtEveryFrameRate) {
    enum class Press { kZoomInKey, kZoomOutKey, kWheelIn, kWheelOut };
    for (Press press : {Press::kZoomInKey, Press::kZoomOutKey, Press::kWheelIn, Press::kWheelOut}) {
        for (int fps : {30, 60, 144}) {
            SCOPED_TRACE(static_cast<int>(press));
            SCOPED_TRACE(fps);
            CameraWorld w;
            GameObject& hero = w.hero();
            auto& cam =
                w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) { s.zoomSmoothing = kInstantZoom; });
            w.steps();
            const float dt = 1.0f / static_cast<float>(fps);
            for (int tap = 0; tap < 3; ++tap) {
                if (press == Press::kZoomInKey) w.input.press_key(cam.zoomInAlt);
                if (press == Press::kZoomOutKey) w.input.press_key(cam.zoomOutAlt);
                if (press == Press::kWheelIn) w.input.scroll(1.0f);
                if (press == Press::kWheelOut) w.input.scroll(-1.0f);
                // The input is down for exactly one frame. At 144 fps the key can be up again
                // before a physics step has run, and the press still has to count.
                w.t.frames(1, dt);
                if (press == Press::kZoomInKey) w.input.release_key(cam.zoomInAlt);
                if (press == Press::kZoomOutKey) w.input.release_key(cam.zoomOutAlt);
                // Five frames at 144 fps last about 35 ms, longer than one physics step, so each
                // tap is consumed before the next one begins.
                w.t.frames(5, dt);
            }
            // Starting from 5, three taps of 1 end at 2 going in and at 8 going out.
            const bool in = press == Press::kZoomInKey || press == Press::kWheelIn;
            EXPECT_FLOAT_EQ(cam.distance, in ? 2.0f : 8.0f) << "three taps, three steps of zoomSpeed";
        }
    }
}

struct HoldCase {
    const char* name;
    KeyCode key;
    // The sign also tells the check below which bound applies: negative runs into the minimum,
    // positive into the maximum.
    float step;   ///< change of the distance per zoom step
    float bound;  ///< minDistance or maxDistance the zoom runs into
};

TEST(DesktopZoom, AHeldKeyZoomsOnceThenEveryStepAfterTheDelayUpToTheBound) {
    // The hold timer counts frames of 0.02 s; a delay of 0.49 s keeps the test clear of the
    // float sum landing on either side of 0.5.
    const HoldCase cases[] = {
        {"zoom-in key runs down to minDistance", KeyCode::kHome, -1.0f, 1.5f},
        {"zoom-out key runs up to maxDistance", KeyCode::kEnd, 1.0f, 8.5f},
    };
    for (const HoldCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& cam = w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) {
            s.zoomSmoothing = kInstantZoom;
            s.zoomAltDelay = 0.49f;
            // Both bounds lie 3.5 from the start, so the last zoom step is cut short. Zooming in
            // gives 4 in frame 1, then 3, 2 and 1.5 in frames 26 to 28, where an unclamped step
            // would reach 1.
            s.minDistance = 1.5f;
            s.maxDistance = 8.5f;
        });
        w.steps();
        w.input.press_key(c.key);
        std::vector<float> seen;
        // The key stays down for all 30 frames, and the distance after each one is stored for the
        // comparison below, with frame 1 at index 0.
        for (int frame = 1; frame <= 30; ++frame) {
            w.steps();
            seen.push_back(cam.distance);
        }
        w.input.release_key(c.key);
        w.steps(5);

        // Frame 1 sees the key go down; the timer passes 0.49 s in the update of frame 25, so
        // frames 26 on zoom in every physics step until the bound.
        for (int frame = 1; frame <= 30; ++frame) {
            // Up to frame 25 only the first press has counted, so the distance stays one step away
            // from 5.
            float expected = 5.0f + c.step;
            if (frame >= 26) expected += c.step * static_cast<float>(frame - 25);
            expected = c.step < 0.0f ? std::max(expected, c.bound) : std::min(expected, c.bound);
            EXPECT_FLOAT_EQ(seen[static_cast<std::size_t>(frame - 1)], expected)
                << c.name << ", frame " << frame;
        }
        EXPECT_FLOAT_EQ(cam.distance, c.bound) << c.name << ": release stops the zoom";
    }
}

// Both the press and the hold time are ignored while control is off. With the key down throughout,
// regaining control must neither deliver the old press nor start repeating at once.
TEST(DesktopZoom, HoldingTheKeyWhileNotControllableDoesNotCount) {
    CameraWorld w;
    GameObject& hero = w.hero();
    auto& cam = w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) {
        s.zoomSmoothing = kInstantZoom;
        s.zoomAltDelay = 0.49f;
    });
    w.steps();
    cam.Controllable(false);
    w.input.press_key(cam.zoomOutAlt);
    // 40 steps are 0.8 s, well past the delay of 0.49 s, so a timer that ran without control would
    // already be due.
    w.steps(40);
    cam.Controllable(true);
    // 10 counted steps make 0.2 s, still short of the delay. The 20 that follow bring the total to
    // 0.6 s, past it.
    w.steps(10);
    EXPECT_FLOAT_EQ(cam.distance, 5.0f) << "the timer stood still while control was off";
    w.steps(20);
    EXPECT_GT(cam.distance, 5.0f) << "after 0.49 s of counted hold the key repeats";
}

struct BoundsCase {
    const char* name;
    float min_distance;
    float max_distance;
    bool controllable;
    float expected;
};

// The bounds change while the camera is running at 5, with no zoom input. The row without control
// shows that clamping does not depend on the player having control, unlike the wheel and keys.
TEST(OrbitBounds, AWantedDistanceOutsideChangedBoundsIsPulledBackInTheNextStep) {
    const BoundsCase cases[] = {
        {"lower maximum", 0.0f, 3.0f, true, 3.0f},
        {"raised minimum", 7.0f, 10.0f, true, 7.0f},
        {"lower maximum without control", 0.0f, 3.0f, false, 3.0f},
        {"bounds around the distance change nothing", 4.0f, 6.0f, true, 5.0f},
    };
    for (const BoundsCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& desktop =
            w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) { s.zoomSmoothing = kInstantZoom; });
        // Both camera types follow the same hero in one world and get the same bounds, so one
        // expected value serves for the two.
        auto& touch = w.camera<MobileSimpleRpgCamera>(
            &hero, [](MobileSimpleRpgCamera& s) { s.zoomSmoothing = kInstantZoom; });
        w.steps();
        desktop.minDistance = touch.minDistance = c.min_distance;
        desktop.maxDistance = touch.maxDistance = c.max_distance;
        desktop.Controllable(c.controllable);
        touch.Controllable(c.controllable);
        w.steps();
        EXPECT_FLOAT_EQ(desktop.distance, c.expected) << c.name << " (desktop)";
        EXPECT_FLOAT_EQ(touch.distance, c.expected) << c.name << " (touch)";
        // Widening the bounds again separates the two possible clamps. Had only the shown distance
        // been limited, the instant smoothing would take it straight back to 5 here instead of
        // leaving it at 3 or 7.
        desktop.minDistance = touch.minDistance = 0.0f;
        desktop.maxDistance = touch.maxDistance = 10.0f;
        w.steps();
        EXPECT_FLOAT_EQ(desktop.distance, c.expected) << c.name << ": the wanted distance itself was clamped";
    }
}

TEST(OrbitBounds, TheDistanceEasesTowardTheWantedOneAtTheZoomSmoothingRate) {
    CameraWorld w;
    GameObject& hero = w.hero();
    // This camera keeps its default smoothing, since the easing itself is measured. With a rate of
    // 16 and a step of 0.02 s the first step covers 0.32 of the gap from 5 to 6, giving 5.32.
    auto& cam = w.camera<SimpleRpgCamera>(&hero);
    w.steps();
    w.input.scroll(-1.0f);
    w.steps();
    EXPECT_FLOAT_EQ(cam.distance, 5.0f + 1.0f * 16.0f * 0.02f) << "one step covers 0.32 of the way";
    // If each step takes the same share of what is left, the gap shrinks by a factor of 0.68 per
    // step, so 100 more steps leave far less than the tolerance.
    w.steps(100);
    EXPECT_NEAR(cam.distance, 6.0f, 1e-4f);
}

/// Finger positions in pixels on one row of the screen.
Vector2 at_x(float x) {
    // A fixed y makes the spread of two fingers simply the difference of their x values.
    return {x, 300.0f};
}

struct PinchCase {
    const char* name;
    bool controllable;
    /// Drives the fingers; each entry is one frame: its real duration and the changes queued.
    std::vector<std::pair<float, std::function<void(InputService&)>>> frames;
    // Needs one entry per frame; the loop below asserts equal lengths before it indexes both
    // lists.
    std::vector<float> expected;  ///< distance after each frame
};

TEST(TouchZoom, PinchStepsMeasureTheChangeOfSpread) {
    // zoomSpeed 0.01: a change of 100 pixels in the spread moves the wanted distance by 1.
    const float step = 0.02f;
    // A quarter of a physics step, so touches can change in a frame in which no physics step runs.
    const float no_physics_step = 0.005f;
    const PinchCase cases[] = {
        {"fingers landing together store the spread, then the spread's change zooms",
         true,
         {{step,
           [](InputService& in) {
               // The spread of 200 is only stored. Growing to 300 adds 1 and gives 6, shrinking to
               // 250 takes off 0.5 and gives 5.5, and a frame without movement adds nothing.
               in.begin_touch(1, at_x(100));
               in.begin_touch(2, at_x(300));
           }},
          {step, [](InputService& in) { in.move_touch(2, at_x(400)); }},
          {step, [](InputService& in) { in.move_touch(2, at_x(350)); }},
          {step, [](InputService&) {}}},
         {5.0f, 6.0f, 5.5f, 5.5f}},
        {"pinching together brings the camera closer",
         true,
         {{step,
           [](InputService& in) {
               // The spread falls from 300 to 100, so 200 pixels at 0.01 take the distance from 5
               // to 3.
               in.begin_touch(1, at_x(100));
               in.begin_touch(2, at_x(400));
           }},
          {step, [](InputService& in) { in.move_touch(2, at_x(200)); }}},
         {5.0f, 3.0f}},
        {"fingers landing in a frame without a physics step are measured from where they landed",
         true,
         {{no_physics_step,
           [](InputService& in) {
               // The landing spread of 200 must be kept until a physics step uses it. The move to
               // 300 then shows as a full unit one frame later, rather than becoming the new
               // starting point.
               in.begin_touch(1, at_x(100));
               in.begin_touch(2, at_x(300));
           }},
          {step, [](InputService& in) { in.move_touch(2, at_x(400)); }},
          {step, [](InputService&) {}}},
         {5.0f, 5.0f, 6.0f}},
        {"a spread after the landing within one step zooms in the next step",
         true,
         {{no_physics_step,
           [](InputService& in) {
               // The spread goes from 700 over 750 to 800 before the zoom shows. Measuring from
               // the landing gives 100 pixels and 6; measuring from the middle position would give
               // only 5.5.
               in.begin_touch(1, at_x(100));
               in.begin_touch(2, at_x(800));
           }},
          {no_physics_step, [](InputService& in) { in.move_touch(2, at_x(850)); }},
          {step, [](InputService& in) { in.move_touch(2, at_x(900)); }},
          {step, [](InputService&) {}}},
         {5.0f, 5.0f, 5.0f, 6.0f}},
        {"a later gesture landing between physics steps is not measured against the earlier one",
         true,
         {{step,
           [](InputService& in) {
               // The first gesture leaves a spread of 250, the second lands at 100 and opens to
               // 120. Only those 20 pixels may count, giving 5.2; compared with the old 250 the
               // camera would jump closer.
               in.begin_touch(1, at_x(100));
               in.begin_touch(2, at_x(350));
           }},
          {step,
           [](InputService& in) {
               in.end_touch(1);
               in.end_touch(2);
           }},
          {step, [](InputService&) {}},
          {no_physics_step,
           [](InputService& in) {
               in.begin_touch(3, at_x(100));
               in.begin_touch(4, at_x(200));
           }},
          {step, [](InputService& in) { in.move_touch(4, at_x(220)); }},
          {step, [](InputService&) {}}},
         {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.2f}},
        {"three fingers do not pinch",
         true,
         {{step,
           [](InputService& in) {
               // Fingers 1 and 2 go from 200 to 500 pixels apart, which would add 3 if the first
               // two touches were used despite the third.
               in.begin_touch(1, at_x(100));
               in.begin_touch(2, at_x(300));
               in.begin_touch(3, at_x(500));
           }},
          {step, [](InputService& in) { in.move_touch(2, at_x(600)); }}},
         {5.0f, 5.0f}},
        {"not controllable ignores the pinch",
         false,
         {{step,
           [](InputService& in) {
               in.begin_touch(1, at_x(100));
               in.begin_touch(2, at_x(300));
           }},
          {step, [](InputService& in) { in.move_touch(2, at_x(400)); }}},
         {5.0f, 5.0f}},
    };
    for (const PinchCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& cam = w.camera<MobileSimpleRpgCamera>(&hero, [](MobileSimpleRpgCamera& s) {
            s.zoomSmoothing = kInstantZoom;
            s.zoomSpeed = 0.01f;
        });
        w.steps();
        cam.Controllable(c.controllable);
        ASSERT_EQ(c.frames.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // The touch changes are queued before the frame runs, so that frame already sees them.
            c.frames[i].second(w.input);
            w.t.frames(1, c.frames[i].first);
            EXPECT_NEAR(cam.distance, c.expected[i], 1e-4f) << c.name << ", frame " << i + 1;
        }
    }
}

// Each gesture opens from 200 to 300 pixels in three moves and is worth 1. Six of them take the
// distance from 2 to 8, however the moves fall between physics steps.
TEST(TouchZoom, EveryPinchCountsTheSameAtEveryFrameRate) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        CameraWorld w;
        GameObject& hero = w.hero();
        auto& cam = w.camera<MobileSimpleRpgCamera>(&hero, [](MobileSimpleRpgCamera& s) {
            s.zoomSmoothing = kInstantZoom;
            s.zoomSpeed = 0.01f;
            s.distance = 2.0f;
        });
        w.steps();
        const float dt = 1.0f / static_cast<float>(fps);
        for (int gesture = 0; gesture < 6; ++gesture) {
            // Finger ids and landing positions repeat in every gesture. If the last spread of 300
            // were carried over, landing at 200 would undo the zoom just made.
            w.input.begin_touch(1, at_x(100));
            w.input.begin_touch(2, at_x(300));
            w.t.frames(1, dt);
            for (int x : {330, 360, 400}) {
                w.input.move_touch(2, at_x(static_cast<float>(x)));
                w.t.frames(1, dt);
            }
            w.input.end_touch(1);
            w.input.end_touch(2);
            // Three frames at 144 fps last about 20.8 ms, just over one physics step, so the final
            // move is consumed before the next landing.
            w.t.frames(3, dt);
        }
        EXPECT_NEAR(cam.distance, 8.0f, 1e-4f) << "six spreads of 100 pixels at 0.01 each";
    }
}

}  // namespace
}  // namespace hw::testing

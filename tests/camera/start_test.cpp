// Start-up of the follow cameras: the warning without a target, waiting for one, and following.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_test_world.h"

namespace hw::testing {
namespace {

/// What one camera class says and does without a target, then with one.
template <class Cam>
void waits_for_a_target(const std::string& warning) {
    CameraWorld w;
    // The start position lies away from the origin on every axis, so a camera that moved without a
    // target would show.
    auto& cam = w.camera<Cam>(nullptr, {}, {3.0f, 4.0f, 5.0f});
    w.steps(5);
    // Five steps and exactly one entry: a warning repeated per frame would make the vectors
    // differ.
    EXPECT_EQ(w.t.log->texts(LogLevel::kWarning), std::vector<std::string>{warning});
    EXPECT_EQ(cam.game_object().position(), (Vector3{3.0f, 4.0f, 5.0f})) << warning << ": the camera stays";
    EXPECT_EQ(cam.game_object().rotation(), Quaternion::kIdentity);

    GameObject& hero = w.hero({10.0f, 0.0f, 0.0f});
    cam.target = hero.ref();
    w.steps();
    // With the default distance of 5 and no turn, the hero at x = 10 puts the camera at (10, 0,
    // -5). It has to jump there from (3, 4, 5) in one step; easing would miss the tolerance.
    EXPECT_LT(hw::distance(cam.game_object().position(), Vector3{10.0f, 0.0f, -5.0f}), 1e-5f)
        << warning << ": follows from the first step with a target";
    EXPECT_EQ(w.t.log->texts(LogLevel::kWarning).size(), 1u) << "warned once";
}

TEST(CameraStart, WithoutATargetEachCameraWarnsOnceAndWaits) {
    waits_for_a_target<SimpleRpgCamera>("SimpleRpgCamera: No initial target set");
    waits_for_a_target<MobileSimpleRpgCamera>("MobileSimpleRpgCamera: No initial target set");
}

TEST(CameraStart, TheFirstStepPlacesTheCameraAtTheStartingDistanceAndOrientation) {
    CameraWorld w;
    GameObject& hero = w.hero({1.0f, 2.0f, 3.0f});
    auto& cam = w.camera<SimpleRpgCamera>(&hero, [](SimpleRpgCamera& s) {
        s.distance = 4.0f;
        s.originRotation = {90.0f, 30.0f};
        s.targetOffset = {0.5f, 1.5f};
    });
    w.steps();
    EXPECT_TRUE(w.t.log->texts(LogLevel::kWarning).empty());
    const Quaternion r = orbit(90.0f, 30.0f);
    EXPECT_TRUE(approximately_equal(cam.game_object().rotation(), r, 1e-3f));
    // The sideways offset and the distance turn with the camera, so they go through the rotation.
    // The height offset of 1.5 is added afterwards along the world's up axis, so the pitch does
    // not tilt it.
    const Vector3 expected =
        Vector3{1.0f, 2.0f, 3.0f} + r * Vector3{0.5f, 0.0f, -4.0f} + Vector3{0.0f, 1.5f, 0.0f};
    EXPECT_LT(hw::distance(cam.game_object().position(), expected), 1e-5f);
    EXPECT_FLOAT_EQ(cam.distance, 4.0f);
}

}  // namespace
}  // namespace hw::testing

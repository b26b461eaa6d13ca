// The chase camera: where it sits behind the car, in world space whether or not it is the car's
// child, and what it does without a target.

#include <gtest/gtest.h>

#include "vehicle_test_world.h"

namespace hw::testing {
namespace {

/// A chase camera on its own root object, following `car` with the settings of `like`.
VehicleCamera& loose_camera(VehicleWorld& w, GameObject& car, const VehicleCamera& like) {
    GameObject& object = w.t.world.create_object("Loose camera");
    object.add_component<Camera>();
    auto scope = w.t.world.build_scope();
    auto& camera = object.add_script<VehicleCamera>();
    // Set by hand because this object has no parent to fall back on as the default target.
    camera.target = car.ref();
    // The settings are copied from `like` so that both cameras ease at the same rate toward the
    // same spot, and any difference between them comes from parenting alone.
    camera.distance = like.distance;
    camera.height = like.height;
    camera.look_height = like.look_height;
    camera.smoothing = like.smoothing;
    return camera;
}

TEST(VehicleCamera, SitsBehindAndAboveTheCarAndLooksAtIt) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Sedan", {0.0f, 0.5f, 0.0f}, Quaternion::angle_axis(40.0f, Vector3::kUp));
    GameObject* eye = car.find_child("VmkCamera");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->tag(), "VmkCamera");
    auto* chase = eye->get_component<VehicleCamera>();
    ASSERT_NE(chase, nullptr);
    // Without smoothing the camera sits exactly on its goal, so the position can be compared to a
    // millimetre. The car is turned by 40 degrees so that an offset taken along the world axes
    // would be noticed.
    chase->smoothing = 0.0f;
    w.play(2.0f);
    const Vector3 nose = car.forward();
    // The nose direction is flattened onto the ground before use, so a car that pitches does not
    // lift or sink the camera.
    const Vector3 behind = -Vector3{nose.x, 0.0f, nose.z}.normalized();
    const Vector3 expected = car.position() + behind * chase->distance + Vector3::kUp * chase->height;
    EXPECT_LT(distance(eye->position(), expected), 1e-3f);
    const Vector3 look = (car.position() + Vector3::kUp * chase->look_height - eye->position()).normalized();
    // A dot product above 0.9999 means the view is less than about 0.8 degrees off.
    EXPECT_GT(dot(eye->forward(), look), 0.9999f);
}

// A child object is carried along by its parent, so easing its local position would give a
// different path from easing in world space. The loose camera has no parent and serves as the
// reference: both must agree on every frame while the car speeds up and turns.
TEST(VehicleCamera, AChildCameraEasesInWorldSpaceLikeALooseOne) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Racer", {0.0f, 0.5f, 0.0f});
    GameObject& child = *car.find_child("VmkCamera");
    const VehicleCamera& chase = *child.get_component<VehicleCamera>();
    // With zero smoothing both cameras would sit on their goal and the comparison would prove
    // nothing about easing.
    ASSERT_GT(chase.smoothing, 0.0f);
    VehicleCamera& loose = loose_camera(w, car, chase);
    w.play(0.5f);
    w.hold(1.0f, 0.4f);
    float lag = 0.0f;
    // Four seconds in 0.02 s frames, compared after each one, so a jump that lasts a single frame
    // is caught too.
    for (int i = 0; i < 4 * 50; ++i) {
        w.play(0.02f);
        ASSERT_LT(distance(child.position(), loose.game_object().position()), 1e-3f) << "frame " << i;
        ASSERT_LT(angle(child.rotation(), loose.game_object().rotation()), 0.05f) << "frame " << i;
        lag = std::fmax(lag, distance(child.position(), car.position()));
    }
    EXPECT_GT(lag, 7.0f) << "at speed a smoothed camera falls back beyond its resting distance";
}

// Drives straight for 3 s, turns hard right for 1.5 s and straightens for half a second before
// looking. The start at z = -200 leaves room for the run.
TEST(VehicleCamera, SwingsBehindWithinHalfASecondOfATurnAndLooksIntoIt) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Hatch", {0.0f, 0.5f, -200.0f});
    GameObject& eye = *car.find_child("VmkCamera");
    w.play(0.5f);
    w.hold(1.0f);
    w.play(3.0f);
    w.hold(1.0f, 1.0f);
    w.play(1.5f);
    w.hold(1.0f, 0.0f);
    w.play(0.5f);
    const Vector3 nose = car.forward();
    const Vector3 to_car = car.position() - eye.position();
    const Vector3 seen = Vector3{to_car.x, 0.0f, to_car.z}.normalized();
    // 0.985 allows about 10 degrees between the car's nose and the line from the camera to the
    // car, both flattened to the ground.
    EXPECT_GT(dot(seen, Vector3{nose.x, 0.0f, nose.z}.normalized()), 0.985f)
        << "half a second after the turn the camera sits straight behind";
    w.hold(1.0f, 1.0f);
    w.play(0.6f);
    const Vector3 right = car.right();
    // A view straight along the nose would give 0 here; 0.02 asks for a little over one degree
    // toward the car's right.
    EXPECT_GT(dot(eye.forward(), right), 0.02f) << "in a right turn it looks a little to the right";
}

TEST(VehicleCamera, PullsInFrontOfAWallBehindTheCar) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Hatch", {0.0f, 0.5f, 0.0f});
    // The face toward the car is at z = -3.5 + 0.25 = -3.25, the limit checked below. The car
    // faces +z, so its camera belongs on the wall's side.
    w.box("Wall", {0.0f, 2.0f, -3.5f}, {20.0f, 4.0f, 0.5f});
    GameObject& eye = *car.find_child("VmkCamera");
    w.play(1.0f);
    EXPECT_GT(eye.position().z, -3.25f) << "the camera stays on the car's side of the wall";
    EXPECT_LT(eye.position().z, 0.0f);
}

TEST(VehicleCamera, TheLookAxisGlancesToTheSide) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Sedan", {0.0f, 0.5f, 0.0f});
    GameObject& eye = *car.find_child("VmkCamera");
    w.play(1.0f);
    w.input.set_axis("Look X", 1.0f);
    w.play(1.0f);
    // The car stands at x = 0 facing +z, so to look right, toward +x, the camera has to move round
    // to negative x. Once the axis is released it must return to the centre line.
    EXPECT_LT(eye.position().x, -3.0f) << "a full right tilt swings the camera round to look right";
    EXPECT_GT(eye.forward().x, 0.5f);
    w.input.release_axis("Look X");
    w.play(1.5f);
    EXPECT_NEAR(eye.position().x, 0.0f, 0.1f);
}

TEST(VehicleCamera, TheParentIsTheDefaultTarget) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Hatch", {0.0f, 0.5f, 0.0f});
    auto* chase = car.find_child("VmkCamera")->get_component<VehicleCamera>();
    w.play(0.1f);
    // The test never sets a target; after a few frames the script itself must hold a reference to
    // the parent car.
    EXPECT_EQ(chase->target.get(), &car);
}

TEST(VehicleCamera, WithItsTargetGoneItStaysPutAndWarnsOnce) {
    VehicleWorld w;
    w.ground();
    GameObject& car = w.car("Car Hatch", {0.0f, 0.5f, 0.0f});
    VehicleCamera& loose = loose_camera(w, car, *car.find_child("VmkCamera")->get_component<VehicleCamera>());
    w.play(0.5f);
    // The loose camera is a root of its own, so it outlives the car it follows.
    w.t.world.destroy(car.ref());
    w.play(0.02f);
    // Taken one frame after the car is destroyed, so the 2 s that follow must not move the camera
    // at all.
    const Vector3 left_at = loose.game_object().position();
    w.play(2.0f);
    EXPECT_EQ(loose.game_object().position(), left_at);
    const auto warnings = w.t.log->texts(LogLevel::kWarning);
    // Exactly one warning after two seconds of frames shows that the missing target is not
    // reported anew on each update. The check is fatal because `front()` needs an element.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("VehicleCamera on \"Loose camera\""), std::string::npos);
    EXPECT_TRUE(w.t.log->texts(LogLevel::kError).empty());
}

}  // namespace
}  // namespace hw::testing

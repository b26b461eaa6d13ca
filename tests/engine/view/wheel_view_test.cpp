// The cars' wheels as the renderer animates them: the front pair turns with the steering.

#include <gtest/gtest.h>

#include "engine/vehicle/vehicle_test_world.h"
#include "engine/view/gl_test_context.h"
#include "engine/view/mesh_library.h"
#include "engine/view/scene_renderer.h"

namespace hw::testing {
namespace {

constexpr int kWidth = 160, kHeight = 90;

TEST(WheelView, FrontWheelsTurnWithTheSteering) {
    GlTestContext context(false, kWidth, kHeight);
    ASSERT_TRUE(context.ok()) << context.error;
    VehicleWorld v;
    v.ground();
    GameObject& car = v.car("Car Hatch", Vector3{0.0f, 0.6f, 0.0f});
    // Low and ahead of the front left wheel, looking back at it.
    GameObject& eye = v.t.world.create_object("Eye");
    eye.set_position(Vector3{-2.2f, 0.4f, 3.5f});
    eye.add_component<Camera>().set_field_of_view(40.0f);
    eye.look_at(Vector3{-0.8f, 0.3f, 1.35f});
    v.play(1.0f);
    view::MeshLibrary meshes(std::string(HARVELWIND_SOURCE_DIR) + "/content/models", &v.t.world.log());
    TestFramebuffer framebuffer(kWidth, kHeight);
    ASSERT_TRUE(framebuffer.complete());
    view::SceneRenderer renderer(v.t.world, meshes, {});
    std::string error;
    ASSERT_TRUE(renderer.init(error)) << error;
    auto picture = [&] {
        framebuffer.bind();
        renderer.draw(kWidth, kHeight);
        framebuffer.bind();
        return view::read_framebuffer(kWidth, kHeight);
    };
    const auto straight = picture();
    EXPECT_EQ(picture(), straight) << "a car at rest draws the same twice";
    const Vector3 body_position = car.position();
    const Quaternion body_rotation = car.rotation();
    v.hold(0.0f, 1.0f, true);
    v.play(0.5f);
    ASSERT_GT(controller_of(car).steer_angle(), 10.0f);
    // Only the wheels may differ: the body goes back where it stood.
    car.set_position(body_position);
    car.set_rotation(body_rotation);
    const auto steered = picture();
    int changed = 0;
    for (std::size_t i = 0; i < straight.size(); ++i)
        if (straight[i] != steered[i]) ++changed;
    EXPECT_GT(changed, 40) << "the wheel must turn on the screen";
}

}  // namespace
}  // namespace hw::testing

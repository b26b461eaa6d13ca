// The wheel's ground ray: exact distances to boxes of any size, placement, scale and centre, as
// the physics service measures them.

#include <gtest/gtest.h>

#include "engine/vehicle/wheel_probe.h"
#include "vehicle_test_world.h"

namespace hw::testing {
namespace {

struct ProbeCase {
    const char* label;
    Vector3 scale;
    Quaternion tilt;
    Vector3 size;
    Vector3 centre;
    Vector3 over;  ///< where above the top face the ray starts, in world units
};

/// Every case is a box whose top face passes through the origin, tilted by `tilt`; a ray straight
/// down from `over` (on the face's normal through the origin) meets it at |over| along the normal.
const ProbeCase kProbeCases[] = {
    {"small level box", {1, 1, 1}, Quaternion::kIdentity, {4, 1, 4}, {0, -0.5f, 0}, {0, 0.6f, 0}},
    {"kilometre slab", {1, 1, 1}, Quaternion::kIdentity, {1000, 1, 1000}, {0, -0.5f, 0}, {0, 0.6f, 0}},
    {"tilted, scaled, off-centre",
     {2, 2, 0.5f},
     Quaternion::euler(8, 30, 4),
     {300, 0.5f, 800},
     {0, -0.25f, 0},
     {0, 0.45f, 0}},
};

TEST(WheelProbe, MeetsTheTopOfAnyBoxExactly) {
    for (const ProbeCase& c : kProbeCases) {
        SCOPED_TRACE(c.label);
        VehicleWorld w;
        GameObject& ground = w.t.world.create_object("Ground");
        ground.set_rotation(c.tilt);
        ground.set_local_scale(c.scale);
        auto& box = ground.add_component<BoxCollider>();
        box.set_size(c.size);
        box.set_center(c.centre);
        w.play(0.02f);
        const Vector3 normal = c.tilt * Vector3::kUp;
        const Vector3 origin = normal * c.over.y;
        RaycastHit hit;
        ASSERT_TRUE(vehicle::probe_ground(w.physics, origin, -normal, 1.0f, LayerMask::everything(), hit));
        EXPECT_NEAR(hit.distance, c.over.y, 1e-4f);
        EXPECT_LT(distance(hit.point, Vector3::kZero), 1e-3f);
        EXPECT_GT(dot(hit.normal, normal), 0.99999f);
        EXPECT_EQ(hit.object.get(), &ground);
        EXPECT_FALSE(
            vehicle::probe_ground(w.physics, origin, -normal, c.over.y * 0.9f, LayerMask::everything(), hit))
            << "a ray that stops short of the face finds nothing";
    }
}

}  // namespace
}  // namespace hw::testing

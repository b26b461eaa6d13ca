// The wheel's ground ray: exact distances to boxes of any size, placement, scale and centre, as
// the physics service measures them.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/vehicle/wheel_probe.h"
#include "vehicle_test_world.h"

namespace hw::testing {
namespace {

using Names = std::vector<std::string>;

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

/// Physics that is not the Bullet world: probe_ground_all falls back to one ray per wheel.
class CountingPhysics final : public Physics {
public:
    int rays = 0;
    void sync_placements() override {}
    Vector3 gravity() const override { return Vector3::kZero; }
    void set_gravity(Vector3) override {}
    bool layers_collide(int, int) const override { return true; }
    void set_layers_collide(int, int, bool) override {}
    void on_component_changed(Component&) override {}
    void on_component_removed(Component&) override {}
    CollisionFlags move_controller(CharacterController&, Vector3) override { return CollisionFlags::kNone; }

protected:
    bool cast_ray(Vector3 origin, Vector3, float max_distance, LayerMask, QueryTriggers,
                  RaycastHit* out) override {
        ++rays;
        if (origin.y > max_distance) return false;
        if (out) out->distance = origin.y;
        return true;
    }
    std::vector<RaycastHit> cast_ray_all(Vector3, Vector3, float, LayerMask, QueryTriggers) override {
        return {};
    }
    bool cast_line(Vector3, Vector3, LayerMask, QueryTriggers, RaycastHit*) override { return false; }
};

TEST(WheelProbe, AllWheelsAtOnceFindWhatEachWheelFindsAlone) {
    VehicleWorld w;
    w.box("Slab", {0, -0.5f, 0}, {40, 1, 40});
    w.box("Kerb", {1.2f, 0.1f, 0}, {0.4f, 0.2f, 6});
    w.box("Ramp", {-1.2f, 0.0f, 1.5f}, {2, 0.5f, 2}, Quaternion::euler(12, 0, 0));
    GameObject& rock = w.t.world.create_object("Rock");
    rock.set_position({-1.2f, 0.05f, -1.5f});
    rock.add_component<SphereCollider>().set_radius(0.3f);
    GameObject& pad = w.box("Pad", {0, 0.2f, 3}, {1, 0.4f, 1});
    pad.get_component<BoxCollider>()->set_trigger(true);
    w.play(0.02f);
    const std::vector<Vector3> mounts = {
        {1.2f, 0.5f, 0.0f},    // over the kerb
        {-1.2f, 0.6f, 1.5f},   // over the turned ramp
        {-1.2f, 0.6f, -1.5f},  // over the rock
        {0.0f, 0.6f, 3.0f},    // through the trigger pad, onto the slab
        {0.0f, 0.6f, 30.0f},   // past the slab's edge: nothing
        {std::numeric_limits<float>::quiet_NaN(), 0.6f, 0.0f},
        {0.0f, 0.0f, 0.0f},  // on the slab's face
    };
    std::vector<RaycastHit> together(mounts.size());
    bool found[7] = {};
    vehicle::probe_ground_all(w.physics, mounts, Vector3::kDown, 0.8f, LayerMask::everything(), together,
                              found);
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        SCOPED_TRACE(i);
        RaycastHit alone;
        const bool hit =
            vehicle::probe_ground(w.physics, mounts[i], Vector3::kDown, 0.8f, LayerMask::everything(), alone);
        ASSERT_EQ(found[i], hit);
        if (!hit) continue;
        EXPECT_EQ(together[i].object.get(), alone.object.get());
        EXPECT_EQ(together[i].distance, alone.distance);
        EXPECT_EQ(together[i].point, alone.point);
        EXPECT_EQ(together[i].normal, alone.normal);
    }
    const Names expected = {"Kerb", "Ramp", "Rock", "Slab"};
    Names met;
    for (std::size_t i = 0; i < 4; ++i)
        met.push_back(found[i] ? together[i].object->name() : "none");
    EXPECT_EQ(met, expected);
    EXPECT_FALSE(found[4]);
    EXPECT_FALSE(found[5]) << "a NaN origin is refused";
    EXPECT_TRUE(found[6]);
    EXPECT_EQ(together[6].distance, 0.0f);

    CountingPhysics other;
    RaycastHit hits[2];
    bool other_found[2] = {};
    const Vector3 two[2] = {{0, 0.3f, 0}, {0, 2.0f, 0}};
    vehicle::probe_ground_all(other, two, Vector3::kDown, 1.0f, LayerMask::everything(), hits, other_found);
    EXPECT_EQ(other.rays, 2);
    EXPECT_TRUE(other_found[0]);
    EXPECT_FALSE(other_found[1]);
}

}  // namespace
}  // namespace hw::testing

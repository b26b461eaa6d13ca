// The ghost car's look: the recorded car's meshes in their places, with see-through copies of its
// paint and other materials, and nothing that collides or drives; an unknown car leaves the box.

#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "records/ghost_look.h"
#include "support/test_world.h"

namespace hw {
namespace {

struct GhostScene {
    GhostScene() {
        auto scope = t.world.build_scope();
        GameObject& car = t.world.create_template("Car Hatch");
        car.add_component<Rigidbody>();
        car.add_component<BoxCollider>();
        GameObject& body = t.world.create_template("Body");
        body.set_parent(&car, false);
        body.set_local_position({0.0f, 0.4f, 0.0f});
        auto& renderer = body.add_component<MeshRenderer>();
        renderer.set_mesh("car hatch");
        renderer.set_shared_materials({paint, glass});
        ghost = &t.world.create_object("Ghost car");
        // An uneven scale shows whether dress_ghost resets it: left in place, it would stretch the
        // child and lift the body from 0.4 to 0.4 × 1.3 = 0.52.
        ghost->set_local_scale({1.75f, 1.3f, 4.0f});
        ghost->add_component<MeshRenderer>().set_mesh("cube");
    }
    testing::TestWorld t;
    std::shared_ptr<Material> paint =
        std::make_shared<Material>("Paint Hatch", Color{0.8f, 0.1f, 0.1f, 1.0f});
    std::shared_ptr<Material> glass = std::make_shared<Material>("Car glass", Color{0.2f, 0.3f, 0.4f, 1.0f});
    GameObject* ghost = nullptr;
};

TEST(GhostLook, TheGhostWearsTheRecordedCarSeeThroughAndTouchesNothing) {
    GhostScene s;
    ASSERT_TRUE(dress_ghost(s.t.world, *s.ghost, "Car Hatch"));
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(s.ghost->children().size(), 1u);
    const GameObject& part = *s.ghost->children().front();
    EXPECT_FLOAT_EQ(part.local_position().y, 0.4f) << "the body sits where it sits in the car";
    const auto* renderer = part.get_component<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh(), "car hatch");
    ASSERT_EQ(renderer->material_count(), 2u);
    const Color painted = renderer->shared_materials()[0]->color();
    EXPECT_FLOAT_EQ(painted.r, 0.8f) << "the car's own paint";
    EXPECT_FLOAT_EQ(painted.a, kGhostOpacity);
    // This compares the shared pointers, not the colours, so fading the car's own material in
    // place would fail here even though the ghost would look right.
    EXPECT_NE(renderer->shared_materials()[0], s.paint) << "the car's paint itself stays opaque";
    EXPECT_FLOAT_EQ(s.paint->color().a, 1.0f);
    EXPECT_EQ(part.get_component<Collider>(), nullptr);
    EXPECT_EQ(part.get_component<Rigidbody>(), nullptr);
    EXPECT_EQ(s.ghost->get_component<Collider>(), nullptr);
    EXPECT_FALSE(s.ghost->get_component<MeshRenderer>()->enabled()) << "the stand-in box is off";
    EXPECT_FLOAT_EQ(s.ghost->local_scale().z, 1.0f);

    // A fresh scene is needed: the first box already has its renderer off and a child, which would
    // fail both checks below.
    GhostScene unknown;
    EXPECT_FALSE(dress_ghost(unknown.t.world, *unknown.ghost, "Car Submarine"));
    EXPECT_TRUE(unknown.ghost->get_component<MeshRenderer>()->enabled());
    EXPECT_TRUE(unknown.ghost->children().empty());
}

}  // namespace
}  // namespace hw

// Finding objects, hierarchy and placement, copies of templates, and references.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Two objects share a name and a tag, so the tests can tell which one wins: the earlier one while
// it is active, the later one once the canvas above the first is switched off.
TEST(Objects, FindByNameTagAndPathSeeOnlyActiveObjects) {
    TestWorld t;
    GameObject& canvas = t.world.create_object("Canvas");
    GameObject& finish = t.world.create_object("Finish");
    finish.set_parent(&canvas);
    GameObject& loose = t.world.create_object("Finish");
    loose.set_tag("finish");
    finish.set_tag("finish");

    EXPECT_EQ(t.world.find("Finish"), &finish) << "first in creation order";
    EXPECT_EQ(t.world.find("Canvas/Finish"), &finish);
    // In a path the parent's name has to match too; an object with the right last name is not
    // enough.
    EXPECT_EQ(t.world.find("Other/Finish"), nullptr);
    EXPECT_EQ(t.world.find_with_tag("finish"), &finish);
    EXPECT_EQ(canvas.find_child("Finish"), &finish);

    canvas.set_active(false);
    EXPECT_EQ(t.world.find("Finish"), &loose);
    EXPECT_EQ(t.world.find("Canvas/Finish"), nullptr);
    EXPECT_EQ(t.world.find_with_tag("finish"), &loose);
    EXPECT_EQ(t.world.find_all_with_tag("finish").size(), 1u);

    // Changing a tag or name takes effect in the next lookup. After the rename, the only scene
    // object still called "Finish" sits under the inactive canvas, so nothing is found.
    loose.set_tag("Player");
    EXPECT_EQ(t.world.find_with_tag("finish"), nullptr);
    EXPECT_EQ(t.world.find_with_tag("Player"), &loose);
    loose.set_name("Car");
    EXPECT_EQ(t.world.find("Car"), &loose);
    EXPECT_EQ(t.world.find("Finish"), nullptr);
    EXPECT_EQ(t.world.find_template("Finish"), nullptr) << "templates are not scene objects";
}

// The two stamps let code notice changes by comparing numbers: one covers the structure and
// descriptions of objects, the other their active flags. A change that leaves everything as it was
// must not move either.
TEST(Objects, HierarchyStampChangesWithTheTreeAndSwitchStampWithActiveFlags) {
    TestWorld t;
    TestWorld other;
    GameObject& canvas = t.world.create_object("Canvas");
    other.world.create_object("Canvas");
    // Both worlds were built by the same calls, yet their stamps differ, so a remembered stamp
    // from one world cannot be mistaken for the current one of another.
    EXPECT_NE(t.world.hierarchy_version(), other.world.hierarchy_version()) << "stamps are never shared";

    GameObject& panel = t.world.create_object("Panel");
    // One change together with the stamps it should move; a false flag demands that the stamp
    // stays the same.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool hierarchy;
        bool switches;
    };
    // The rows run in order and build on each other: "same name" and "same layer" repeat the row
    // before them, and "removal" completes the destroy. No row may use panel after that.
    const std::vector<Step> steps = {
        {"create", [&] { t.world.create_object("Spare"); }, true, false},
        {"re-parent", [&] { panel.set_parent(&canvas); }, true, false},
        {"rename", [&] { panel.set_name("Shop"); }, true, false},
        {"same name", [&] { panel.set_name("Shop"); }, false, false},
        {"retag", [&] { panel.set_tag("ui"); }, true, false},
        {"layer", [&] { panel.set_layer(5); }, true, false},
        {"same layer", [&] { panel.set_layer(5); }, false, false},
        {"component", [&] { panel.add_component<Camera>(); }, true, false},
        {"move",
         [&] {
             panel.set_position({1.0f, 2.0f, 3.0f});
         },
         false, false},
        {"switch off", [&] { canvas.set_active(false); }, false, true},
        {"switch off again", [&] { canvas.set_active(false); }, false, false},
        {"switch on", [&] { canvas.set_active(true); }, false, true},
        {"destroy", [&] { t.world.destroy(panel.ref()); }, true, false},
        {"removal", [&] { t.world.step(0.02f); }, true, false},
    };
    for (const Step& step : steps) {
        // Read again for each row, so a change is measured on its own and not together with the
        // earlier ones.
        const std::uint64_t hierarchy = t.world.hierarchy_version();
        const std::uint64_t switches = t.world.switch_version();
        step.change();
        EXPECT_EQ(t.world.hierarchy_version() != hierarchy, step.hierarchy) << step.what;
        EXPECT_EQ(t.world.switch_version() != switches, step.switches) << step.what;
    }
}

// With the parent at x = 10 and turned by 90 degrees, the child's local offset of 2 along z points
// along world +x, which puts it at x = 12, z = 0.
TEST(Objects, PlacementComposesParents) {
    TestWorld t;
    GameObject& parent = t.world.create_object("P");
    parent.set_position({10.0f, 0.0f, 0.0f});
    parent.set_rotation(Quaternion::euler(0.0f, 90.0f, 0.0f));
    GameObject& child = t.world.create_object("C");
    child.set_parent(&parent, false);
    child.set_local_position({0.0f, 0.0f, 2.0f});
    Vector3 p = child.position();
    EXPECT_NEAR(p.x, 12.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child.forward().x, 1.0f, 1e-5f) << "yaw 90 turns forward toward +x";

    // Passing true recalculates the local placement so that the child stays at x = 12 and keeps
    // its yaw of 90. Turning by -90 then brings forward back to +z.
    child.set_parent(nullptr, true);
    EXPECT_NEAR(child.position().x, 12.0f, 1e-5f) << "keeping the world placement";
    child.rotate_y(-90.0f);
    EXPECT_NEAR(child.forward().z, 1.0f, 1e-5f);
    // The target has the same x and y as the child and lies 5 units toward -z, so forward becomes
    // -z.
    child.look_at({12.0f, 0.0f, -5.0f});
    EXPECT_NEAR(child.forward().z, -1.0f, 1e-5f);

    // One bad coordinate refuses the whole position, leaving the old one in place with a single
    // warning.
    child.set_position({NAN, 0.0f, 0.0f});
    EXPECT_NEAR(child.position().x, 12.0f, 1e-5f);
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u);

    // This direction is allowed because the child has no parent by now. The opposite call would
    // then make each the ancestor of the other, so it is refused and the child stays a root.
    parent.set_parent(&child);
    child.set_parent(&parent);
    EXPECT_EQ(parent.parent(), &child);
    EXPECT_EQ(child.parent(), nullptr) << "a cycle is refused";
}

/// A pick-up template: refers to its own child, to an object outside, and to a component.
class Pickup final : public Script {
public:
    ObjectRef marker;
    ObjectRef outside;
    std::vector<ObjectRef> parts;
    Ref<Pickup> self;
    int value = 100;
    int awakes = 0;
    // Left out of fields below on purpose, to show what a copy does with a member that is not
    // listed.
    int private_counter = 0;

    void awake() { ++awakes; }

    template <class V>
    void fields(V& v) {
        v("marker", marker);
        v("outside", outside);
        v("parts", parts);
        v("self", self);
        v("value", value);
    }
};

// A reference to something inside the copied tree must lead to its counterpart in the copy, while
// one to something outside stays as it is. The list holds one of each, so the choice has to be
// made per element.
TEST(Copies, DeepCopyRedirectsInnerReferencesAndKeepsOuterOnes) {
    TestWorld t;
    GameObject& scene_thing = t.world.create_object("Outside");
    GameObject& coin = t.world.create_template("Coin");
    GameObject& marker = t.world.create_template("Marker");
    marker.set_parent(&coin);
    marker.set_local_position({0.0f, 1.0f, 0.0f});
    auto& pickup = coin.add_script<Pickup>();
    pickup.marker = marker;
    pickup.outside = scene_thing;
    pickup.parts = {marker, scene_thing};
    // A reference to a component rather than an object; it too must lead to the copy's own script
    // afterwards.
    pickup.self = pickup;
    pickup.value = 250;
    pickup.private_counter = 9;
    EXPECT_EQ(pickup.awakes, 0) << "templates never wake";

    GameObject& copy = t.world.instantiate(coin, {5.0f, 0.0f, 0.0f}, Quaternion::kIdentity);
    auto* copied = copy.get_component<Pickup>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->awakes, 1) << "awake before instantiate returns";
    EXPECT_EQ(copied->value, 250);
    // The template holds 9, so the 0 shows that the copy's script was newly made and then given
    // only its listed fields.
    EXPECT_EQ(copied->private_counter, 0) << "only the listed fields are copied";
    ASSERT_TRUE(copied->marker);
    EXPECT_EQ(copied->marker.get(), copy.find_child("Marker"));
    EXPECT_NE(copied->marker.get(), &marker);
    EXPECT_EQ(copied->outside.get(), &scene_thing);
    EXPECT_EQ(copied->parts[0].get(), copy.find_child("Marker"));
    EXPECT_EQ(copied->parts[1].get(), &scene_thing);
    EXPECT_EQ(copied->self.get(), copied);
    // The marker keeps its local height of 1 under the copy, which stands at height 0.
    EXPECT_NEAR(copy.find_child("Marker")->position().y, 1.0f, 1e-6f);
    EXPECT_NEAR(copy.position().x, 5.0f, 1e-6f);
    EXPECT_EQ(t.world.find("Coin"), &copy) << "the copy is a scene object";
}

TEST(Copies, CopyOfInactiveObjectIsInactiveAndCopyDuringUpdateStartsNextFrame) {
    /// Copies its template in update, once, and counts the starts of copies.
    class Factory final : public Script {
    public:
        ObjectRef original;
        GameObject* made = nullptr;
        void update() {
            // The pointer doubles as the "already done" mark, so later updates make no further
            // copies.
            if (!made) made = &world().instantiate(original);
        }
    };
    /// Counts its own start calls.
    class Starter final : public Script {
    public:
        int starts = 0;
        int updates = 0;
        void start() { ++starts; }
        void update() { ++updates; }
    };
    TestWorld t;
    GameObject& original = t.world.create_object("Original");
    original.add_script<Starter>();
    original.set_active(false);
    // Copied before any step while the original is off; the copy takes over the off flag itself,
    // not just the effect of an inactive parent.
    GameObject& inactive_copy = t.world.instantiate(original);
    EXPECT_FALSE(inactive_copy.active_self());

    // Switched on again so that the copy made by the factory is active, and its missing start can
    // only be due to being created in the middle of a frame.
    original.set_active(true);
    auto& factory = t.world.create_object("Factory").add_script<Factory>();
    factory.original = original;
    t.world.step(0.02f);
    ASSERT_NE(factory.made, nullptr);
    auto* starter = factory.made->get_component<Starter>();
    EXPECT_EQ(starter->starts, 0);
    t.world.step(0.02f);
    EXPECT_EQ(starter->starts, 1);
    // The first update comes in the same frame as the start, so both counters reach 1 together.
    EXPECT_EQ(starter->updates, 1);
    EXPECT_THROW(t.world.instantiate(ObjectRef{}), MissingReference);
}

// Tells apart three states of a handle: never assigned, assigned to a living object, and assigned
// to one that has since been removed.
TEST(References, StaleHandleReadsMissingEvenWhenTheSlotIsReused) {
    TestWorld t;
    ObjectRef first = t.world.create_object("First");
    t.world.destroy(first);
    // Destroying only marks the object; the step carries out the removal, so a new object can then
    // take over its slot.
    t.world.step(0.02f);
    ObjectRef second = t.world.create_object("Second");
    EXPECT_FALSE(first);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second->name(), "Second");
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(ObjectRef{}.is_set());
    // is_set only says that the handle was assigned once, and remains true after the object is
    // gone. Testing the handle itself tells whether the object still exists.
    EXPECT_TRUE(first.is_set());
}

}  // namespace
}  // namespace hw

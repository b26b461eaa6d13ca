// The garage's small scene scripts: the door, the "nos" reset and the object that removes itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/ItemsInScen.h"
#include "garage/dorgarage.h"
#include "garage/falsintrescens.h"
#include "platform/physics/box_collider.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A door trigger and two visitors: the player's car and a crate.
struct DoorFixture {
    // The door starts closed: dorOPEN is switched off by hand and dorclose stays active. The car
    // differs from the crate by its "Player" tag, which is what the door goes by.
    DoorFixture() {
        GameObject& trigger = t.world.create_object("DoorTrigger");
        trigger.add_component<BoxCollider>().set_trigger(true);
        door = &trigger.add_script<dorgarage>();
        door->dorclose = t.world.create_object("DoorClosed");
        door->dorOPEN = t.world.create_object("DoorOpen");
        door->dorOPEN->set_active(false);
        GameObject& car = t.world.create_object("Car");
        car.set_tag("Player");
        player = &car.add_component<BoxCollider>();
        crate = &t.world.create_object("Crate").add_component<BoxCollider>();
        t.frames(1);
    }
    // Delivers the hook straight to the door's object, so the visitors never have to be moved into
    // or out of the trigger.
    void send(Hook hook, Collider& visitor) { t.world.send_trigger(door->game_object(), hook, visitor); }
    // Both helpers look at both objects, so a half-switched door, with the two active or the two
    // inactive, counts as neither open nor closed.
    bool open() const { return door->dorOPEN->active_self() && !door->dorclose->active_self(); }
    bool closed() const { return !door->dorOPEN->active_self() && door->dorclose->active_self(); }

    TestWorld t;
    dorgarage* door = nullptr;
    Collider* player = nullptr;
    Collider* crate = nullptr;
};

TEST(GarageDoor, OpensForThePlayerOnly) {
    DoorFixture f;
    f.send(Hook::kTriggerEnter, *f.crate);
    EXPECT_TRUE(f.closed());
    f.send(Hook::kTriggerEnter, *f.player);
    EXPECT_TRUE(f.open());
    f.send(Hook::kTriggerExit, *f.player);
    EXPECT_TRUE(f.closed());
}

TEST(GarageDoor, AnyColliderLeavingClosesItOnThePlayer) {
    DoorFixture f;
    f.send(Hook::kTriggerEnter, *f.player);
    f.send(Hook::kTriggerEnter, *f.crate);
    // Leaving is not filtered by tag as entering is, so the crate's exit closes the door although
    // its enter did nothing.
    f.send(Hook::kTriggerExit, *f.crate);
    EXPECT_TRUE(f.closed()) << "the player is still inside, the crate left";
    f.send(Hook::kTriggerStay, *f.player);
    EXPECT_TRUE(f.closed()) << "staying does not reopen it";
}

TEST(ItemsInScen, StoresZeroUnderNosWhenItsSceneStarts) {
    TestWorld t;
    // A value other than 0 is stored first, otherwise the reset could not be seen.
    t.world.prefs().set_int(progress::kNosKey, 7);
    ItemsInScen& items = t.world.create_object("Items").add_script<ItemsInScen>();
    items.nos1 = t.world.create_object("Nos1");
    items.nos2 = t.world.create_object("Nos2");
    items.nos2->set_active(false);
    // Adding the script leaves the stored value alone; the reset comes with the first frame.
    EXPECT_EQ(t.world.prefs().get_int(progress::kNosKey), 7);
    t.frames(1);
    EXPECT_EQ(t.world.prefs().get_int(progress::kNosKey), 0);
    // One object starts active and the other inactive, and both keep their state, so a switch in
    // either direction would be noticed.
    EXPECT_TRUE(items.nos1->active_self());
    EXPECT_FALSE(items.nos2->active_self());
}

TEST(Falsintrescens, RemovesItsObjectTwoSecondsAfterItsSceneStarts) {
    TestWorld t;
    GameObject& notice = t.world.create_object("Notice");
    notice.add_script<falsintrescens>();
    GameObject& child = t.world.create_object("Text");
    child.set_parent(&notice);
    // An ObjectRef tests false once its object is gone, so it can still be asked after the
    // removal, when the plain references must no longer be used.
    ObjectRef notice_ref = notice;
    ObjectRef child_ref = child;
    // The first frame starts the scene and does not count towards the wait. Seven more frames of
    // 0.25 s make 1.75 s, and the eighth makes 2 s.
    t.frames(1, 0.25f);
    t.frames(7, 0.25f);
    EXPECT_TRUE(notice_ref) << "1.75 s after the start";
    t.frames(1, 0.25f);
    EXPECT_FALSE(notice_ref) << "2 s after the start";
    EXPECT_FALSE(child_ref);
    t.frames(20, 0.25f);
    EXPECT_TRUE(t.log->lines().empty());
}

}  // namespace
}  // namespace hw

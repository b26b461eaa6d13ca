// The physics service: construction, settings and the components' notifications.

#include "engine/physics/bullet_physics.h"

#include <string>

#include "engine/physics/bullet_convert.h"
#include "platform/physics/all.h"
#include "platform/physics/value_text.h"

namespace hw {

// Carries the physics settings and turns component notifications into work on the records that tie
// scene objects to Bullet objects. Changed and adopted objects go through refresh, removed
// components through drop. Gravity is stored in the Bullet world and layer pairs in its layer
// table, so neither has a second copy here.
BulletPhysics::BulletPhysics(World& world) : world_(world), bullet_(std::make_unique<bullet::BulletWorld>()) {
    bullet_->world.setForceUpdateAllAabbs(false);
}

BulletPhysics::~BulletPhysics() {
    // Bullet keeps plain pointers to its collision objects, so every record is detached before
    // clear() destroys it.
    for (auto& [serial, record] : records_)
        detach(*record);
    records_.clear();
    record_lists_stale_ = true;
}

Vector3 BulletPhysics::gravity() const {
    return bullet::to_hw(bullet_->world.getGravity());
}

void BulletPhysics::set_gravity(Vector3 gravity) {
    if (!physics_text::finite(gravity)) {
        world_.log().warning(
            physics_text::refused("Physics.set_gravity: gravity", gravity, "it must be finite"));
        return;
    }
    bullet_->world.setGravity(bullet::to_bt(gravity));
    for (auto& [serial, record] : records_)
        if (record->body_part && record->body_part->dynamic()) record->body_part->object->activate(true);
}

bool BulletPhysics::layers_collide(int a, int b) const {
    return bullet_->layers.collide(a, b);
}

void BulletPhysics::set_layers_collide(int a, int b, bool collide) {
    if (!LayerMask::is_valid_layer(a) || !LayerMask::is_valid_layer(b)) {
        std::string line = "Physics.set_layers_collide: layers ";
        line += std::to_string(a);
        line += " and ";
        line += std::to_string(b);
        line += " refused: layers are 0 to 31";
        world_.log().warning(line);
        return;
    }
    if (bullet_->layers.collide(a, b) == collide) return;
    bullet_->layers.set(a, b, collide);
    // The pair rules are asked only when the broadphase meets a new pair, so pairs it already
    // holds would keep the old answer. Adding the records again makes it meet them afresh.
    for (auto& [serial, record] : records_)
        if (record->layer == a || record->layer == b) readd(*record);
}

void BulletPhysics::on_component_changed(Component& component) {
    refresh(component.game_object());
}

void BulletPhysics::on_component_removed(Component& component) {
    // Exits are delivered only between frame begin and frame end; outside a frame the overlaps end
    // silently.
    drop(component.game_object(), frame_open_);
    // The map is keyed by address, so a stale entry could give its id to a later collider
    // allocated at the same place.
    if (auto* collider = dynamic_cast<Collider*>(&component)) serials_.erase(collider);
}

void BulletPhysics::adopt_scene() {
    std::vector<GameObject*> stack;
    for (GameObject* root : world_.scene_roots())
        stack.push_back(root);
    // The stack is popped from the back, so roots and children go in reversed to come out in scene
    // order, parents first: roots A and B, with C under A, are visited as A, C, B.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        if (!object->get_components<Collider>().empty() || object->get_component<Rigidbody>())
            refresh(*object);
        const auto& children = object->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
}

int BulletPhysics::bullet_object_count() const {
    return bullet_->world.getNumCollisionObjects();
}

}  // namespace hw

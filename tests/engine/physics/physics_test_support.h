#pragma once
// A world with the Bullet physics world installed, scene-building helpers, and a script that
// writes every physics event it receives to a journal.

#include <string>
#include <vector>

#include "engine/physics/install_physics.h"
#include "platform/physics/all.h"
#include "support/test_world.h"

namespace hw::testing {

/// Writes each physics event of its object as "<object>.<event> <other object>" to a journal.
class PhysicsJournal final : public Script {
public:
    std::vector<std::string>* journal = nullptr;

    void on_trigger_enter(Collider& other) { note("enter", other); }
    void on_trigger_stay(Collider& other) { note("stay", other); }
    void on_trigger_exit(Collider& other) { note("exit", other); }
    void on_collision_enter(Collision& collision) {
        collisions.push_back(collision);
        note("collide", *collision.collider);
    }
    void on_controller_collider_hit(ControllerColliderHit& hit) { hits.push_back(hit); }

    std::vector<Collision> collisions;
    std::vector<ControllerColliderHit> hits;

private:
    void note(const char* event, Collider& other) {
        if (journal)
            journal->push_back(game_object().name() + "." + event + " " + other.game_object().name());
    }
};

/// A TestWorld with physics, plus a journal shared by the PhysicsJournal scripts it adds.
struct PhysicsWorld {
    TestWorld t;
    Physics& physics = install_physics(t.world);
    std::vector<std::string> journal;

    /// Runs `count` frames of one fixed step each.
    void steps(int count) { t.frames(count, t.world.fixed_delta_time()); }
    /// Adds a journal script to `object`.
    PhysicsJournal& listen(GameObject& object) {
        auto& script = object.add_script<PhysicsJournal>();
        script.journal = &journal;
        return script;
    }
    /// The journal's lines since the last call, cleared.
    std::vector<std::string> take() {
        std::vector<std::string> lines;
        lines.swap(journal);
        return lines;
    }

    /// A static box of `size` centred at `position`.
    GameObject& box(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& object = t.world.create_object(name);
        object.set_position(position);
        object.add_component<BoxCollider>().set_size(size);
        return object;
    }
    /// The ground: a static 40 x 1 x 40 slab whose top face is at y = 0.
    GameObject& ground() { return box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }
    /// A trigger box of `size` centred at `position`.
    GameObject& trigger(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& object = box(name, position, size);
        object.get_component<BoxCollider>()->set_trigger(true);
        return object;
    }
    /// A sphere of radius 0.5 with a body of mass 1 at `position`.
    GameObject& ball(const std::string& name, Vector3 position, bool kinematic = false) {
        GameObject& object = t.world.create_object(name);
        object.set_position(position);
        object.add_component<SphereCollider>();
        object.add_component<Rigidbody>().set_kinematic(kinematic);
        return object;
    }
    /// A mover with radius 0.5 and height 2 whose object's origin is at its feet.
    CharacterController& walker(const std::string& name, Vector3 feet) {
        GameObject& object = t.world.create_object(name);
        object.set_position(feet);
        auto& mover = object.add_component<CharacterController>();
        mover.set_center({0.0f, 1.0f, 0.0f});
        return mover;
    }
};

}  // namespace hw::testing

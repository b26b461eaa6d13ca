#pragma once
// The player's car in a physics world, and balls thrown at it: the collisions that cost health
// or a life in a level. Shared by the health and hit-counter tests.

#include <string>
#include <vector>

#include "engine/physics/install_physics.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

namespace hw::testing {

/// "1" for an active object, "0" for an inactive one, "x" for a missing one, per object in order.
inline std::string states(const std::vector<ObjectRef>& objects) {
    std::string text;
    for (const ObjectRef& object : objects)
        text += !object ? 'x' : object->active_self() ? '1' : '0';
    return text;
}

/// Sets each object's active flag from a "1"/"0" string.
inline void set_states(const std::vector<ObjectRef>& objects, const std::string& flags) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->set_active(flags[i] == '1');
}

/// A world with Bullet physics and the player's car: a solid 2 x 1 x 4 box tagged "Player" at the
/// origin, without a body (the balls are the moving side). Frames are one fixed step long.
struct CarArena {
    static constexpr float kStep = 0.02f;

    TestWorld t;
    GameObject& car;

    CarArena() : car(t.world.create_object("Car")) {
        install_physics(t.world);
        car.set_tag("Player");
        car.add_component<BoxCollider>().set_size({2.0f, 1.0f, 4.0f});
    }

    /// Throws a ball tagged `tag` at the car from each x in `sides` at once (1.5 units from the
    /// car's side at 10 units/s, so balls from both sides hit in the same physics step), waits
    /// until they have bounced off and removes them. Takes 16 frames.
    void throw_at_car(const std::string& tag, const std::vector<float>& sides = {-3.0f}) {
        std::vector<ObjectRef> balls;
        for (float x : sides) {
            GameObject& ball = t.world.create_object("Ball");
            ball.set_tag(tag);
            ball.set_position({x, 0.0f, 0.0f});
            ball.add_component<SphereCollider>();
            auto& body = ball.add_component<Rigidbody>();
            body.set_use_gravity(false);
            body.set_velocity({x < 0.0f ? 10.0f : -10.0f, 0.0f, 0.0f});
            balls.push_back(ball);
        }
        t.frames(15, kStep);
        for (const ObjectRef& ball : balls)
            t.world.destroy(ball);
        t.frames(1, kStep);
    }
    /// Runs frames until the world's game time reaches `seconds`.
    void run_until(double seconds) {
        while (t.world.time() < seconds)
            t.world.step(kStep);
    }
};

}  // namespace hw::testing

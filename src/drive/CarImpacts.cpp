// Tells the driving events of the hits the player's car takes.

#include "drive/CarImpacts.h"

#include <cmath>

#include "platform/drive_events.h"
#include "platform/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hw {

namespace {

/// Contacts whose normal points at least this much up are the ground or a ramp under the car.
constexpr float kGroundNormal = 0.7f;

}  // namespace

void CarImpacts::fixed_update() {
    const Rigidbody* body = game_object().get_component<Rigidbody>();
    if (!body) return;
    const float speed = body->velocity().magnitude();
    if (pending_) {
        pending_ = false;
        const float lost = (speed_before_ - speed) * 3.6f;
        if (lost >= minSpeedLost) {
            if (DriveEvents* events = world().service<DriveEvents>()) {
                DriveEvent event;
                event.kind = DriveEventKind::Hit;
                event.position = where_;
                event.impulse = impulse_;
                event.speed_lost = lost;
                events->raise(world(), event);
            }
        }
    }
    speed_before_ = speed;
}

void CarImpacts::on_collision_enter(Collision& collision) {
    if (collision.normal.y >= kGroundNormal) return;
    const Rigidbody* body = game_object().get_component<Rigidbody>();
    const float mass = body ? body->mass() : 0.0f;
    const float impulse = mass * std::fabs(dot(collision.relative_velocity, collision.normal));
    if (pending_ && impulse <= impulse_) return;
    pending_ = true;
    impulse_ = impulse;
    where_ = collision.contacts.empty() ? game_object().position() : collision.contacts.front().point;
}

}  // namespace hw

#pragma once
// The heads-up line: what a player sees of the car or character on a phone's screen, as text.

#include <optional>
#include <string>
#include <vector>

#include "platform/world.h"

namespace hw {

/// The player's car or character and what the scene's scripts hold about it now.
struct HeadsUp {
    enum class Body { kCar, kCharacter };
    Body body = Body::kCar;
    std::string path;            ///< the player object's path
    Vector3 position;            ///< world position, metres
    float heading = 0.0f;        ///< compass degrees of its nose: 0 north (+z), 90 east (+x)
    float speed_kmh = 0.0f;      ///< speed over the ground and up, km/h
    std::optional<int> health;   ///< the `Health` script's CurrentHealth, when one is in play
    std::optional<int> lives;    ///< the `khon` script's hits left, when one is in play
    std::string stage;           ///< the mission stage in play or next ("" when none)
    std::optional<float> clock;  ///< seconds left on the running mission clock
    std::string next;            ///< path of the nearest active mission trigger ("" none)
    float next_bearing = 0.0f;   ///< compass degrees toward it
    float next_distance = 0.0f;  ///< metres to it over the ground
};

/// The active, not-removed object tagged "Player" that is a car (Rigidbody) or, failing that, a
/// character (CharacterController); nullptr when the scene has neither.
GameObject* player_object(World& world);
/// The heads-up state of the scene now, or nothing when no player car or character is in it.
std::optional<HeadsUp> read_heads_up(World& world);
/// The heads-up state as the console prints it: one line for the body, one for the mission and
/// the next trigger (left out when the scene has no mission trigger or clock).
std::vector<std::string> heads_up_lines(const HeadsUp& heads_up);
/// A number with one decimal ("12.5", "-0.3").
std::string one_decimal(double value);

}  // namespace hw

// The heads-up line of the console.

#include "harness/heads_up.h"

#include <cmath>
#include <cstdio>

#include "harness/course_objects.h"
#include "levels/Health.h"
#include "levels/khon.h"
#include "levels/timergame.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"

namespace hw {

namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;

// Prefers a component on the player itself, whatever that object's state. Otherwise it walks the
// scene roots in order and takes the first match whose object is active and not pending removal,
// so with several candidates the root order decides. Null roots are skipped, and nullptr means
// there is no match.
template <class T>
T* script_on_or_in_scene(World& world, GameObject& player) {
    if (T* own = player.get_component<T>()) return own;
    for (GameObject* root : world.scene_roots())
        if (root)
            for (T* found : root->get_components_in_children<T>())
                if (found->game_object().active_in_hierarchy() && !found->game_object().removal_pending())
                    return found;
    return nullptr;
}

// Same scene walk as above, without a player to prefer. "Running" is judged only by the object
// being active and not pending removal; the time left plays no part.
const timergame* running_clock(World& world) {
    for (GameObject* root : world.scene_roots())
        if (root)
            for (timergame* clock : root->get_components_in_children<timergame>())
                if (clock->game_object().active_in_hierarchy() && !clock->game_object().removal_pending())
                    return clock;
    return nullptr;
}

std::string degrees_text(float degrees) {
    // Rounding comes before the modulo so that 359.6 becomes 360 and then 0, not "360 deg". The
    // compass point is taken from the same whole number, so the two always agree.
    const int whole = static_cast<int>(std::lround(degrees)) % 360;
    return std::to_string(whole) + " deg " + std::string(compass_point(static_cast<float>(whole)));
}

}  // namespace

std::string one_decimal(double value) {
    // Room for any finite float: the largest needs 39 digits, a sign, the point and one decimal. A
    // longer double is cut short by snprintf, not written past the end.
    char text[48];
    // Values that would round to zero are replaced by plain zero, since -0.04 would otherwise
    // print as "-0.0".
    std::snprintf(text, sizeof text, "%.1f", std::fabs(value) < 0.05 ? 0.0 : value);
    return text;
}

GameObject* player_object(World& world) {
    GameObject* character = nullptr;
    for (GameObject* candidate : world.find_all_with_tag("Player")) {
        if (!candidate || candidate->removal_pending() || !candidate->active_in_hierarchy()) continue;
        if (candidate->get_component<Rigidbody>()) return candidate;
        // Only remembered, not returned: a car later in the list still wins over this character.
        // An object with both components counts as a car.
        if (!character && candidate->get_component<CharacterController>()) character = candidate;
    }
    return character;
}

std::optional<HeadsUp> read_heads_up(World& world) {
    GameObject* player = player_object(world);
    if (!player) return std::nullopt;
    HeadsUp heads_up;
    heads_up.path = player->path();
    heads_up.position = player->position();
    const Vector3 nose = player->forward();
    // The nose is flattened onto the ground plane, so pitching up or down a slope does not enter
    // the bearing.
    heads_up.heading = compass_bearing({}, {nose.x, 0.0f, nose.z});
    Vector3 velocity;
    // Tests the components in the same order as player_object, so the body kind matches the reason
    // the object was chosen. The car case keeps the default kind.
    if (const Rigidbody* body = player->get_component<Rigidbody>()) {
        velocity = body->velocity();
    } else if (const CharacterController* mover = player->get_component<CharacterController>()) {
        heads_up.body = HeadsUp::Body::kCharacter;
        velocity = mover->velocity();
    }
    // Length of the full velocity, vertical part included: (3, 0, 4) m/s is 5 m/s, shown as 18
    // km/h.
    heads_up.speed_kmh = std::sqrt(dot(velocity, velocity)) * kMetresPerSecondToKmh;
    if (const Health* health = script_on_or_in_scene<Health>(world, *player))
        heads_up.health = health->CurrentHealth;
    if (const khon* lives = script_on_or_in_scene<khon>(world, *player))
        heads_up.lives = lives->tedadbarkhord;
    if (const timergame* clock = running_clock(world)) {
        heads_up.clock = clock->timeLeft;
        // A first guess at the stage, kept only when no trigger is found below. With no level set
        // on the clock, the stage stays empty.
        if (const GameObject* level = clock->thislevel.get()) heads_up.stage = level->path();
    }
    // Must run after the clock block, because the stage of the nearest trigger replaces the one
    // taken from the clock.
    if (GameObject* next = nearest_course_object(world, heads_up.position)) {
        heads_up.next = next->path();
        heads_up.next_bearing = compass_bearing(heads_up.position, next->position());
        heads_up.next_distance = ground_distance(heads_up.position, next->position());
        heads_up.stage = course_stage_path(*next);
    }
    return heads_up;
}

std::vector<std::string> heads_up_lines(const HeadsUp& h) {
    std::vector<std::string> lines;
    std::string body = std::string(h.body == HeadsUp::Body::kCar ? "   car " : "   on foot ") + h.path +
                       " at (" + one_decimal(h.position.x) + ", " + one_decimal(h.position.y) + ", " +
                       one_decimal(h.position.z) + "), heading " + degrees_text(h.heading) + ", " +
                       std::to_string(static_cast<int>(std::lround(h.speed_kmh))) + " km/h";
    if (h.health) body += ", health " + std::to_string(*h.health);
    if (h.lives) body += ", lives " + std::to_string(*h.lives);
    lines.push_back(std::move(body));
    // A scene with no stage, trigger or clock gets the body line alone, so callers must expect one
    // or two lines.
    if (h.stage.empty() && h.next.empty() && !h.clock) return lines;
    std::string mission = "   mission " + (h.stage.empty() ? std::string("-") : h.stage);
    mission += h.clock ? ", clock " + one_decimal(*h.clock) + " s" : std::string(", clock not running");
    if (h.next.empty())
        mission += ", no trigger left";
    else
        mission += ", next " + h.next + " bearing " + degrees_text(h.next_bearing) + ", " +
                   std::to_string(static_cast<int>(std::lround(h.next_distance))) + " m";
    lines.push_back(std::move(mission));
    return lines;
}

}  // namespace hw

// The mission triggers of a scene as the player meets them.

#include "drive/course_triggers.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "platform/physics/rigidbody.h"
#include "platform/script.h"
#include "platform/stamped_objects.h"

namespace hw {

namespace {

/// Every course trigger of `world` not being removed, active or not, walked again only after its
/// hierarchy changed (the HUD, the minimap and the car reset ask every frame).
const std::vector<GameObject*>& course_of(World& world) {
    // One list per thread, shared by every function here that asks for the course. It holds
    // inactive triggers too, so callers that want the active ones must test that themselves.
    thread_local StampedObjects list;
    return stamped_objects(world, list,
                           [](const GameObject& object) { return course_role(object) != CourseRole::kNone; });
}

/// True when `object` or anything below it (active or not) has a trigger of `role`.
bool holds_role(const GameObject& object, CourseRole role) {
    if (course_role(object) == role) return true;
    for (const GameObject* child : object.children())
        if (child && holds_role(*child, role)) return true;
    return false;
}

}  // namespace

bool has_script(const GameObject& object, std::string_view name) {
    // Components without a script class are passed over, and the name must match exactly,
    // including case.
    for (const auto& component : object.components())
        if (const ScriptType* type = component->script_class(); type && type->name == name) return true;
    return false;
}

CourseRole course_role(const GameObject& object) {
    // The first component with a known name decides, so an object carrying two trigger scripts has
    // the role of the earlier one. The spellings are lookup keys and must stay as the script
    // classes have them.
    for (const auto& component : object.components()) {
        const ScriptType* type = component->script_class();
        if (!type) continue;
        const std::string_view name = type->name;
        if (name == "checpointstart") return CourseRole::kStart;
        if (name == "checpoint") return CourseRole::kCheckpoint;
        if (name == "finishing" || name == "finishingparking") return CourseRole::kFinish;
    }
    return CourseRole::kNone;
}

std::vector<GameObject*> active_course(World& world) {
    std::vector<GameObject*> active;
    // Activity is tested on each call because the cached list does not record it.
    for (GameObject* object : course_of(world))
        if (object->active_in_hierarchy()) active.push_back(object);
    return active;
}

std::vector<GameObject*> all_course_triggers(World& world) {
    // Returns a copy, so the caller's list stays as it is when the cached one is rebuilt.
    return course_of(world);
}

GameObject* nearest_course_object(World& world, Vector3 from) {
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (GameObject* object : course_of(world)) {
        if (!object->active_in_hierarchy()) continue;
        const float distance = ground_distance(from, object->position());
        // The strict comparison keeps the earlier trigger in hierarchy order when two are equally
        // far away.
        if (distance < best) {
            best = distance;
            nearest = object;
        }
    }
    return nearest;
}

std::string course_stage_path(const GameObject& trigger) {
    // Climbs from the parent and stops at the first ancestor with both roles somewhere below it.
    // For a checkpoint in a group of checkpoints beside the start and finish, that is the object
    // holding all three, so every trigger of the stage yields the same path and DriveHud can
    // compare them.
    for (const GameObject* above = trigger.parent(); above; above = above->parent())
        if (holds_role(*above, CourseRole::kStart) && holds_role(*above, CourseRole::kFinish))
            return above->path();
    return trigger.parent() ? trigger.parent()->path() : std::string();
}

GameObject* driven_car(World& world) {
    // Requiring the Rigidbody here lets callers use it without a check of their own.
    for (GameObject* player : world.find_all_with_tag("Player"))
        if (player && !player->removal_pending() && player->get_component<Rigidbody>()) return player;
    return nullptr;
}

float ground_distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float compass_bearing(Vector3 from, Vector3 to) {
    const double dx = static_cast<double>(to.x) - from.x;
    const double dz = static_cast<double>(to.z) - from.z;
    if (dx == 0.0 && dz == 0.0) return 0.0f;
    // The arguments are in x, z order so that 0 points along +z and angles grow toward +x. A point
    // due west gives -90, which becomes 270.
    double degrees = std::atan2(dx, dz) * 180.0 / std::numbers::pi;
    if (degrees < 0.0) degrees += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which is brought back to 0.
    if (degrees >= 360.0) degrees -= 360.0;
    return static_cast<float>(degrees);
}

float compass_heading(Vector3 forward) {
    return compass_bearing(Vector3{}, Vector3{forward.x, 0.0f, forward.z});
}

std::string_view compass_point(float bearing) {
    static constexpr std::string_view kPoints[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    if (!std::isfinite(bearing)) return "?";
    // Adding half a sector centres each point on its bearing: 350 gives 372.5 / 45, floor 8, and 8
    // % 8 is 0, "N". The remainder keeps the sign of a negative bearing, so -50 gives -1, which
    // the next line turns into 7, "NW".
    const int index = static_cast<int>(std::floor((bearing + 22.5f) / 45.0f)) % 8;
    return kPoints[index < 0 ? index + 8 : index];
}

}  // namespace hw

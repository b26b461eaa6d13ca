#pragma once
// The mission triggers of a scene as the player meets them: start, checkpoints, finish; and the
// bearings and distances the guidance and the console give toward them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/world.h"

namespace hw {

/// What a mission trigger is to the player.
enum class CourseRole { kNone, kStart, kCheckpoint, kFinish };

/// The role of the trigger script on `object` ("checpointstart", "checpoint", "finishing" or
/// "finishingparking"), or kNone when it carries none of them.
CourseRole course_role(const GameObject& object);
/// True when `object` carries a script of the class named `name`.
bool has_script(const GameObject& object, std::string_view name);
/// Every active, not-removed course trigger of the scene, in hierarchy order.
std::vector<GameObject*> active_course(World& world);
/// Every course trigger of the scene, active or not, in hierarchy order.
std::vector<GameObject*> all_course_triggers(World& world);
/// The active course trigger nearest to `from` on the ground (x, z), or nullptr when none is left.
GameObject* nearest_course_object(World& world, Vector3 from);

/// The mission stage a course trigger belongs to: its lowest ancestor that holds both a start and
/// a finish trigger (active or not), else its parent; "" for a root.
std::string course_stage_path(const GameObject& trigger);

/// The player's car: the first active, not-removed object tagged "Player" with a Rigidbody, or
/// nullptr when none is driven.
GameObject* driven_car(World& world);

/// Distance between two points seen from above (x and z only), metres.
float ground_distance(Vector3 a, Vector3 b);
/// Compass bearing of `to` seen from `from`, degrees 0..360: 0 north (+z), 90 east (+x).
float compass_bearing(Vector3 from, Vector3 to);
/// Compass heading of the direction `forward` seen from above, degrees 0..360 (0 when vertical).
float compass_heading(Vector3 forward);
/// The compass point of a bearing ("N", "NE", ... eight of them).
std::string_view compass_point(float bearing);

}  // namespace hw

#pragma once
// Starting a time trial: a finished mission stage or an open parking level driven again for its record.

#include <string>

#include "platform/preference_store.h"
#include "platform/world.h"
#include "records/course_ids.h"

namespace hw::records {

/// The scene a course is driven in: "DemoGlobalMap" for the missions, "park-levels" for parking.
std::string course_scene(CourseId course);
/// True when `course` may be driven as a time trial: a mission stage whose finish has stored its
/// unlock key, or a parking level that is open (or bought with all the others); else false with
/// `why` telling the player.
bool can_trial(const PreferenceStore& store, CourseId course, std::string& why);
/// Starts the trial of `course`: stores it under "record.trial" (and, for a parking level, the
/// level to play under "parking", as the parking menu does), sets time back to normal and loads its
/// scene. False with `why` when can_trial refuses; nothing is written then.
bool start_trial(World& world, CourseId course, std::string& why);

}  // namespace hw::records

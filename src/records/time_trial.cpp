/*
 * Decides whether a course may be driven as a time trial and, if so, stores the choice and loads
 * the scene it is driven in.
 */
#include "records/time_trial.h"

#include "progress/progress_keys.h"
#include "records/record_book.h"

namespace hw::records {
namespace {

// A finish is recognised by the key it unlocks: stage 1 by the level key, stage 2 by the third
// stage's key, later ones by the completion key.
std::string unlock_key_of(CourseId course) {
    if (course.stage == 1) return progress::level_key(course.number);
    return progress::stage_key(course.number, course.stage == 2 ? progress::MissionStage::kThird
                                                                : progress::MissionStage::kComplete);
}

}  // namespace

std::string course_scene(CourseId course) {
    return course.parking ? "park-levels" : "DemoGlobalMap";
}

bool can_trial(const PreferenceStore& store, CourseId course, std::string& why) {
    if (course.parking) {
        if (progress::is_parking_open(store, course.number) ||
            progress::text_flag(store, progress::kAllParkingBoughtKey))
            return true;
        why = course_title(course) + " is locked";
        return false;
    }
    if (progress::is_unlocked(store, unlock_key_of(course))) return true;
    why = course_title(course) + " is not finished yet";
    return false;
}

bool start_trial(World& world, CourseId course, std::string& why) {
    if (!can_trial(world.prefs(), course, why)) return false;
    // Stored before the scene loads, because that load is what picks the trial up.
    world.prefs().set_string(kTrialKey, course_name(course));
    if (course.parking) progress::choose_parking(world.prefs(), course.number);
    // The trial may be started while time is slowed or stopped, and the course must run at full
    // speed.
    world.set_time_scale(1.0f);
    world.load_scene(course_scene(course));
    return true;
}

}  // namespace hw::records

#pragma once
// The courses the game keeps records for: the thirty mission stages and the ten parking levels.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw::records {

/// One course: stage `stage` (1..3) of mission `number` (1..10), or parking level `number` (1..10).
struct CourseId {
    bool parking = false;
    int number = 0;
    int stage = 0;  ///< 1..3 for a mission stage, 0 for a parking level

    friend bool operator==(const CourseId&, const CourseId&) = default;
};

/// The short name a course's keys use: "m1s1" .. "m10s3", "p1" .. "p10".
std::string course_name(CourseId course);
/// The course a short name names, or none for any other text.
std::optional<CourseId> parse_course(std::string_view name);
/// How the player reads a course: "Mission 1 stage 2", "Parking 7".
std::string course_title(CourseId course);
/// Every course, missions first (mission 1 stages 1..3, mission 2 ...), then parking 1..10.
std::vector<CourseId> all_courses();
/// The mission stage whose finish stores "On" under `unlock_key` ("Level4" is mission 4 stage 1,
/// "Level4l2" stage 2, "Level4l3" stage 3); none for any other key.
std::optional<CourseId> stage_of_unlock_key(std::string_view unlock_key);

}  // namespace hw::records

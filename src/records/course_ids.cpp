/*
 * Turns courses into short names, titles and list positions, and turns short names and unlock keys
 * back into courses. Parsing is strict, so that each course has exactly one short name and other
 * text gives none.
 */
#include "records/course_ids.h"

#include <charconv>

#include "progress/progress_keys.h"

namespace hw::records {
namespace {

/// The whole of `text` as a number from `low` to `high`, or none.
std::optional<int> number_in(std::string_view text, int low, int high) {
    // Refuses a leading zero, so "m01s1" is not a second spelling of "m1s1".
    if (text.empty() || text.front() == '0') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters such as "4x"; a number too large for int comes
    // back as an error.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace

std::string course_name(CourseId course) {
    if (course.parking) return "p" + std::to_string(course.number);
    return "m" + std::to_string(course.number) + "s" + std::to_string(course.stage);
}

std::optional<CourseId> parse_course(std::string_view name) {
    if (name.starts_with("p")) {
        if (auto n = number_in(name.substr(1), progress::kFirstParkingLevel, progress::kLastParkingLevel))
            return CourseId{true, *n, 0};
        return std::nullopt;
    }
    if (!name.starts_with("m")) return std::nullopt;
    // For "m10s3" the 's' is at position 3, which leaves "10" and "3". In "ms1" the mission part
    // is empty and is refused.
    const std::size_t s = name.find('s');
    if (s == std::string_view::npos) return std::nullopt;
    const auto mission = number_in(name.substr(1, s - 1), progress::kFirstLevel, progress::kLastMissionLevel);
    const auto stage = number_in(name.substr(s + 1), 1, 3);
    if (!mission || !stage) return std::nullopt;
    return CourseId{false, *mission, *stage};
}

std::string course_title(CourseId course) {
    if (course.parking) return "Parking " + std::to_string(course.number);
    return "Mission " + std::to_string(course.number) + " stage " + std::to_string(course.stage);
}

// The records screen pages by this order: stage s of mission m is at index (m - 1) * 3 + s - 1,
// and the parking levels follow.
std::vector<CourseId> all_courses() {
    std::vector<CourseId> courses;
    for (int mission = progress::kFirstLevel; mission <= progress::kLastMissionLevel; ++mission)
        for (int stage = 1; stage <= 3; ++stage)
            courses.push_back({false, mission, stage});
    for (int level = progress::kFirstParkingLevel; level <= progress::kLastParkingLevel; ++level)
        courses.push_back({true, level, 0});
    return courses;
}

// A finish stores the key of what it opens, so the key for the third stage belongs to stage 2 and
// the completion key to stage 3.
std::optional<CourseId> stage_of_unlock_key(std::string_view unlock_key) {
    for (int mission = progress::kFirstLevel; mission <= progress::kLastMissionLevel; ++mission) {
        if (unlock_key == progress::level_key(mission)) return CourseId{false, mission, 1};
        if (unlock_key == progress::stage_key(mission, progress::MissionStage::kThird))
            return CourseId{false, mission, 2};
        if (unlock_key == progress::stage_key(mission, progress::MissionStage::kComplete))
            return CourseId{false, mission, 3};
    }
    return std::nullopt;
}

}  // namespace hw::records

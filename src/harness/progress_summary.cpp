// The player's progress as a few lines of text.

#include "harness/progress_summary.h"

#include "progress/progress_keys.h"

namespace hw {

namespace {

void append_item(std::string& list, const std::string& item) {
    if (!list.empty()) list += ", ";
    list += item;
}

// Levels above kLastMissionLevel carry no stage and show only their number. The complete flag is
// tested before the third stage, so a mission with both flags set reads "2 (complete)" and not "2
// (stage 3)".
std::string level_entry(const PreferenceStore& prefs, int level) {
    std::string entry = std::to_string(level);
    if (level > progress::kLastMissionLevel) return entry;
    if (progress::is_unlocked(prefs, progress::stage_key(level, progress::MissionStage::kComplete)))
        return entry + " (complete)";
    if (progress::is_unlocked(prefs, progress::stage_key(level, progress::MissionStage::kThird)))
        return entry + " (stage 3)";
    return entry;
}

}  // namespace

// Only reads the store. The lines come in a fixed order, and an empty list of cars or levels is
// written as "none".
std::vector<std::string> progress_summary(const PreferenceStore& prefs) {
    std::vector<std::string> lines;
    lines.push_back("-- progress store");
    lines.push_back("   coins: " + std::to_string(progress::coins(prefs)));
    lines.push_back("   selected car: " + std::to_string(progress::selected_car(prefs)));
    std::string owned;
    // The bound is inclusive: indices 0 to 31 are looked at, and an owned car with a higher index
    // does not appear.
    for (int car = 0; car <= kSummaryMaxCar; ++car)
        if (progress::is_owned(prefs, car)) append_item(owned, std::to_string(car));
    lines.push_back("   owned cars: " + (owned.empty() ? std::string("none") : owned));
    std::string levels;
    // Locked levels are skipped entirely, so level_entry sees unlocked ones only.
    for (int level = progress::kFirstLevel; level <= progress::kLastLevel; ++level)
        if (progress::is_unlocked(prefs, progress::level_key(level)))
            append_item(levels, level_entry(prefs, level));
    lines.push_back("   unlocked levels: " + (levels.empty() ? std::string("none") : levels));
    // Buying every parking level opens them all, though it stores no per-level key.
    const bool all_bought = progress::text_flag(prefs, progress::kAllParkingBoughtKey);
    std::string parking;
    // With `all_bought` set, the per-level test is not reached and the whole range, both ends
    // included, is listed.
    for (int level = progress::kFirstParkingLevel; level <= progress::kLastParkingLevel; ++level)
        if (all_bought || progress::is_parking_open(prefs, level))
            append_item(parking, std::to_string(level));
    lines.push_back("   open parking levels: " + parking);
    // The explicit std::string makes the following + join text; two plain literals cannot be
    // added.
    lines.push_back(
        std::string("   rating reward paid: ") +
        (progress::int_flag(prefs, progress::kRatingRewardKey) ? "yes" : "no") +
        ", social reward paid: " + (progress::int_flag(prefs, progress::kSocialRewardKey) ? "yes" : "no"));
    return lines;
}

}  // namespace hw

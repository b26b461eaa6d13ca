#pragma once
// A course's record in the progress store: best time, its splits, the number of finishes, the coins
// the first finish paid and the ghost of the best run, under keys "record.<course>.<field>".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/preference_store.h"
#include "records/course_ids.h"

namespace hw::records {

/// Key prefix of every record key; no other key of the game starts with it.
inline constexpr std::string_view kRecordPrefix = "record.";
/// Text key: the course (short name) the next load of its scene plays as a time trial; cleared there.
inline constexpr std::string_view kTrialKey = "record.trial";
/// Integer flag: 1 = no ghost cars are shown.
inline constexpr std::string_view kGhostsOffKey = "record.ghostsoff";

/// The record key of `field` ("best", "splits", "finishes", "coins", "ghost") of `course`.
std::string record_key(CourseId course, std::string_view field);

/// What the store holds for one course. A best of 0 means no finish yet.
struct CourseRecord {
    std::int32_t best_ms = 0;             ///< best finishing time, milliseconds of game time
    std::vector<std::int32_t> splits_ms;  ///< stage time at each checkpoint of the best run
    std::int32_t finishes = 0;            ///< finishes counted, trials included
    std::int32_t coins = 0;               ///< coins the first real finish paid
};

/// Reads the record of `course` (a split list that does not read as numbers reads as none).
CourseRecord read_record(const PreferenceStore& store, CourseId course);

/// One finished run as the keeper saw it.
struct FinishedRun {
    std::int32_t time_ms = 0;
    std::vector<std::int32_t> splits_ms;
    std::int32_t coins_paid = 0;  ///< coins the finish paid (0 in a trial)
    bool trial = false;
    std::string ghost;  ///< the encoded ghost of the run ("" none)
};

/// What writing a finish did.
struct FinishOutcome {
    CourseRecord before;
    CourseRecord after;
    bool new_record = false;  ///< the run beat the best (or set the first one)
    bool saved = true;        ///< false when the store could not make the write durable
};

/// Counts the finish and, when `run` beats the best (or none is held), makes it the record with its
/// splits and ghost; a first real finish also keeps the coins it paid. Every key changed is written
/// in one set_many, so a kill leaves the old record or the new one whole. A run of 0 ms or less
/// counts nothing.
FinishOutcome record_finish(PreferenceStore& store, CourseId course, const FinishedRun& run);

/// A time as the game shows it: seconds with two decimals, "43.58 s"; "-" for 0 (no time).
std::string time_text(std::int32_t ms);
/// A split against the best, signed, "-0.84 s" (ahead) or "+1.20 s" (behind).
std::string delta_text(std::int32_t delta_ms);
/// A list of milliseconds as stored: "10200,20400" ("" for none).
std::string splits_text(const std::vector<std::int32_t>& splits_ms);

/// The records table: a heading, then one row per course of all_courses(): short name, title, best
/// time ("43.58 s" or "-"), finishes and the coins its first finish paid.
std::vector<std::string> records_table(const PreferenceStore& store);

}  // namespace hw::records

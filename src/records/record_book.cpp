/*
 * Reads, updates and prints the best results held per course in the preference store. A finish is
 * compared with the record read back from the store, and whatever changed goes out as one batch.
 * Split lists are written by splits_text and read by parse_splits, so those two must keep the same
 * format. The ghost text is only passed through to its key and is not part of the record that
 * read_record returns.
 */
#include "records/record_book.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace hw::records {
namespace {

// All or nothing: one bad item discards the list, while empty text is a valid empty list.
std::optional<std::vector<std::int32_t>> parse_splits(std::string_view text) {
    std::vector<std::int32_t> splits;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // from_chars stops at the first character it cannot use, so the end is compared to refuse
        // an item such as "12x".
        if (item.empty() || error != std::errc() || end != item.data() + item.size() || value < 0)
            return std::nullopt;
        splits.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
        // Refuses a trailing comma, as in "10,", which the loop condition would otherwise take for
        // a normal end.
        if (text.empty()) return std::nullopt;
    }
    return splits;
}

std::string pad(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::string record_key(CourseId course, std::string_view field) {
    return std::string(kRecordPrefix) + course_name(course) + "." + std::string(field);
}

CourseRecord read_record(const PreferenceStore& store, CourseId course) {
    CourseRecord record;
    // A negative stored time reads as 0, which means no finish yet.
    record.best_ms = std::max<std::int32_t>(store.get_int(record_key(course, "best")), 0);
    record.finishes = std::max<std::int32_t>(store.get_int(record_key(course, "finishes")), 0);
    record.coins = store.get_int(record_key(course, "coins"));
    if (record.best_ms > 0)
        record.splits_ms = parse_splits(store.get_string(record_key(course, "splits")))
                               .value_or(std::vector<std::int32_t>{});
    return record;
}

FinishOutcome record_finish(PreferenceStore& store, CourseId course, const FinishedRun& run) {
    FinishOutcome outcome;
    outcome.before = read_record(store, course);
    outcome.after = outcome.before;
    // Nothing is written here, so `after` equals `before` and `saved` keeps its default of true.
    if (run.time_ms <= 0) return outcome;
    std::vector<PreferenceWrite> writes;
    outcome.after.finishes = outcome.before.finishes + 1;
    writes.push_back({record_key(course, "finishes"), outcome.after.finishes});
    // The payout is kept once, while none is held; later finishes leave it alone.
    if (!run.trial && outcome.before.coins == 0 && run.coins_paid > 0) {
        outcome.after.coins = run.coins_paid;
        writes.push_back({record_key(course, "coins"), run.coins_paid});
    }
    // Strictly faster, so an equal time keeps the old splits and ghost.
    outcome.new_record = outcome.before.best_ms == 0 || run.time_ms < outcome.before.best_ms;
    if (outcome.new_record) {
        outcome.after.best_ms = run.time_ms;
        outcome.after.splits_ms = run.splits_ms;
        writes.push_back({record_key(course, "best"), run.time_ms});
        writes.push_back({record_key(course, "splits"), splits_text(run.splits_ms)});
        // Written even when the run has no ghost, so that the old run's ghost never stays beside
        // the new time.
        writes.push_back({record_key(course, "ghost"), run.ghost});
    }
    outcome.saved = store.set_many(writes);
    return outcome;
}

std::string time_text(std::int32_t ms) {
    if (ms <= 0) return "-";
    // Rounds half up to hundredths, in 64 bits so that adding 5 cannot overflow: 43576 ms gives
    // 4358, shown as "43.58 s".
    const std::int64_t centi = (static_cast<std::int64_t>(ms) + 5) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld s", static_cast<long long>(centi / 100),
                  static_cast<long long>(centi % 100));
    return text;
}

std::string delta_text(std::int32_t delta_ms) {
    // Widened first, because the lowest 32-bit value has no positive counterpart. -844 gives 84
    // hundredths and "-0.84 s"; zero shows a plus.
    const std::int64_t magnitude = std::llabs(static_cast<long long>(delta_ms));
    const std::int64_t centi = (magnitude + 5) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%c%lld.%02lld s", delta_ms < 0 ? '-' : '+',
                  static_cast<long long>(centi / 100), static_cast<long long>(centi % 100));
    return text;
}

std::string splits_text(const std::vector<std::int32_t>& splits_ms) {
    std::string text;
    for (const std::int32_t split : splits_ms)
        text += (text.empty() ? "" : ",") + std::to_string(split);
    return text;
}

std::vector<std::string> records_table(const PreferenceStore& store) {
    std::vector<std::string> lines = {"-- records (best time, finishes, coins paid)"};
    for (const CourseId course : all_courses()) {
        const CourseRecord record = read_record(store, course);
        lines.push_back(pad(course_name(course), 6) + pad(course_title(course), 20) +
                        pad(time_text(record.best_ms), 11) + pad(std::to_string(record.finishes), 5) +
                        (record.coins > 0 ? std::to_string(record.coins) : "-"));
    }
    return lines;
}

}  // namespace hw::records

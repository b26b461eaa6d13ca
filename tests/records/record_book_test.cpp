// Records in the progress store: the best of several finishes with its splits, the coins of the
// first real finish, times as the game prints them, the table of every course.

#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/memory_preference_store.h"
#include "records/course_ids.h"
#include "records/record_book.h"

namespace hw::records {
namespace {

// Finishes go into an in-memory store through record_finish and come back through read_record,
// with some keys also read or written by their literal names to pin the stored format. Each test
// that needs a store makes its own, so no record carries over. The remaining checks cover printed
// times, the table's rows and the conversions between course ids, names and unlock keys. A
// CourseId holds the parking flag, then the mission or level number, then the stage: this one is
// m1s1, and {true, 7, 0} is p7.
const CourseId kFirstStage{false, 1, 1};

TEST(RecordBook, KeepsTheBestOfThreeFinishesWithItsSplitsAndTheCoinsOfTheFirstRealOne) {
    MemoryPreferenceStore store;
    const FinishOutcome first =
        record_finish(store, kFirstStage, {44000, {10000, 20000, 30000}, 500, false, "G1:a"});
    EXPECT_TRUE(first.new_record);
    // Its first split beats the earlier 10000, yet the finish is 1120 ms slower; the total time
    // alone decides a record.
    const FinishOutcome slower =
        record_finish(store, kFirstStage, {45120, {9000, 21000, 31000}, 0, true, "G1:b"});
    EXPECT_FALSE(slower.new_record);
    EXPECT_EQ(slower.before.best_ms, 44000);
    const FinishOutcome faster =
        record_finish(store, kFirstStage, {43580, {9500, 19800, 29900}, 0, true, "G1:c"});
    EXPECT_TRUE(faster.new_record);

    const CourseRecord record = read_record(store, kFirstStage);
    EXPECT_EQ(record.best_ms, 43580);
    // The splits are those of the fastest run as a whole, not the best of each: the slower run's
    // 9000 is not mixed in.
    EXPECT_EQ(record.splits_ms, (std::vector<std::int32_t>{9500, 19800, 29900}));
    EXPECT_EQ(record.finishes, 3);
    // The later finishes carry 0 coins and must not overwrite the 500 already stored.
    EXPECT_EQ(record.coins, 500);
    EXPECT_EQ(store.get_string("record.m1s1.ghost"), "G1:c");
    EXPECT_EQ(store.get_string("record.m1s1.splits"), "9500,19800,29900");
}

TEST(RecordBook, ARunOfNoTimeCountsNothingAndDamagedSplitsReadAsNone) {
    MemoryPreferenceStore store;
    EXPECT_FALSE(record_finish(store, kFirstStage, {0, {}, 500, false, ""}).new_record);
    EXPECT_EQ(read_record(store, kFirstStage).finishes, 0);
    // An empty store shows that the refused run wrote nothing at all, not even zeros or its 500
    // coins.
    EXPECT_EQ(store.size(), 0u);
    store.set_int("record.m1s1.best", 40000);
    // An empty item, letters, a trailing comma, a negative number and one too large for 32 bits: a
    // single bad item discards the whole list.
    for (const char* damaged : {"1,,2", "a,b", "1,", "-5", "99999999999"}) {
        store.set_string("record.m1s1.splits", damaged);
        EXPECT_TRUE(read_record(store, kFirstStage).splits_ms.empty()) << damaged;
    }
}

TEST(RecordBook, TimesAndSplitsArePrintedAsSecondsWithTwoDecimals) {
    // A time of zero or less means no time and prints as a dash, while a delta keeps its sign and
    // zero gets a plus. 59995 ms rounds up at half a hundredth and carries to 60.00.
    const struct {
        std::int32_t ms;
        const char* time;
        const char* delta;
    } cases[] = {
        {43580, "43.58 s", "+43.58 s"}, {-840, "-", "-0.84 s"},
        {1200, "1.20 s", "+1.20 s"},    {0, "-", "+0.00 s"},
        {20, "0.02 s", "+0.02 s"},      {59995, "60.00 s", "+60.00 s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(time_text(c.ms), c.time) << c.ms;
        EXPECT_EQ(delta_text(c.ms), c.delta) << c.ms;
    }
}

TEST(RecordBook, TheTableHasARowForEveryStageAndParkingLevel) {
    MemoryPreferenceStore store;
    record_finish(store, {true, 7, 0}, {37020, {}, 900, false, ""});
    const std::vector<std::string> table = records_table(store);
    // One line precedes the 40 courses, so stage s of mission m is at (m - 1) × 3 + s and parking
    // level p at 30 + p: m10s3 is 30 and p7 is 37.
    ASSERT_EQ(table.size(), 41u);
    EXPECT_EQ(table[1].substr(0, 26), "m1s1  Mission 1 stage 1   ");
    EXPECT_NE(table[1].find(" - "), std::string::npos);
    EXPECT_EQ(table[30].substr(0, 6), "m10s3 ");
    EXPECT_EQ(table[37], "p7    Parking 7           37.02 s    1    900");
}

TEST(CourseIds, NamesParseBackAndUnlockKeysNameTheirStage) {
    const std::vector<CourseId> courses = all_courses();
    ASSERT_EQ(courses.size(), 40u);
    for (const CourseId course : courses)
        EXPECT_EQ(parse_course(course_name(course)), course) << course_name(course);
    // Besides numbers out of range, a leading zero and a trailing space are refused, so a course
    // has just one accepted spelling of its number.
    for (const char* bad : {"", "m", "m0s1", "m11s1", "m1s4", "m01s1", "p0", "p11", "x1", "m1s1 "})
        EXPECT_FALSE(parse_course(bad)) << bad;
    // A key without a suffix means stage 1; "l2" or "l3" after the mission number names a later
    // stage.
    EXPECT_EQ(stage_of_unlock_key("Level4"), (CourseId{false, 4, 1}));
    EXPECT_EQ(stage_of_unlock_key("Level10l2"), (CourseId{false, 10, 2}));
    EXPECT_EQ(stage_of_unlock_key("Level3l3"), (CourseId{false, 3, 3}));
    EXPECT_FALSE(stage_of_unlock_key("Level11"));
    EXPECT_FALSE(stage_of_unlock_key("levelparking2"));
}

}  // namespace
}  // namespace hw::records

// The driving display's words and numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drive/drive_texts.h"

namespace hw {
namespace {

// Compares the display's text functions with exact strings, one table for formatted numbers and
// one for directions to the next trigger. Times are rounded to tenths before minutes are split
// off, so 59.96 gives 1:00.0 and not 0:60.0, and a negative or NaN time reads as zero. A coin
// change of 0 is left out.
TEST(DriveTexts, TimesSpeedsCoinsAndHits) {
    const struct {
        std::string got;
        std::string want;
    } kCases[] = {
        {speed_text(52), "52 km/h"},
        {stage_time_text(7.44f), "0:07.4"},
        {stage_time_text(62.0f), "1:02.0"},
        {stage_time_text(59.96f), "1:00.0"},
        {stage_time_text(-3.0f), "0:00.0"},
        {stage_time_text(NAN), "0:00.0"},
        {coins_text(1500, 500), "1500 coins  +500"},
        {coins_text(1500, 0), "1500 coins"},
        {coins_text(700, -800), "700 coins  -800"},
        {checkpoint_text("Checkpoint 2", 12.34f), "Checkpoint 2  0:12.3"},
        {finish_text(41.25f), "Finish  0:41.3"},
        {finish_panel_text(41.2f, 500), "Time 0:41.2, 500 coins paid"},
        {hit_text(57.4f), "Hit! -57 km/h"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.got, c.want);
}

TEST(DriveTexts, TheWayTellsWhichSideTheTriggerLies) {
    // Relative angles are in degrees, positive to the right, and wrap at 360: 320 means -40 and so
    // left, while -200 means 160 and so behind.
    const struct {
        CourseRole role;
        float metres;
        float relative;
        std::string want;
    } kCases[] = {
        {CourseRole::kCheckpoint, 120.4f, 10.0f, "Checkpoint 2: 120 m ahead"},
        {CourseRole::kCheckpoint, 50.0f, 40.0f, "Checkpoint 2: 50 m, turn right"},
        {CourseRole::kCheckpoint, 50.0f, 320.0f, "Checkpoint 2: 50 m, turn left"},
        {CourseRole::kFinish, 40.0f, -90.0f, "Finish: 40 m, turn left"},
        {CourseRole::kStart, 44.0f, 180.0f, "Start: 44 m, behind you"},
        {CourseRole::kStart, 44.0f, -200.0f, "Start: 44 m, behind you"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(way_text(c.role, "Checkpoint 2", c.metres, c.relative), c.want);
}

}  // namespace
}  // namespace hw

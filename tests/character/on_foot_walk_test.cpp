// A headless walk over a short course driven by a scripted key timeline: start on a raised
// platform, walk and run off its edge to the ground below, take a running jump, run into a wall,
// let go and turn in place. Checks the clips the model is faded to, phase by phase, and the fall
// report in the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_timeline.h"
#include "on_foot_test_helpers.h"
#include "on_foot_test_world.h"

namespace hw {
namespace {

using testing::fall_reports;
using testing::OnFootWorld;
using Controller = SimpleRpgPlayerController;

/// The clip the model is fading to or fully showing ("" when none).
std::string shown_clip(const Animation& clips) {
    for (const auto& state : clips.states())
        if (state->enabled() && state->target_weight() == 1.0f) return state->name();
    return {};
}

/// A key change at frame `frame` of the course's timeline.
TimedInputChange at_frame(std::uint64_t frame, InputChange change) {
    return TimedInputChange{std::nullopt, frame, std::move(change)};
}

/// One change of the shown clip.
struct ClipChange {
    int frame;
    std::string clip;
};

/// The clips shown from frame `from` up to (not including) `to`, in order, repeats collapsed.
std::vector<std::string> clips_between(const std::vector<ClipChange>& changes, int from, int to) {
    std::vector<std::string> found;
    for (const ClipChange& change : changes)
        if (change.frame >= from && change.frame < to) found.push_back(change.clip);
    return found;
}

TEST(OnFootWalk, ACourseOverALedgeAJumpAndAWallShowsTheExpectedClipsAndOneFallReport) {
    OnFootWorld w;
    w.box("Platform", {0.0f, 11.5f, 0.0f}, {8.0f, 1.0f, 12.0f});  // top at 12, edge at z = 6
    w.mesh_ground("Ground", 0.0f, {0.0f, 0.0f, 15.0f}, 25.0f);
    w.box("Wall", {0.0f, 2.0f, 26.5f}, {20.0f, 4.0f, 1.0f});  // face at z = 26
    auto hero = w.hero<Controller>({0.0f, 12.1f, 0.0f});

    InputTimeline course;
    course.events = {
        at_frame(30, InputChange::key_down(KeyCode::kW)),       // walk, then run as the axis rises
        at_frame(170, InputChange::key_down(KeyCode::kSpace)),  // a running jump on the ground
        at_frame(171, InputChange::key_up(KeyCode::kSpace)),
        at_frame(290, InputChange::key_up(KeyCode::kW)),    // pressed against the wall by now
        at_frame(330, InputChange::key_down(KeyCode::kD)),  // turn right in place
        at_frame(340, InputChange::key_up(KeyCode::kD)),
    };
    w.input.play(course);

    std::vector<ClipChange> changes;
    float fall_start = 0.0f;
    float landing = 0.0f;
    bool airborne_from_platform = false;
    float furthest = 0.0f;
    for (int frame = 0; frame < 400; ++frame) {
        const bool was_grounded = hero.controller.Grounded();
        w.steps(1);
        const std::string clip = shown_clip(hero.clips);
        if (changes.empty() || changes.back().clip != clip) changes.push_back({frame, clip});
        if (frame > 30 && !hero.controller.Grounded() && hero.object.position().y > 6.0f) {
            airborne_from_platform = true;
            fall_start = hero.controller.FallPosition();
        }
        if (airborne_from_platform && landing == 0.0f && !was_grounded && hero.controller.Grounded())
            landing = hero.controller.FallPosition();
        furthest = std::max(furthest, hero.object.position().z);
    }
    std::string all;
    for (const ClipChange& change : changes)
        all += std::to_string(change.frame) + ":" + change.clip + " ";
    SCOPED_TRACE(all);

    EXPECT_EQ(clips_between(changes, 0, 30), (std::vector<std::string>{"fall", "run", "idle"}))
        << "the first step is airborne; the first grounded one measures the move from the origin";
    EXPECT_EQ(clips_between(changes, 30, 170), (std::vector<std::string>{"walk", "run", "fall", "run"}))
        << "the key axis eases up through 0.07 a step; the landing step moves the whole drop";
    EXPECT_EQ(clips_between(changes, 170, 240), (std::vector<std::string>{"jump", "fall", "run"}));
    const std::vector<std::string> at_wall = clips_between(changes, 240, 330);
    const std::set<std::string> pressing{"run", "walk", "idle"};
    EXPECT_TRUE(std::all_of(at_wall.begin(), at_wall.end(), [&](const std::string& c) {
        return pressing.count(c);
    })) << "pushing against the wall moves the character by little or nothing";
    ASSERT_FALSE(at_wall.empty());
    EXPECT_EQ(at_wall.back(), "idle") << "standing still once the key is let go";
    EXPECT_EQ(clips_between(changes, 330, 400), (std::vector<std::string>{"shimmy_right", "idle"}));
    EXPECT_GT(furthest, 24.0f) << "the character reached the wall";
    EXPECT_LT(furthest, 26.0f - 0.5f) << "and the wall held it";

    ASSERT_GT(fall_start, 11.0f);
    ASSERT_LT(landing, 1.0f);
    EXPECT_EQ(fall_reports(*w.t.log), std::vector<float>{(fall_start - 10.0f) - landing})
        << "only the drop from the platform goes beyond 10 units";
    EXPECT_EQ(w.t.log->texts().size(), 1u) << "no other log line";
    EXPECT_TRUE(hero.controller.Grounded());
    EXPECT_EQ(hero.animator.Action(), "idle");
}

}  // namespace
}  // namespace hw

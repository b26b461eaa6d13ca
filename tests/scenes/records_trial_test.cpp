// Records on the bundled map: mission 1's first stage finished by hand and then twice as a time
// trial keeps the best of the three with its splits, the coins move only at the first finish, the
// ghost of the best run reaches the finish in the step the run did, and a damaged ghost is skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "harness/console_commands.h"
#include "harness/narrator.h"
#include "harness/playthrough.h"
#include "harness/transcript.h"
#include "platform/physics/box_collider.h"
#include "progress/progress_keys.h"
#include "records/RecordKeeper.h"
#include "records/ghost_track.h"
#include "records/record_book.h"
#include "records/time_trial.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

const std::filesystem::path kSegment = testing::bundled_content() / "playthrough" / "15-mission-by-hand.txt";
const records::CourseId kStage{false, 1, 1};

int count_lines_with(const Transcript& transcript, const std::string& part) {
    return static_cast<int>(
        std::count_if(transcript.lines().begin(), transcript.lines().end(),
                      [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

/// Plays one run of the stage: by the hand-driven segment, or by the autopilot from the start on.
void drive_stage(Console& console, bool by_hand) {
    std::string failure;
    if (by_hand) {
        ASSERT_TRUE(run_playthrough(console, load_playthrough(kSegment, {}), failure)) << failure;
        return;
    }
    for (const char* line :
         {"wait-until active Canvas/Asli --timeout 60", "wait-until inactive Canvas/Countdown --timeout 10",
          "if active Notice/Panel click \"Got it\"", "drive-course --until Canvas/Finish --timeout 600"}) {
        const CommandResult result = console.run_line(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
    }
}

TEST(RecordsOnTheMap, AFinishAndTwoTrialsKeepTheBestAndPayOnlyOnce) {
    testing::BundledGame game;
    Transcript transcript(nullptr);
    game.world->add_service<Narrator>(std::make_unique<Narrator>(*game.world, transcript));
    ASSERT_TRUE(game.load("DemoGlobalMap"));
    Console console(*game.world, transcript);
    PreferenceStore& prefs = game.world->prefs();

    drive_stage(console, true);
    const records::CourseRecord first = records::read_record(prefs, kStage);
    ASSERT_GT(first.best_ms, 0) << [&] {
        std::string all;
        for (const std::string& line : transcript.lines())
            all += line + "\n";
        return all;
    }();
    EXPECT_EQ(first.finishes, 1);
    EXPECT_EQ(first.splits_ms.size(), 3u);
    EXPECT_GT(first.coins, 0);
    const std::int32_t coins = progress::coins(prefs);
    EXPECT_EQ(count_lines_with(transcript, "   finish Mission 1 stage 1 "), 1);

    std::vector<std::int32_t> times = {first.best_ms};
    for (const bool by_hand : {false, true}) {
        SCOPED_TRACE(by_hand ? "trial by hand" : "trial by autopilot");
        const CommandResult trial = console.run_line("trial m1s1");
        ASSERT_TRUE(trial.ok) << trial.error;
        const std::int32_t finishes = records::read_record(prefs, kStage).finishes;
        drive_stage(console, by_hand);
        const records::CourseRecord now = records::read_record(prefs, kStage);
        ASSERT_EQ(now.finishes, finishes + 1) << [&] {
            std::string all;
            for (const std::string& line : transcript.lines())
                if (line.rfind("   |", 0) != 0) all += line + "\n";
            return all;
        }();
        EXPECT_EQ(progress::coins(prefs), coins) << "a time trial paid";
        if (!by_hand) {  // the hand-driven segment ends with Replay, which loads the map afresh
            const GameObject* ghost_car = nullptr;
            for (GameObject* root : game.world->scene_roots())
                if (root->name() == "Ghost car") ghost_car = root;
            ASSERT_NE(ghost_car, nullptr);
            EXPECT_NE(ghost_car->find_child("Car Hatch ghost Body"), nullptr)
                << "the ghost wears the car the record was driven in";
        }
        EXPECT_FALSE(progress::is_unlocked(prefs, "Level1l2")) << "a time trial unlocked the next stage";
        times.push_back(now.best_ms);
    }
    const records::CourseRecord last = records::read_record(prefs, kStage);
    EXPECT_EQ(last.finishes, 3);
    EXPECT_EQ(last.coins, first.coins);
    EXPECT_LE(last.best_ms, first.best_ms);
    EXPECT_EQ(count_lines_with(transcript, "[time trial]"), 2);
    EXPECT_GE(count_lines_with(transcript, "split Checkpoint 1"), 3);
    EXPECT_EQ(count_lines_with(transcript, "label Canvas/Finish/Record \"" +
                                               records::time_text(first.best_ms) + "  New record\""),
              1)
        << "the finish panel's record line, as the first run's look saw it";

    std::string why;
    const auto ghost = decode_ghost(prefs.get_string(records::record_key(kStage, "ghost")), why);
    ASSERT_TRUE(ghost) << why;
    EXPECT_EQ(static_cast<std::int32_t>(ghost->poses.size() - 1) * 20, last.best_ms)
        << "one pose per fixed step from the start taken to the finish taken";

    prefs.set_string(records::record_key(kStage, "ghost"), "G1:AAAA");
    ASSERT_TRUE(console.run_line("trial m1s1").ok);
    drive_stage(console, false);
    const auto warnings = game.log->texts(LogLevel::kWarning);
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) {
                                return line.starts_with("ghost of Mission 1 stage 1 skipped");
                            }),
              1);
}

/// A box in the world: its middle, its three axes and its half sizes along them.
struct WorldBox {
    Vector3 middle;
    Vector3 axes[3];
    float half[3];
};

WorldBox box_of(Vector3 position, Quaternion rotation, Vector3 scale, const BoxCollider& box) {
    const Vector3 c = box.center();
    const Vector3 size = box.size();
    WorldBox out;
    out.middle = position + rotation * Vector3{c.x * scale.x, c.y * scale.y, c.z * scale.z};
    out.axes[0] = rotation * Vector3{1.0f, 0.0f, 0.0f};
    out.axes[1] = rotation * Vector3{0.0f, 1.0f, 0.0f};
    out.axes[2] = rotation * Vector3{0.0f, 0.0f, 1.0f};
    out.half[0] = 0.5f * std::fabs(size.x * scale.x);
    out.half[1] = 0.5f * std::fabs(size.y * scale.y);
    out.half[2] = 0.5f * std::fabs(size.z * scale.z);
    return out;
}

/// True when two boxes overlap (no separating axis among their faces' and edges' directions).
bool overlap(const WorldBox& a, const WorldBox& b) {
    std::vector<Vector3> axes(a.axes, a.axes + 3);
    axes.insert(axes.end(), b.axes, b.axes + 3);
    for (const Vector3& u : a.axes)
        for (const Vector3& v : b.axes)
            if (const Vector3 n = cross(u, v); n.magnitude() > 1e-4f) axes.push_back(n.normalized());
    const Vector3 gap = b.middle - a.middle;
    for (const Vector3& axis : axes) {
        float reach = 0.0f;
        for (int i = 0; i < 3; ++i)
            reach +=
                a.half[i] * std::fabs(dot(a.axes[i], axis)) + b.half[i] * std::fabs(dot(b.axes[i], axis));
        if (std::fabs(dot(gap, axis)) > reach) return false;
    }
    return true;
}

/// The object at `path`, switched on or not.
const GameObject* object_at(World& world, std::string_view path) {
    const std::size_t slash = path.find('/');
    for (GameObject* root : world.scene_roots())
        if (root->name() == path.substr(0, slash)) return root->find_child(path.substr(slash + 1));
    return nullptr;
}

/// Looks at the ghost car at the end of every frame: the keeper's clock (fixed steps since the start)
/// when the ghost, sized as the car it wears, first touches the finish trigger.
class GhostAtTheFinish final : public WorldService {
public:
    void on_frame_end(World& world) override {
        if (reached_ >= 0) return;
        const GameObject* ghost = world.find("Ghost car");
        const GameObject* finish = object_at(world, kFinish);
        const RecordKeeper* keeper = nullptr;
        for (GameObject* root : world.scene_roots())
            if (const RecordKeeper* found = root->get_component<RecordKeeper>()) keeper = found;
        if (!ghost || !finish || !keeper || !keeper->running()) return;
        const BoxCollider* trigger = finish->get_component<BoxCollider>();
        const GameObject* model = object_at(world, "Car bay/Car Hatch");
        const BoxCollider* body = model ? model->get_component<BoxCollider>() : nullptr;
        if (!trigger || !body) return;
        if (overlap(box_of(ghost->position(), ghost->rotation(), {1.0f, 1.0f, 1.0f}, *body),
                    box_of(finish->position(), finish->rotation(), finish->lossy_scale(), *trigger)))
            reached_ = keeper->steps();
    }
    static constexpr std::string_view kFinish = "Missions/Mission 1/Stage 1/Course/Finish";
    int reached_ = -1;
};

// The ghost of a recorded run, played back on its own (the player stays at the start), touches the
// finish trigger within one fixed step of the clock the run finished on (the physics reports a
// trigger the step after the boxes first meet, so the ghost's box meets it a step early at most).
TEST(RecordsOnTheMap, TheGhostPlayedBackReachesTheFinishInTheStepTheRunDid) {
    testing::BundledGame game;
    Transcript transcript(nullptr);
    ASSERT_TRUE(game.load("DemoGlobalMap"));
    Console console(*game.world, transcript);
    drive_stage(console, false);
    const records::CourseRecord run = records::read_record(game.world->prefs(), kStage);
    ASSERT_GT(run.best_ms, 0);
    const int run_steps = run.best_ms / 20;

    auto& watch = game.world->add_service<GhostAtTheFinish>(std::make_unique<GhostAtTheFinish>());
    for (const char* line :
         {"trial m1s1", "wait-until active Canvas/Asli --timeout 60",
          "wait-until inactive Canvas/Countdown --timeout 10", "if active Notice/Panel click \"Got it\"",
          "drive-course --legs 1 --timeout 120", "click \"Start mission\""}) {
        const CommandResult result = console.run_line(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
    }
    game.play(static_cast<float>(run.best_ms) / 1000.0f + 5.0f);
    ASSERT_GE(watch.reached_, 0) << "the ghost never reached the finish";
    EXPECT_GE(watch.reached_, run_steps - 1);
    EXPECT_LE(watch.reached_, run_steps);
    EXPECT_FALSE(game.active("Canvas/Finish")) << "the ghost takes no trigger";
}

TEST(RecordsOnTheMap, ATrialOfAnUnfinishedStageOrALockedLevelIsRefused) {
    testing::BundledGame game;
    Transcript transcript(nullptr);
    ASSERT_TRUE(game.load("DemoGlobalMap"));
    Console console(*game.world, transcript);
    EXPECT_EQ(console.run_line("trial m1s1").error, "trial: Mission 1 stage 1 is not finished yet");
    EXPECT_EQ(console.run_line("trial p2").error, "trial: Parking 2 is locked");
    EXPECT_EQ(console.run_line("trial m1s9").error,
              "trial: COURSE must be m1s1 .. m10s3 or p1 .. p10, got \"m1s9\"");
    EXPECT_EQ(game.world->prefs().get_string(records::kTrialKey), "");
    ASSERT_TRUE(console.run_line("trial p1").ok);
    game.world->step(0.0f);
    EXPECT_EQ(game.world->scene_name(), "park-levels");
}

// A trial asked for and then overtaken by another scene's load in the same frame (the start-up
// screen's button pressed at once) is dropped there: that scene plays as usual, without a warning.
TEST(RecordsOnTheMap, ATrialOvertakenByAnotherSceneIsDroppedQuietly) {
    testing::BundledGame game;
    ASSERT_TRUE(game.load("maine menu"));
    std::string why;
    ASSERT_TRUE(records::start_trial(*game.world, {true, 1, 0}, why)) << why;
    game.world->load_scene("DemoGlobalMap");
    game.play(0.1f);
    EXPECT_EQ(game.world->scene_name(), "DemoGlobalMap");
    EXPECT_EQ(game.world->prefs().get_string(records::kTrialKey), "");
    EXPECT_TRUE(game.log->texts(LogLevel::kWarning).empty()) << game.log->texts(LogLevel::kWarning).front();
    const RecordKeeper* keeper = nullptr;
    for (GameObject* root : game.world->scene_roots())
        if (const RecordKeeper* found = root->get_component<RecordKeeper>()) keeper = found;
    ASSERT_NE(keeper, nullptr);
    EXPECT_FALSE(keeper->trial());
}

}  // namespace
}  // namespace hw

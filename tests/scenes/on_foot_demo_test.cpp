// The on-foot demo scene played headless at 60 frames a second with its bundled walk: the clips
// the narrator tells, the one fall report of the drop from the ledge, and the same log every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "camera/SimpleRpgCamera.h"
#include "camera/register_camera_scripts.h"
#include "character/SimpleRpgPlayerController.h"
#include "character/register_character_scripts.h"
#include "engine/input/input_timeline.h"
#include "engine/install_services.h"
#include "harness/narrator.h"
#include "harness/transcript.h"
#include "platform/camera.h"
#include "support/on_foot_demo.h"
#include "support/test_world.h"

namespace hw {
namespace {

// Plays the on-foot scene in a fresh world for each run and checks what it leaves behind: log
// lines, narrator lines and final object positions. Playing time comes from the walk's last event
// plus a settling second, so the tests follow the bundled walk when its length changes. The log is
// sorted into clips, falls and other lines, then searched as an ordered story in which extra
// entries may stand between the expected ones. Distances are compared with the scene's own ground,
// wall and camera settings instead of fixed numbers.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSettleSeconds = 1.0f;  ///< after the last event: the key axes run out, the fade ends

/// The bundled walk.
std::filesystem::path bundled_timeline() {
    return std::filesystem::path(HARVELWIND_SOURCE_DIR) / "content" / kOnFootTimelinePath;
}

/// Seconds until the last event of the bundled walk is due at 60 frames a second.
float walk_length() {
    const InputTimelineResult walk = load_input_timeline(bundled_timeline());
    // EXPECT records a failed load without stopping, so the length is still worked out from
    // whatever events were returned. No events at all gives 0.
    EXPECT_TRUE(walk.ok()) << (walk.errors.empty() ? "" : walk.errors.front());
    double last = 0.0;
    // An event timed by frame is converted with kFrame, so frame 90 counts as 1.5 seconds.
    // Otherwise its seconds are used, or 0 when it has neither. The maximum is taken, so the
    // events need not be sorted.
    for (const TimedInputChange& event : walk.timeline.events)
        last = std::max(
            last, event.frame ? static_cast<double>(*event.frame) * kFrame : event.seconds.value_or(0.0));
    return static_cast<float>(last);
}

/// A game world with every engine service and the on-foot scripts, the demo registered (with the
/// bundled walk, or `timeline` when given) and its scene loaded.
struct DemoWorld {
    testing::TestWorld t;

    explicit DemoWorld(std::optional<std::filesystem::path> timeline = std::nullopt) {
        // Services, scripts and the demo are all registered before load_scene, so the scene finds
        // them in place when it is loaded by name.
        install_services(t.world, Settings{});
        register_character_scripts(t.world.scripts());
        register_camera_scripts(t.world.scripts());
        if (timeline)
            register_on_foot_demo(t.world, *timeline);
        else
            register_on_foot_demo(t.world);
        t.world.set_build_list({"on-foot"});
        t.world.load_scene("on-foot");
    }
    void play(float seconds) { t.world.run_for(seconds, kFrame); }

    // Throws on a missing object instead of returning null, so callers can chain on the result and
    // the test fails with the name in the message.
    GameObject& object(const std::string& name) {
        GameObject* found = t.world.find(name);
        if (!found) throw std::runtime_error("no object " + name + " in the scene");
        return *found;
    }
    SimpleRpgPlayerController& controller() {
        auto* found = object("Hero").get_component<SimpleRpgPlayerController>();
        if (!found) throw std::runtime_error("the hero has no controller");
        return *found;
    }
};

/// What the log told, line by line: a clip the narrator named, a fall report, or anything else.
struct Told {
    std::vector<std::string> clips;  ///< in order, one per narrator line
    // Filled together with clips, so the same index refers to the same line in both.
    std::vector<float> clip_times;   ///< the game time of each narrator line, seconds
    std::vector<float> falls;        ///< the distance of every "Fell <x> units." line
    std::vector<std::string> other;  ///< every other line
    // Clips and falls kept apart cannot show between which clips a fall was reported; this list
    // can.
    std::vector<std::string> order;  ///< "clip <name>" and "fall" in log order
};

Told read_log(const CaptureLogSink& log) {
    Told told;
    const std::string clip_prefix = "on foot: clip ";
    const std::string time_mark = " at ";
    const std::string fall_prefix = "Fell ";
    const std::string fall_suffix = " units.";
    for (const LogLine& line : log.lines()) {
        const std::string& text = line.text;
        // The last " at " is taken, so a clip name that itself contains " at " stays whole.
        const std::size_t time_at = text.rfind(time_mark);
        // rfind with position 0 tests for a prefix. The time mark must lie beyond the prefix,
        // which rejects an empty name and keeps the length subtraction below from wrapping around.
        if (line.level == LogLevel::kInfo && text.rfind(clip_prefix, 0) == 0 &&
            time_at != std::string::npos && time_at > clip_prefix.size()) {
            // In "on foot: clip walk at 0.50" the prefix is 14 characters and the mark starts at
            // 18, so the name is the 4 characters from 14 and the time is read from 22.
            told.clips.push_back(text.substr(clip_prefix.size(), time_at - clip_prefix.size()));
            told.clip_times.push_back(std::strtof(text.c_str() + time_at + time_mark.size(), nullptr));
            told.order.push_back("clip " + told.clips.back());
        } else if (line.level == LogLevel::kInfo && text.rfind(fall_prefix, 0) == 0 &&
                   text.size() > fall_prefix.size() + fall_suffix.size() &&
                   text.compare(text.size() - fall_suffix.size(), fall_suffix.size(), fall_suffix) == 0) {
            told.falls.push_back(std::strtof(text.c_str() + fall_prefix.size(), nullptr));
            // Stored without the distance, so a story can match the report whatever its number.
            told.order.push_back("fall");
        } else {
            // Lines at another level land here even when their text looks like a clip or a fall,
            // so errors and warnings show up as unexpected.
            told.other.push_back(text);
        }
    }
    return told;
}

/// Position of `wanted` in `seen` at or after `from`, or seen.size().
std::size_t find_from(const std::vector<std::string>& seen, const std::string& wanted, std::size_t from) {
    // Clamping keeps the start iterator valid when a search begins past the end; the result is
    // then seen.size(), the same as for not found.
    return static_cast<std::size_t>(
        std::find(seen.begin() + static_cast<std::ptrdiff_t>(std::min(from, seen.size())), seen.end(),
                  wanted) -
        seen.begin());
}

/// Every line of `log`, one per line, for failure messages.
std::string whole_log(const CaptureLogSink& log) {
    std::string all;
    for (const LogLine& line : log.lines())
        all += line.text + "\n";
    return all;
}

TEST(OnFootDemo, TheWalkTellsEachClipInTurnAndReportsOnlyTheDropFromTheLedge) {
    DemoWorld demo;
    demo.play(walk_length() + kSettleSeconds);
    // The trace text is built at this moment, so it has to come after the play to hold the
    // complete log.
    SCOPED_TRACE(whole_log(*demo.t.log));
    const Told told = read_log(*demo.t.log);

    EXPECT_TRUE(told.other.empty()) << "only clip lines and fall reports, first: "
                                    << (told.other.empty() ? "" : told.other.front());

    const std::vector<std::string> story{"clip walk", "clip shimmy_right", "clip run",  "clip fall",
                                         "fall",      "clip run",          "clip jump", "clip fall",
                                         "clip run",  "clip idle"};
    std::size_t at = 0;
    for (const std::string& step : story) {
        at = find_from(told.order, step, at);
        ASSERT_LT(at, told.order.size()) << "missing, in this order: " << step;
        // Stepping past the match makes each repeated "clip run" in the story need its own entry
        // in the log.
        ++at;
    }
    for (std::size_t i = 1; i < told.clips.size(); ++i)
        EXPECT_NE(told.clips[i], told.clips[i - 1]) << "a line only when the clip changes";
    ASSERT_FALSE(told.clips.empty());
    EXPECT_EQ(told.clips.back(), "idle") << "standing at the end";

    const float drop = demo.object("Upper Ground").position().y - demo.object("Lower Ground").position().y;
    // The fall report leaves out the threshold. With a drop of 3 and a threshold of 1, the checks
    // below would accept more than 1.7 and up to 2.01.
    const float beyond_threshold = drop - demo.controller().fallThreshold;
    ASSERT_EQ(told.falls.size(), 1u) << "the jump on the lower ground stays below the threshold";
    EXPECT_LE(told.falls.front(), beyond_threshold + 0.01f);
    EXPECT_GT(told.falls.front(), beyond_threshold - 0.3f)
        << "less only the little the character sinks over the edge before the ground probe misses";

    const Vector3 hero = demo.object("Hero").position();
    // Half a unit from the wall's centre to the face the hero runs into. For a wall at x = 10 the
    // face is at 9.5, and the hero must end between 7.5 and 9.1.
    const float wall_face = demo.object("Wall").position().x - 0.5f;
    EXPECT_NEAR(hero.y, demo.object("Lower Ground").position().y, 0.1f) << "on the lower ground";
    EXPECT_GT(hero.x, wall_face - 2.0f) << "ran up to the wall";
    EXPECT_LT(hero.x, wall_face - 0.4f) << "and the wall held";
    EXPECT_TRUE(demo.controller().Grounded());

    const Camera* camera = main_camera(demo.t.world);
    ASSERT_NE(camera, nullptr);
    const auto* rig = camera->game_object().get_component<SimpleRpgCamera>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->target.get(), &demo.object("Hero"));
    // The camera's distance is measured from a point above the hero's feet, raised by the vertical
    // part of the offset alone.
    const Vector3 pivot = hero + Vector3{0.0f, rig->targetOffset.y, 0.0f};
    const Vector3 to_hero = pivot - camera->game_object().position();
    EXPECT_NEAR(to_hero.magnitude(), rig->distance, 0.01f) << "the camera kept up with the run";
    // A dot product above 0.8 allows about 37 degrees between the line from camera to hero and the
    // hero's facing.
    EXPECT_GT(dot(to_hero.normalized(), demo.object("Hero").forward()), 0.8f) << "from behind";
}

TEST(OnFootDemo, TheConsoleNarratorTellsTheClipsAndTheLandingBelowTheLedge) {
    DemoWorld demo;
    Transcript transcript(nullptr);
    // Added before the first step is played, so the narrator is there from the start of the walk.
    demo.t.world.add_service<Narrator>(std::make_unique<Narrator>(demo.t.world, transcript));
    demo.play(walk_length() + kSettleSeconds);
    std::vector<std::string> told;
    // The prefix is 12 characters long, and cutting it leaves the bare clip name or the landing
    // sentence.
    for (const std::string& line : transcript.lines())
        if (line.rfind("   on foot: ", 0) == 0) told.push_back(line.substr(12));
    SCOPED_TRACE(::testing::PrintToString(told));
    std::size_t at = 0;
    // Landing sentences share this list with the clip names; the ordered search passes over them,
    // as it does over clips not named here.
    for (const std::string step : {"walk", "run", "fall", "run", "jump", "fall", "run", "idle"}) {
        at = find_from(told, step, at);
        ASSERT_LT(at, told.size()) << "missing, in this order: " << step;
        ++at;
    }
    std::vector<std::string> landings;
    for (const std::string& line : told)
        if (line.rfind("lands after a drop of ", 0) == 0) landings.push_back(line);
    const float drop = demo.object("Upper Ground").position().y - demo.object("Lower Ground").position().y;
    ASSERT_EQ(landings.size(), 1u) << "the jump lands where it left the ground";
    // The number starts after the 22 characters of "lands after a drop of ". This is the full
    // height with no threshold taken off, so a drop of 3 would accept more than 2.5 and up to
    // 3.05.
    const float told_drop = std::strtof(landings.front().c_str() + 22, nullptr);
    EXPECT_LE(told_drop, drop + 0.05f);
    EXPECT_GT(told_drop, drop - 0.5f)
        << "less the little it sinks over the edge before the ground probe misses";
}

TEST(OnFootDemo, TwoRunsWriteTheSameLog) {
    const float seconds = walk_length() + kSettleSeconds;
    DemoWorld first;
    first.play(seconds);
    DemoWorld second;
    second.play(seconds);
    // Two empty logs would also be equal, so the run must first prove that it wrote something.
    EXPECT_GT(first.t.log->lines().size(), 5u);
    EXPECT_EQ(first.t.log->lines(), second.t.log->lines()) << whole_log(*first.t.log) << "---\n"
                                                           << whole_log(*second.t.log);
}

TEST(OnFootDemo, EachLoadOfTheSceneReplaysTheWalk) {
    const float seconds = walk_length() + kSettleSeconds;
    DemoWorld demo;
    demo.play(seconds);
    const Told first = read_log(*demo.t.log);
    // Cleared before the reload, so the second reading holds nothing from the first play but does
    // include lines written by the reload itself. The first result owns copies of its strings and
    // is unaffected.
    demo.t.log->clear();
    demo.t.world.reload_scene();
    demo.play(seconds);
    const Told again = read_log(*demo.t.log);
    // Names, distances and other lines are compared, but not the clip times.
    EXPECT_EQ(again.clips, first.clips);
    EXPECT_EQ(again.falls, first.falls);
    EXPECT_EQ(again.other, first.other);
}

TEST(OnFootDemo, AMissingWalkIsLoggedAndTheCharacterJustStands) {
    const std::filesystem::path missing =
        std::filesystem::path(HARVELWIND_SOURCE_DIR) / "content" / "input" / "no-such-walk.json";
    DemoWorld demo(missing);
    // Plays for the length of the bundled walk, long enough for its moves to show if they were
    // used after all.
    demo.play(walk_length() + kSettleSeconds);
    const Told told = read_log(*demo.t.log);

    const std::vector<std::string> errors = demo.t.log->texts(LogLevel::kError);
    // Exactly one error: the failed load must not be reported again on later frames.
    ASSERT_EQ(errors.size(), 1u) << whole_log(*demo.t.log);
    EXPECT_NE(errors.front().find("no-such-walk.json"), std::string::npos) << errors.front();
    EXPECT_TRUE(told.falls.empty());
    ASSERT_FALSE(told.clips.empty());
    EXPECT_EQ(told.clips.back(), "idle");
    EXPECT_LT(told.clip_times.back(), 0.5f) << "no clip change after the first settling steps\n"
                                            << whole_log(*demo.t.log);
    // The distance is taken from the world origin, so this check relies on the hero starting
    // there.
    EXPECT_LT(demo.object("Hero").position().magnitude(), 0.1f) << "still where it started";
}

}  // namespace
}  // namespace hw

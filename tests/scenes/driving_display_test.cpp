// The driving display on the bundled map: the arrow points where the console's bearing points,
// a checkpoint shows its stage time in the frame it is taken, the finish panel shows the stage
// time and the coins, and no car drives off the edge of the world.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drive/DriveHud.h"
#include "drive/Minimap.h"
#include "drive/course_triggers.h"
#include "harness/console_commands.h"
#include "harness/heads_up.h"
#include "harness/playthrough.h"
#include "harness/transcript.h"
#include "platform/drive_events.h"
#include "platform/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

// The script the mission test replays through the console to drive the stage from its area to the
// finish.
const std::filesystem::path kSegment = testing::bundled_content() / "playthrough" / "15-mission-by-hand.txt";
// Ends in a slash so that a label's name can be appended directly. It is a plain char pointer, so
// wrap it in std::string before using + with a literal.
constexpr const char* kLabels = "Canvas/Asli/Drive HUD/";

// A missing object or Text component comes back as a sentence naming the path, so the failed
// comparison itself tells which label was absent. World::find sees active objects only, so a label
// that is switched off gives that sentence too.
std::string text_of(World& world, const std::string& path) {
    const GameObject* object = world.find(path);
    const Text* text = object ? object->get_component<Text>() : nullptr;
    return text ? text->text() : std::string("(no text at " + path + ")");
}

// Null when the display is not found or carries no DriveHud, so callers assert on the result
// before using it.
DriveHud* hud_of(World& world) {
    GameObject* display = world.find("Driving display");
    return display ? display->get_component<DriveHud>() : nullptr;
}

/// A map whose intro is over, with the player's car spawned.
struct MapGame {
    testing::BundledGame game;
    GameObject* car = nullptr;

    // Uses EXPECT because gtest's fatal ASSERT macros return from the function and cannot be used
    // in a constructor. A failed set-up therefore still reaches the test body, which is why each
    // test asserts on `car` again.
    MapGame() {
        EXPECT_TRUE(game.load("DemoGlobalMap"));
        // Both conditions are needed: the playing screen already shows while the countdown runs,
        // so waiting for it alone would hand over the map too early.
        game.play_until([&] { return game.active("Canvas/Asli") && !game.active("Canvas/Countdown"); },
                        60.0f);
        if (game.active("Notice/Panel")) {
            EXPECT_TRUE(game.click("Got it"));
        }
        car = driven_car(*game.world);
        EXPECT_NE(car, nullptr);
    }
    /// Puts the car at `at` facing `heading` compass degrees, at rest.
    void place(Vector3 at, float heading) {
        // The velocities are cleared along with the move, or the car would carry its old motion
        // into the new place and drift away from the spot under test. The car must have a
        // Rigidbody.
        car->set_position(at);
        car->set_rotation(Quaternion::euler(0.0f, heading, 0.0f));
        Rigidbody* body = car->get_component<Rigidbody>();
        body->set_velocity({});
        body->set_angular_velocity({});
    }
};

TEST(DrivingDisplay, TheArrowPointsAlongTheConsolesBearingToTheNextTrigger) {
    MapGame map;
    ASSERT_NE(map.car, nullptr);
    // Position and heading both change from row to row, so an arrow that ignored either of them
    // could not match in all four places.
    const struct {
        Vector3 at;
        float heading;
    } kPlaces[] = {{{0, 0.5f, 0}, 0}, {{-30, 0.5f, 10}, 90}, {{25, 0.5f, -20}, 200}, {{5, 0.5f, 20}, 315}};
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.heading);
        map.place(place.at, place.heading);
        // The display needs some frames after the jump before it shows values for the new place.
        map.game.play(0.1f);
        const std::optional<HeadsUp> heads_up = read_heads_up(*map.game.world);
        ASSERT_TRUE(heads_up.has_value());
        ASSERT_FALSE(heads_up->next.empty());
        DriveHud* hud = hud_of(*map.game.world);
        ASSERT_NE(hud, nullptr);
        // std::remainder folds the difference into -180 to 180 degrees, so bearings on either side
        // of north compare as close: 359.8 against 0.1 gives 359.7, which folds to -0.3 and
        // passes.
        EXPECT_NEAR(std::remainder(hud->arrow_bearing() - heads_up->next_bearing, 360.0f), 0.0f, 0.5f);
        const GameObject* arrow = map.game.world->find("Way arrow");
        ASSERT_TRUE(arrow && arrow->active_in_hierarchy());
        // Checks the direction the arrow object really faces, since the number the display reports
        // could be right while the model is turned wrongly.
        EXPECT_NEAR(std::remainder(compass_heading(arrow->forward()) - heads_up->next_bearing, 360.0f), 0.0f,
                    0.5f);
        const std::string way = text_of(*map.game.world, std::string(kLabels) + "Way");
        // The label shows whole metres, so a distance of 41.6 is looked for as "42 m".
        EXPECT_NE(way.find(std::to_string(std::lround(heads_up->next_distance)) + " m"), std::string::npos)
            << way;
        const GameObject* beacon = map.game.world->find("Beacon");
        const GameObject* next = map.game.world->find(heads_up->next);
        ASSERT_TRUE(beacon && next);
        EXPECT_LT(ground_distance(beacon->position(), next->position()), 0.01f);
        const GameObject* light = map.game.world->find("Beacon/Light");
        const Renderer* shape = light ? light->get_component<Renderer>() : nullptr;
        ASSERT_TRUE(shape && shape->shared_material());
        EXPECT_TRUE(shape->shared_material()->draws_on_top()) << "the beacon shows through buildings";
    }
}

TEST(DrivingDisplay, TheFirstDrivesHintShowsAfterTheIntroIsSkipped) {
    // Skipping the intro loads the map afresh: the hint set up by the first load was never seen.
    testing::BundledGame game;
    ASSERT_TRUE(game.load("DemoGlobalMap"));
    game.play(1.0f);
    ASSERT_TRUE(game.click("Got it"));
    game.play(0.5f);
    ASSERT_TRUE(game.click("Skip intro"));
    game.play_until([&] { return game.active("Canvas/Asli") && !game.active("Canvas/Countdown"); }, 30.0f);
    EXPECT_TRUE(game.active(std::string(kLabels) + "Hint")) << "the first drive shows the controls";
}

// One session goes from keyboard to gamepad to touch and back to keyboard. These steps must stay
// short, because the hint's display time runs on meanwhile; together they take 0.6 seconds.
TEST(DrivingDisplay, TheFirstDrivesHintNamesTheControlsOfTheDeviceInUse) {
    MapGame map;
    ASSERT_NE(map.car, nullptr);
    const std::string hint = std::string(kLabels) + "Hint";
    map.game.play(0.1f);
    ASSERT_TRUE(map.game.active(hint)) << "the first drive on a fresh store shows the hint";
    // rfind with position 0 looks only at the start of the string, so this is a "starts with"
    // test.
    EXPECT_EQ(text_of(*map.game.world, hint).rfind("W/S drive", 0), 0u) << text_of(*map.game.world, hint);

    map.game.input().used_device(InputDevice::kGamepad);
    map.game.play(0.1f);
    EXPECT_EQ(text_of(*map.game.world, hint).rfind("Right trigger drives", 0), 0u)
        << text_of(*map.game.world, hint);

    // Frames are played between the touch's start and end, and again after it, so that the game
    // sees both as separate events.
    map.game.input().begin_touch(0, {100.0f, 100.0f});
    map.game.play(0.1f);
    map.game.input().end_touch(0);
    map.game.play(0.1f);
    EXPECT_NE(text_of(*map.game.world, hint).find("pedals"), std::string::npos)
        << text_of(*map.game.world, hint);

    map.game.input().press_key(KeyCode::kW);
    map.game.play(0.1f);
    map.game.input().release_key(KeyCode::kW);
    map.game.play(0.1f);
    EXPECT_EQ(text_of(*map.game.world, hint).rfind("W/S drive", 0), 0u) << text_of(*map.game.world, hint);

    map.game.play(12.0f);
    EXPECT_FALSE(map.game.active(hint)) << "the hint goes after its seconds";
    ASSERT_TRUE(map.game.load("DemoGlobalMap"));
    map.game.play(1.0f);
    EXPECT_FALSE(map.game.active(hint)) << "only the first drive ever shows it";
}

/// Watches every frame for course triggers switched off and reads the split label then.
class SplitWatch final : public WorldService {
public:
    // One entry for each checkpoint switched off, sampled at the end of that same frame.
    struct Seen {
        std::string trigger;
        bool shown = false;
        std::string text;
    };
    std::vector<Seen> seen;

    std::string finish_panel;  ///< the finish panel's time line in the frame the panel showed

    // Only notes what was switched. The label may be written later in the same frame, so reading
    // it here could catch the text from before; on_frame_end does the reading.
    void on_object_switched(GameObject& object, bool active) override {
        if (!active && course_role(object) == CourseRole::kCheckpoint) pending_.push_back(object.name());
        if (active && object.path() == "Canvas/Finish") finish_pending_ = true;
    }
    // Runs once the frame's updates are done and empties both notes, so each switch is sampled
    // once and in the order it happened.
    void on_frame_end(World& world) override {
        if (finish_pending_) finish_panel = text_of(world, "Canvas/Finish/Payout");
        finish_pending_ = false;
        for (const std::string& name : pending_) {
            const GameObject* split = world.find(std::string(kLabels) + "Split");
            seen.push_back({name, split && split->active_in_hierarchy(),
                            text_of(world, std::string(kLabels) + "Split")});
        }
        pending_.clear();
    }

private:
    // Holds copies of the names, not object pointers, so an object destroyed before the frame ends
    // does no harm.
    std::vector<std::string> pending_;
    bool finish_pending_ = false;
};

TEST(DrivingDisplay, MissionOneShowsEveryCheckpointsTimeAndTheFinishTimeAndCoins) {
    testing::BundledGame game;
    Transcript transcript(nullptr);
    // Added before the map loads, so the watch is in place for the whole run. The world owns the
    // service; `watch` is only a reference to it.
    SplitWatch& watch = game.world->add_service(std::make_unique<SplitWatch>());
    std::vector<DriveEvent> events;
    game.world->service<DriveEvents>()->subscribe([&](World&, const DriveEvent& e) { events.push_back(e); });
    ASSERT_TRUE(game.load("DemoGlobalMap"));
    Console console(*game.world, transcript);
    std::string failure;
    ASSERT_TRUE(run_playthrough(console, load_playthrough(kSegment, {}), failure)) << failure;

    ASSERT_EQ(watch.seen.size(), 3u);
    for (std::size_t i = 0; i < watch.seen.size(); ++i) {
        SCOPED_TRACE(watch.seen[i].trigger);
        EXPECT_EQ(watch.seen[i].trigger, "Checkpoint " + std::to_string(i + 1));
        EXPECT_TRUE(watch.seen[i].shown) << "the time shows in the frame the checkpoint is taken";
        // The label must begin like "Checkpoint 1  0:", with two spaces and zero minutes, so every
        // checkpoint has to be reached within the first minute.
        EXPECT_EQ(watch.seen[i].text.rfind(watch.seen[i].trigger + "  0:", 0), 0u) << watch.seen[i].text;
    }
    std::vector<DriveEventKind> kinds;
    // Hits are left out because bumps on the way would break the exact sequence compared below.
    for (const DriveEvent& e : events)
        if (e.kind != DriveEventKind::Hit) kinds.push_back(e.kind);
    // The first finish on a fresh store is also the stage's first record.
    const std::vector<DriveEventKind> expected = {DriveEventKind::Checkpoint, DriveEventKind::Checkpoint,
                                                  DriveEventKind::Checkpoint, DriveEventKind::Finish,
                                                  DriveEventKind::Record};
    // Fatal on purpose: a match means at least five events were recorded, so front(), back() and
    // the index size() - 2 used below are in range.
    ASSERT_EQ(kinds, expected);
    EXPECT_EQ(events.back().course, "Missions/Mission 1/Stage 1");
    const DriveEvent& finish = events[events.size() - 2];
    EXPECT_EQ(finish.course, "Missions/Mission 1/Stage 1");
    EXPECT_EQ(finish.coins, 500);
    EXPECT_GT(finish.stage_time, events.front().stage_time);
    EXPECT_LT(finish.stage_time, 45.0f) << "inside the mission clock";
    const std::string& panel = watch.finish_panel;
    // Rounds to tenths once, then splits with integers, so seconds cannot print as 60. For example
    // 38.27 s becomes 383 tenths and "0:38.3", while 59.97 s becomes 600 tenths and "1:00.0".
    const long tenths = std::lround(finish.stage_time * 10.0f);
    char expected_time[64];
    std::snprintf(expected_time, sizeof expected_time, "Time %ld:%02ld.%ld, 500 coins paid", tenths / 600,
                  (tenths / 10) % 60, tenths % 10);
    EXPECT_EQ(panel, expected_time);
}

TEST(DrivingDisplay, TheMinimapShowsTheRoadsAndTheNextTriggerWhereItLies) {
    MapGame map;
    ASSERT_NE(map.car, nullptr);
    map.place({-20.0f, 0.5f, 10.0f}, 0.0f);
    map.game.play(0.3f);
    GameObject* dots = map.game.world->find("Canvas/Asli/Drive HUD/Minimap/Dots");
    ASSERT_NE(dots, nullptr);
    const Minimap* minimap = dots->get_component<Minimap>();
    ASSERT_NE(minimap, nullptr);
    EXPECT_GT(minimap->counts().roads, 20);
    EXPECT_GE(minimap->counts().triggers, 1);
    // The largest dot is the next trigger: the start, north-east of (-20, 10).
    const RectTransform* next = nullptr;
    // Dots that are switched off are skipped, and the strict comparison keeps the first of equally
    // large ones.
    for (const GameObject* child : dots->children()) {
        const RectTransform* rect = child->get_component<RectTransform>();
        if (child->active_self() && rect && (!next || rect->size().x > next->size().x)) next = rect;
    }
    ASSERT_NE(next, nullptr);
    const Vector3 start = map.game.world->find("Missions/Mission 1/Stage 1/Start")->position();
    // Map units per metre: `range` metres of ground span 100 units from the car at the centre.
    // With a range of 200 the scale would be 0.5, and a trigger 20 m east would sit at x = 10.
    // World z becomes the map's y.
    const float scale = 100.0f / minimap->range;
    EXPECT_NEAR(next->anchored_position().x, (start.x + 20.0f) * scale, 0.5f);
    EXPECT_NEAR(next->anchored_position().y, (start.z - 10.0f) * scale, 0.5f);

    // The car's heading: small white dots straight ahead of the car's own, east for a car facing east.
    map.place({-20.0f, 0.5f, 10.0f}, 90.0f);
    map.game.play(0.3f);
    int ahead = 0;
    for (const GameObject* child : dots->children()) {
        const RectTransform* rect = child->get_component<RectTransform>();
        const Image* image = child->get_component<Image>();
        // Picks the heading dots by colour and size: red and blue both near full, and no wider
        // than 6 units, which leaves out larger markers.
        if (!child->active_self() || !rect || !image || image->color().b < 0.99f || image->color().r < 0.99f ||
            rect->size().x > 6.0f)
            continue;
        // With the car facing east the dots must lie on +x, so the map keeps north up and does not
        // turn with the car.
        EXPECT_GT(rect->anchored_position().x, 5.0f) << "ahead of the car, to the east";
        EXPECT_NEAR(rect->anchored_position().y, 0.0f, 0.5f);
        ++ahead;
    }
    // Without this count the loop would also pass if no dot matched the filter.
    EXPECT_EQ(ahead, 2);
}

TEST(DrivingDisplay, HeldThrottleForTwoMinutesInAnyDirectionStaysOnTheMap) {
    // Eight runs, from 0 to 315 degrees, each with its own game so that nothing carries over from
    // the previous direction.
    for (float heading = 0.0f; heading < 360.0f; heading += 45.0f) {
        SCOPED_TRACE(heading);
        MapGame map;
        ASSERT_NE(map.car, nullptr);
        map.place({0.0f, 0.5f, -30.0f}, heading);
        map.game.input().set_axis("Vertical", 1.0f);
        float driven = 0.0f;
        float farthest = 0.0f;
        // The loop ends after 120 seconds of game time. The cap of 28800 frames, four times what
        // that takes at normal speed, stops it if game time advances more slowly than the steps,
        // as in slow motion.
        for (int frame = 0; frame < 120 * 60 * 4 && driven < 120.0f; ++frame) {
            map.game.world->step(1.0f / 60.0f);
            driven += map.game.world->delta_time();
            // Looked up afresh every frame, so the loop does not rely on a pointer to a car that
            // has since been replaced.
            GameObject* car = driven_car(*map.game.world);
            ASSERT_NE(car, nullptr);
            const Vector3 p = car->position();
            // Takes the larger of the two axis distances, the same measure the 500 m limits below
            // use.
            farthest = std::fmax(farthest, std::fmax(std::fabs(p.x), std::fabs(p.z)));
            ASSERT_LT(std::fabs(p.x), 500.0f) << "frame " << frame;
            ASSERT_LT(std::fabs(p.z), 500.0f) << "frame " << frame;
            ASSERT_GT(p.y, -1.0f) << "frame " << frame;
        }
        // A car stuck near its start would pass every limit above, so the run must also show real
        // travel.
        EXPECT_GT(farthest, 100.0f) << "the car should have got somewhere";
    }
}

}  // namespace
}  // namespace hw

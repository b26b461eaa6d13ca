// The on-foot screen's control layout button and the bundled route segment that plays both layouts:
// every gesture of the segment has to move what it is meant to move.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "camera/MobileSimpleRpgCamera.h"
#include "camera/SimpleRpgCamera.h"
#include "harness/console_commands.h"
#include "harness/transcript.h"
#include "platform/ui/text.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

/// The bundled game with a console on it, in the on-foot scene.
struct OnFootRoute {
    // The scene is loaded in the body, when all members exist. A fatal assertion can't be used in
    // a constructor, so a failed load is recorded and the test goes on.
    OnFootRoute() : transcript(nullptr) { EXPECT_TRUE(game.load("on-foot")); }
    // Throwing lets callers use the result without a null check, and the message names the path
    // that wasn't found.
    GameObject& at(const char* path) {
        GameObject* found = game.world->find(path);
        if (!found) throw std::runtime_error(std::string("no active object ") + path);
        return *found;
    }
    // Height is left out: an offset of (3, 10, 4) counts as 5.
    float ground_distance(const char* a, const char* b) {
        const Vector3 p = at(a).position(), q = at(b).position();
        return std::hypot(p.x - q.x, p.z - q.z);
    }

    testing::BundledGame game;
    Transcript transcript;
    // The console refers to the game's world and the transcript, so it has to be declared after
    // both.
    Console console{*game.world, transcript};
};

// Blank lines and lines starting with `#` are dropped, and the rest keep their order. A file that
// can't be opened is reported and gives no lines.
std::vector<std::string> segment_lines(const char* name) {
    std::ifstream in(testing::bundled_content() / "playthrough" / name);
    EXPECT_TRUE(in) << name;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

/// What one gesture must change, read before the gesture and after the wait that follows it.
struct Probe {
    // The value has to grow with the effect, because the test compares after minus before with a
    // lower limit.
    std::function<float(OnFootRoute&)> read;
    float at_least;  ///< the smallest change (after minus before) that counts as an effect
    const char* effect;
};

TEST(TouchRouteSegment, EveryGestureHasItsEffect) {
    OnFootRoute t;
    const auto touch_yaw = [](OnFootRoute& r) {
        return r.at("Touch layout/Touch camera").get_component<MobileSimpleRpgCamera>()->originRotation.x;
    };
    const auto desktop_yaw = [](OnFootRoute& r) {
        return r.at("Main Camera").get_component<SimpleRpgCamera>()->originRotation.x;
    };
    // The keys are the first words of console lines. Yaw is read as its distance from zero, so a
    // turn from 0 to -25 counts as a change of 25, just like a turn to the right. The zoom probes
    // read the ground distance from camera to hero, which grows as the camera pulls back.
    const std::map<std::string, Probe> probes = {
        {"drag",
         {[&](OnFootRoute& r) { return std::fabs(touch_yaw(r)); }, 10.0f, "one finger turns the view"}},
        {"pinch",
         {[](OnFootRoute& r) {
              return r.ground_distance("Touch layout/Touch camera", "Touch layout/Touch hero");
          },
          0.5f, "spread fingers pull the touch camera back"}},
        {"mouse-drag",
         {[&](OnFootRoute& r) { return std::fabs(desktop_yaw(r)); }, 10.0f,
          "the right button turns the view"}},
        {"wheel",
         {[](OnFootRoute& r) { return r.ground_distance("Main Camera", "Hero"); }, 0.5f,
          "the wheel toward the player zooms out"}},
    };
    std::map<std::string, int> seen;
    // Holds the gesture whose effect is still to be measured, or null. It points into `probes`,
    // which doesn't change during the loop.
    const Probe* pending = nullptr;
    float before = 0.0f;
    for (const std::string& line : segment_lines("80-touch.txt")) {
        // For a line without a space, `find` gives `npos` and the whole line is the command.
        const std::string command = line.substr(0, line.find(' '));
        const auto probe = probes.find(command);
        if (probe != probes.end()) {
            pending = &probe->second;
            // The value is taken before the line runs, since afterwards the gesture may already
            // have moved something.
            before = pending->read(t);
            ++seen[command];
        }
        const CommandResult result = t.console.run_line(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
        // The effect is measured at the first `wait` after the gesture, once frames have been
        // played. Every gesture in the segment therefore needs a wait before the next one, which
        // would otherwise take its place here.
        if (pending && command == "wait") {
            EXPECT_GE(pending->read(t) - before, pending->at_least) << pending->effect;
            pending = nullptr;
        }
    }
    // `seen[command]` is 0 for a gesture that never came up, so one missing from the segment fails
    // just like one played twice.
    for (const auto& [command, probe] : probes)
        EXPECT_EQ(seen[command], 1) << "the segment plays one " << command;
    EXPECT_TRUE(t.game.active("Tap spot/Marker"));
    EXPECT_TRUE(t.game.active("Hero")) << "the segment ends on the keyboard and mouse";
    EXPECT_FALSE(t.game.active("Touch layout"));
}

TEST(ControlLayoutButton, SwitchesBothWaysAndNamesTheOtherLayout) {
    OnFootRoute t;
    // The text is fetched anew at every call, because each switch changes it.
    const auto label = [&] { return t.at("Canvas/Controls/Label").get_component<Text>()->text(); };
    EXPECT_EQ(label(), "Touch controls");
    // The button is clicked by the text it shows, so the second click below needs the new label to
    // be in place.
    ASSERT_TRUE(t.game.click("Touch controls"));
    EXPECT_TRUE(t.game.active("Touch layout/Touch hero"));
    EXPECT_TRUE(t.game.active("Touch layout/Touch camera"));
    EXPECT_FALSE(t.game.active("Hero"));
    EXPECT_FALSE(t.game.active("Main Camera"));
    EXPECT_EQ(label(), "Keyboard and mouse");
    ASSERT_TRUE(t.game.click("Keyboard and mouse"));
    EXPECT_TRUE(t.game.active("Hero"));
    EXPECT_TRUE(t.game.active("Main Camera"));
    EXPECT_FALSE(t.game.active("Touch layout"));
    EXPECT_EQ(label(), "Touch controls");
}

TEST(ControlLayoutButton, AGoneDesktopControlIsOneWarningAndTheOthersStillSwitch) {
    OnFootRoute t;
    t.game.world->destroy(t.at("Main Camera"));
    // Playing on before the log is cleared keeps anything logged about the removal itself out of
    // the warning count below.
    t.game.play(0.1f);
    t.game.log->clear();
    ASSERT_TRUE(t.game.click("Touch controls"));
    EXPECT_FALSE(t.game.active("Hero"));
    EXPECT_TRUE(t.game.active("Touch layout/Touch hero"));
    // Exactly one warning: the missing camera is reported once, and the controls still there
    // switch without a message.
    EXPECT_EQ(t.game.log->count(LogLevel::kWarning), 1u);
    EXPECT_TRUE(t.game.log->contains("desktop control 2 is gone"));
    // Switching back has to work as well, although one of the desktop controls no longer exists.
    ASSERT_TRUE(t.game.click("Keyboard and mouse"));
    EXPECT_TRUE(t.game.active("Hero"));
}

}  // namespace
}  // namespace hw

// The slow-motion button and the resume/stop operations; the time scale they leave behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/register_flow_scripts.h"
#include "flow/timnim.h"
#include "flow/timone.h"
#include "platform/ui/button.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Checks the controls that set the world's time scale: the slow-motion button of timnim and the
// two operations of timone. Each sets a fixed value whatever the scale was before, and that value
// belongs to the world, so it outlasts the frames and the scene. The fixture loads a level with
// both scripts and steps one frame, so the button is wired before the first click.
constexpr float kFrame = 0.02f;

/// A scene with the slow-motion button and the time operations; a second, empty scene.
struct TimeButtons : ::testing::Test {
    TimeButtons() {
        register_flow_scripts(t.world.scripts());
        t.world.set_build_list({"level", "garage"});
        t.world.add_code_scene("level", [](World& w) {
            auto& slow = w.create_object("SlowMotion").add_script<timnim>();
            slow.buttontimenim = w.create_object("SlowButton").add_component<Button>();
            w.create_object("Time").add_script<timone>();
        });
        t.world.add_code_scene("garage", [](World& w) { w.create_object("Garage"); });
        t.world.load_scene("level");
        t.frames(1, kFrame);
    }

    // The assertion leaves only this helper when it fails; the calling test goes on.
    void slow_click() { ASSERT_TRUE(t.world.find("SlowButton")->get_component<Button>()->click()); }
    timone& time() { return *t.world.find("Time")->get_component<timone>(); }

    TestWorld t;
};

// Three controls from three starting scales make nine runs, including those where the scale
// already has the target value.
TEST_F(TimeButtons, EachControlSetsItsTimeScaleFromAnyOther) {
    struct Case {
        const char* name;
        std::function<void(TimeButtons&)> act;
        float time_scale;
    };
    const Case cases[] = {
        {"slow motion", [](TimeButtons& f) { f.slow_click(); }, 0.05f},
        {"timeone", [](TimeButtons& f) { f.time().timeone(); }, 1.0f},
        {"timezero", [](TimeButtons& f) { f.time().timezero(); }, 0.0f},
    };
    for (const auto& c : cases)
        for (float before : {0.0f, 0.05f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << c.name << " from " << before);
            t.world.set_time_scale(before);
            c.act(*this);
            EXPECT_FLOAT_EQ(t.world.time_scale(), c.time_scale);
            t.frames(2, kFrame);
            EXPECT_FLOAT_EQ(t.world.time_scale(), c.time_scale) << "it stays until someone sets it";
        }
}

TEST_F(TimeButtons, SlowMotionRunsGameTimeAtOneTwentiethOfRealTime) {
    slow_click();
    const double before = t.world.time();
    t.frames(100, kFrame);
    // 100 frames of 0.02 s are 2 s of real time, so game time may advance by 0.1 s only.
    EXPECT_NEAR(t.world.time() - before, 100 * kFrame / 20.0, 1e-6);
}

TEST_F(TimeButtons, TheTimeScaleIsNotRestoredWhenTheSceneEnds) {
    slow_click();
    t.world.load_scene("garage");
    t.frames(2, kFrame);
    EXPECT_EQ(t.world.scene_name(), "garage");
    EXPECT_FLOAT_EQ(t.world.time_scale(), 0.05f);

    // The second round does the same with stopped time, using the timone of the newly built level.
    // Neither scene holds a script that sets the scale at its start.
    t.world.load_scene("level");
    t.frames(1, kFrame);
    time().timezero();
    t.world.load_scene("garage");
    t.frames(2, kFrame);
    EXPECT_FLOAT_EQ(t.world.time_scale(), 0.0f);
}

}  // namespace
}  // namespace hw

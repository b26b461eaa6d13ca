// The frame order, the lifecycle of scripts and the clocks of the frame loop.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Writes every hook it receives to a shared journal as "<name>.<hook>".
class Recorder final : public Script {
public:
    // Borrowed from the test and used without a null check, so it has to be set before the first
    // hook arrives.
    std::vector<std::string>* journal = nullptr;
    std::string label;

    void awake() { note("awake"); }
    void start() { note("start"); }
    void update() { note("update"); }
    void fixed_update() { note("fixed"); }
    void note(const char* hook) { journal->push_back(label + "." + hook); }
};

/// Records every hook and asks for a scheduled call in start.
class ScheduledRecorder final : public Script {
public:
    // Can be set after add_script without a build scope, because this script has no awake and its
    // start waits for the next step.
    std::vector<std::string>* journal = nullptr;
    void start() {
        journal->push_back("start");
        // A delay of 0 does not mean a call on the spot: it still waits for the scheduled part of
        // the frame, after update.
        invoke(&ScheduledRecorder::later, 0.0f);
    }
    void fixed_update() { journal->push_back("fixed"); }
    void update() { journal->push_back("update"); }
    void later() { journal->push_back("scheduled"); }
};

// Adds a recorder that is ready before its first hook.
Recorder& add_recorder(GameObject& object, std::vector<std::string>& journal, std::string label) {
    // Holds awake back until the function returns. Without the scope, an active object would wake
    // the recorder inside add_script, while journal is still null. If the caller has an outer
    // scope open, awake waits for that one instead.
    auto scope = object.world().build_scope();
    auto& recorder = object.add_script<Recorder>();
    recorder.journal = &journal;
    recorder.label = std::move(label);
    return recorder;
}

// A frame of 0.02 seconds equals one fixed step, so the fixed hook appears exactly once and the
// whole order can be compared.
TEST(FrameLoop, HooksRunInFrameOrder) {
    TestWorld t;
    std::vector<std::string> journal;
    auto& script = t.world.create_object("A").add_script<ScheduledRecorder>();
    script.journal = &journal;
    t.world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "fixed", "update", "scheduled"}));
}

// Hooks run phase by phase, not script by script: both starts come before the first fixed step,
// and both fixed steps before the first update.
TEST(FrameLoop, AwakeAtCreationStartBeforeFirstHookInCreationOrder) {
    TestWorld t;
    std::vector<std::string> journal;
    {
        auto scope = t.world.build_scope();
        add_recorder(t.world.create_object("A"), journal, "a");
        add_recorder(t.world.create_object("B"), journal, "b");
        EXPECT_TRUE(journal.empty()) << "awake waits for the end of the build";
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "b.awake"}));
    journal.clear();
    t.world.step(0.02f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.start", "b.start", "a.fixed", "b.fixed", "a.update", "b.update"}));
}

// An object counts as active only when its parents are too. The child's own flag stays true
// throughout, yet its recorder does not even wake while the parent is off.
TEST(FrameLoop, InactiveObjectGetsNothingUntilActivated) {
    TestWorld t;
    std::vector<std::string> journal;
    GameObject& parent = t.world.create_object("Parent");
    GameObject& child = t.world.create_object("Child");
    child.set_parent(&parent);
    parent.set_active(false);
    add_recorder(child, journal, "c");
    t.frames(3);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());

    parent.set_active(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake"})) << "awake at first activation, at once";
    t.world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.start", "c.fixed", "c.update"}));

    // A second switch-off and switch-on must only pause the frame hooks. The journal is cleared
    // after the first activation, so a repeated awake or start would show up.
    parent.set_active(false);
    journal.clear();
    t.frames(2);
    parent.set_active(true);
    t.world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.fixed", "c.update"})) << "awake and start run once only";
}

// Awake and start follow different orders. Awake runs inside set_active, so B wakes before A;
// start waits for the frame and goes by creation, so A starts before B.
TEST(FrameLoop, ScriptsActivatedLaterStartOnceAndRunInCreationOrder) {
    TestWorld t;
    std::vector<std::string> journal;
    GameObject& a = t.world.create_object("A");
    GameObject& b = t.world.create_object("B");
    GameObject& c = t.world.create_object("C");
    GameObject& d = t.world.create_object("D");
    a.set_active(false);
    b.set_active(false);
    d.set_active(false);
    add_recorder(a, journal, "a");
    add_recorder(b, journal, "b");
    add_recorder(c, journal, "c");
    add_recorder(d, journal, "d");
    t.world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.start", "c.fixed", "c.update"}));

    journal.clear();
    b.set_active(true);
    a.set_active(true);
    // Switching A off and on again before its start must neither wake it twice nor leave it
    // waiting twice for start.
    a.set_active(false);
    a.set_active(true);
    d.set_active(true);
    // D has woken but is off when the frame begins, so it gets no start. That start stays owed and
    // comes in the frame after D is switched on again.
    d.set_active(false);
    t.world.step(0.02f);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b.awake", "a.awake", "d.awake", "a.start", "b.start", "a.fixed",
                                        "b.fixed", "c.fixed", "a.update", "b.update", "c.update"}))
        << "started in creation order, whatever the order of activation; D went off again before the frame";

    journal.clear();
    d.set_active(true);
    t.world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"d.start", "a.fixed", "b.fixed", "c.fixed", "d.fixed",
                                                 "a.update", "b.update", "c.update", "d.update"}));
}

/// Creates a recorder on a new object from inside its own update, once.
class Spawner final : public Script {
public:
    std::vector<std::string>* journal = nullptr;
    bool done = false;
    void update() {
        // Written before the early return, so the journal shows this script's update in later
        // frames too.
        journal->push_back("spawner.update");
        if (done) return;
        // Keeps later updates from creating another object.
        done = true;
        add_recorder(world().create_object("Spawned"), *journal, "spawned");
    }
};

// The new script wakes at once, in the middle of the update pass, but that pass must not reach it:
// its start has not run yet. In the next frame it starts first and updates after the spawner,
// which was created earlier.
TEST(FrameLoop, ScriptCreatedDuringUpdateStartsNextFrame) {
    TestWorld t;
    std::vector<std::string> journal;
    t.world.create_object("S").add_script<Spawner>().journal = &journal;
    t.world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"spawner.update", "spawned.awake"}));
    journal.clear();
    t.world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned.start", "spawned.fixed", "spawner.update",
                                                 "spawned.update"}));
}

// Awake has already run when the script is switched off, because add_recorder wakes it on return.
// Start is held back rather than lost, and runs in the first frame after switching on.
TEST(FrameLoop, DisabledScriptGetsNoFrameHooks) {
    TestWorld t;
    std::vector<std::string> journal;
    auto& recorder = add_recorder(t.world.create_object("A"), journal, "a");
    recorder.set_enabled(false);
    t.frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake"}));
    recorder.set_enabled(true);
    t.world.step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.start", "a.fixed", "a.update"}));
}

/// Counts fixed steps and remembers the deltas its hooks saw.
class Clock final : public Script {
public:
    int fixed_steps = 0;
    float fixed_delta_seen = 0.0f;
    float frame_delta_seen = 0.0f;
    void fixed_update() {
        ++fixed_steps;
        // The same call gives different answers by hook: the fixed step length here, the scaled
        // frame length in update.
        fixed_delta_seen = world().delta_time();
    }
    void update() { frame_delta_seen = world().delta_time(); }
};

// One run: the settings, how many frames to play, the fixed steps expected in total and the delta
// that the last update should see.
struct FixedStepCase {
    float time_scale;
    float real_dt;
    int frames;
    int expected_steps;
    float expected_delta;
};

TEST(FrameLoop, FixedStepsFollowScaledTime) {
    // Steps come from scaled time divided by 0.02. At scale 0.05 a frame adds 0.001, so 100 frames
    // add 0.1 seconds and give 5 steps. The one-second frame is cut to 1/3 second, which holds
    // 16.67 steps, so 16 run.
    const FixedStepCase cases[] = {
        {1.0f, 0.02f, 10, 10, 0.02f},      // one step per frame
        {1.0f, 0.01f, 10, 5, 0.01f},       // one step every other frame
        {0.05f, 0.02f, 100, 5, 0.001f},    // a twentieth of real time
        {0.0f, 0.02f, 50, 0, 0.0f},        // time stopped: no step at all
        {1.0f, 1.0f, 1, 16, 1.0f / 3.0f},  // a long frame is capped at 1/3 s
    };
    for (const auto& c : cases) {
        TestWorld t;
        auto& clock = t.world.create_object("Clock").add_script<Clock>();
        t.world.set_time_scale(c.time_scale);
        t.frames(c.frames, c.real_dt);
        EXPECT_EQ(clock.fixed_steps, c.expected_steps) << "scale " << c.time_scale << " dt " << c.real_dt;
        EXPECT_FLOAT_EQ(clock.frame_delta_seen, c.expected_delta) << "scale " << c.time_scale;
        // With time stopped no fixed step runs, and the remembered value would still be its
        // initial 0.
        if (c.expected_steps > 0) {
            EXPECT_FLOAT_EQ(clock.fixed_delta_seen, 0.02f);
        }
        // The real frame delta ignores the time scale but not the cap: it stays 0.02 at scale 0,
        // and 1 second becomes 1/3.
        EXPECT_FLOAT_EQ(t.world.unscaled_delta_time(), std::min(c.real_dt, 1.0f / 3.0f));
    }
}

// A frame of 0.3 seconds is below the 1/3 second cap and would need 15 steps, but the limit allows
// 4. The next frame adds one step of its own, giving 5; had the other 11 been kept, it would have
// run up to the limit again, giving 8.
TEST(FrameLoop, CatchUpIsCapped) {
    TimeSettings settings;
    settings.max_fixed_steps_per_frame = 4;
    TestWorld t(settings);
    auto& clock = t.world.create_object("Clock").add_script<Clock>();
    t.world.step(0.3f);
    EXPECT_EQ(clock.fixed_steps, 4);
    t.world.step(0.02f);
    EXPECT_EQ(clock.fixed_steps, 5) << "the dropped backlog does not come back";
}

TEST(FrameLoop, BadTimeScaleIsRefusedAndKept) {
    TestWorld t;
    t.world.set_time_scale(0.5f);
    for (float bad : {-1.0f, std::nanf(""), INFINITY}) {
        t.world.set_time_scale(bad);
        EXPECT_FLOAT_EQ(t.world.time_scale(), 0.5f);
    }
    // Counted before the bad frame deltas below, so only the three refused time scales are
    // included.
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 3u);
    t.world.step(std::nanf(""));
    t.world.step(-1.0f);
    EXPECT_EQ(t.world.time(), 0.0) << "a bad frame delta counts as 0";
}

TEST(FrameLoop, GameTimeStandsStillAtScaleZeroButRealTimeRuns) {
    TestWorld t;
    t.frames(10);
    t.world.set_time_scale(0.0f);
    t.frames(10);
    EXPECT_NEAR(t.world.time(), 0.2, 1e-6);
    EXPECT_NEAR(t.world.unscaled_time(), 0.4, 1e-6);
}

/// Throws from update through an unset reference.
class Careless final : public Script {
public:
    ObjectRef target;
    int updates = 0;
    void update() {
        // Counted before the line that throws, so the test can tell that update was called again
        // after the first failure.
        ++updates;
        target->set_active(false);
    }
};

// One message is logged per throw, so two frames give two. The failing script stays in the loop,
// and scripts after it in the same pass still run.
TEST(FrameLoop, ExceptionInHookIsLoggedOnceAndTheGameGoesOn) {
    TestWorld t;
    t.world.scripts().add<Careless>("Careless");
    std::vector<std::string> journal;
    // Created before the healthy one, so its exception comes first in the frame and would cut off
    // the other's update if it escaped the hook.
    auto& careless = t.world.create_object("Broken").add_script<Careless>();
    add_recorder(t.world.create_object("Healthy"), journal, "h");
    t.frames(2);
    EXPECT_EQ(careless.updates, 2);
    EXPECT_EQ(t.log->texts(LogLevel::kError),
              (std::vector<std::string>{"Careless on \"Broken\" in update: unset object reference",
                                        "Careless on \"Broken\" in update: unset object reference"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "h.update"), 2);
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

/// Notes whether its child counts as active when it wakes.
class ParentProbe final : public Script {
public:
    bool child_active_at_awake = false;
    // Needs at least one child at the moment of waking, since the first one is taken without a
    // check.
    void awake() { child_active_at_awake = game_object().children().front()->active_in_hierarchy(); }
};

// Activation has to finish its marking pass over the tree before it wakes anything. If it woke
// objects while walking down, the parent would wake first and still see its child as inactive.
TEST(FrameLoop, ActivatingAParentMarksTheWholeTreeActiveBeforeAnyAwake) {
    TestWorld t;
    GameObject& parent = t.world.create_object("Parent");
    GameObject& child = t.world.create_object("Child");
    child.set_parent(&parent);
    parent.set_active(false);
    // Added while the parent is off, so awake waits for the activation below.
    auto& probe = parent.add_script<ParentProbe>();
    parent.set_active(true);
    EXPECT_TRUE(probe.child_active_at_awake);
}

}  // namespace
}  // namespace hw

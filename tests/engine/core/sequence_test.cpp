// Timed sequences: waits on game time, next frame, and their end with object or scene.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Counts live sequence frames: a local of this type lives as long as its frame.
struct FrameGuard {
    int* live;
    explicit FrameGuard(int* counter) : live(counter) { ++*live; }
    // Runs when the sequence returns and also when its suspended frame is destroyed early, so the
    // counter drops in both cases.
    ~FrameGuard() { --*live; }
};

/// Runs a sequence that notes the game time at each step.
class Stepper final : public Script {
public:
    std::vector<double> marks;
    // Has to be set before begin, because the guard in run increments through it straight away.
    int* live = nullptr;
    float wait = 4.0f;

    void begin() { start_sequence(run()); }
    // The number of marks tells how far the sequence got: 1 before the first wait, 2 after it, 3
    // one frame later and 4 after the second wait.
    Sequence run() {
        FrameGuard guard(live);
        marks.push_back(world().time());
        co_await wait_seconds(wait);
        marks.push_back(world().time());
        co_await next_frame();
        marks.push_back(world().time());
        co_await wait_seconds(wait);
        marks.push_back(world().time());
    }
};

TEST(Sequences, WaitGameTimeAndSingleFrames) {
    struct Case {
        float time_scale;
        float real_seconds;
        std::size_t expected_marks;
    };
    // At scale 1 the marks come at 0, 4, 4.02 and 8.02 s, so 3.9 s give one mark and 8.1 s all
    // four. At scale 0.05, 79 s are only 3.95 s of game time, while 80.5 s are 4.025 s and reach
    // the third mark.
    const Case cases[] = {
        {1.0f, 3.9f, 1},   {1.0f, 4.0f, 2},   {1.0f, 4.02f, 3},  {1.0f, 8.1f, 4},
        {0.05f, 79.0f, 1}, {0.05f, 80.5f, 3}, {0.0f, 100.0f, 1},
    };
    for (const auto& c : cases) {
        TestWorld t;
        int live = 0;
        auto& stepper = t.world.create_object("S").add_script<Stepper>();
        stepper.live = &live;
        t.world.set_time_scale(c.time_scale);
        stepper.begin();
        EXPECT_EQ(stepper.marks.size(), 1u) << "runs at once up to its first wait";
        t.world.run_for(c.real_seconds, 0.02f);
        EXPECT_EQ(stepper.marks.size(), c.expected_marks)
            << "scale " << c.time_scale << " " << c.real_seconds;
        // Four marks mean the body has run to its end. With fewer, the sequence is still suspended
        // and its guard is alive.
        EXPECT_EQ(live, c.expected_marks == 4 ? 0 : 1) << "a finished sequence frees its frame";
    }
}

TEST(Sequences, NextFrameResumesInTheFollowingFrame) {
    TestWorld t;
    int live = 0;
    auto& stepper = t.world.create_object("S").add_script<Stepper>();
    stepper.live = &live;
    stepper.wait = 0.0f;
    stepper.begin();
    t.world.step(0.02f);
    EXPECT_EQ(stepper.marks.size(), 2u) << "a zero wait resumes in this frame's call step";
    t.world.step(0.02f);
    EXPECT_EQ(stepper.marks.size(), 3u);
    // The two marks lie one step of 0.02 s apart, so next_frame waited for a whole new frame and
    // did not resume within the first.
    EXPECT_NEAR(stepper.marks[2] - stepper.marks[1], 0.02, 1e-6);
}

/// Starts a sequence from start() or update() that notes the frame it runs in, then waits one frame.
class FrameNoter final : public Script {
public:
    // Read by both start and update, so the test sets it after adding the script but before the
    // first step.
    bool from_update = false;
    std::vector<std::uint64_t> frames;

    void start() {
        if (!from_update) start_sequence(run());
    }
    void update() {
        // run notes a frame before its first wait, so frames is no longer empty after the first
        // start. That keeps later updates from starting a second sequence.
        if (from_update && frames.empty()) start_sequence(run());
    }
    Sequence run() {
        // The body runs at once up to its first wait, so this is the frame of the start or update
        // that launched it.
        frames.push_back(world().frame_count());
        co_await next_frame();
        frames.push_back(world().frame_count());
        co_await next_frame();
        frames.push_back(world().frame_count());
    }
};

TEST(Sequences, NextFrameFromStartOrUpdateResumesInTheFollowingFrameNotTheSameOne) {
    for (bool from_update : {false, true}) {
        SCOPED_TRACE(from_update ? "update" : "start");
        TestWorld t;
        auto& noter = t.world.create_object("N").add_script<FrameNoter>();
        noter.from_update = from_update;
        // Three frames are enough for three entries; the fourth leaves room for a late resume,
        // which the exact frame numbers below would then reveal.
        t.frames(4);
        ASSERT_EQ(noter.frames.size(), 3u);
        // If a wait begun in start or update were resumed later in that same frame, both entries
        // would be equal.
        EXPECT_EQ(noter.frames[1], noter.frames[0] + 1);
        EXPECT_EQ(noter.frames[2], noter.frames[0] + 2);
    }
}

enum class Ending { kRemoved, kDeactivated, kSceneUnloaded, kWorldGone };

TEST(Sequences, EndWithTheirObjectOrScene) {
    for (Ending ending :
         {Ending::kRemoved, Ending::kDeactivated, Ending::kSceneUnloaded, Ending::kWorldGone}) {
        // Declared outside the inner block so that it can still be read once the world has been
        // destroyed.
        int live = 0;
        std::vector<double> marks;
        {
            TestWorld t;
            t.world.set_build_list({"one", "two"});
            t.world.add_code_scene("one", [&](World& w) { w.create_object("Holder"); });
            t.world.add_code_scene("two", [](World&) {});
            // "Holder" has to belong to a loaded scene, or else loading "two" would not show that
            // unloading a scene ends its sequences.
            t.world.load_scene("one");
            t.world.step(0.02f);
            GameObject* holder = t.world.find("Holder");
            ASSERT_NE(holder, nullptr);
            auto& stepper = holder->add_script<Stepper>();
            stepper.live = &live;
            stepper.begin();
            EXPECT_EQ(live, 1);
            if (ending == Ending::kRemoved) t.world.destroy(*holder);
            if (ending == Ending::kDeactivated) holder->set_active(false);
            if (ending == Ending::kSceneUnloaded) t.world.load_scene("two");
            // The last case takes no step: its sequence is still suspended when the block ends,
            // and the destructor of the world has to free it.
            if (ending != Ending::kWorldGone) {
                t.world.step(0.02f);
                EXPECT_EQ(live, 0) << "ending " << static_cast<int>(ending);
                // Only here does the script still exist. In the other two cases it went with its
                // object, so stepper must not be read.
                if (ending == Ending::kDeactivated) {
                    holder->set_active(true);
                    // Well past the 4 s wait, so a sequence that had merely been paused would add
                    // a second mark.
                    t.world.run_for(10.0f, 0.1f);
                    EXPECT_EQ(stepper.marks.size(), 1u) << "a deactivated sequence does not come back";
                }
            }
        }
        EXPECT_EQ(live, 0) << "ending " << static_cast<int>(ending);
    }
}

/// A sequence that removes or deactivates its own object half way through.
class SelfEnding final : public Script {
public:
    bool deactivate = false;
    int* live = nullptr;
    int steps = 0;
    void begin() { start_sequence(run()); }
    Sequence run() {
        FrameGuard guard(live);
        co_await wait_seconds(0.1f);
        ++steps;
        // Both branches end the sequence from inside its own running body. A coroutine may only be
        // destroyed while suspended, so its frame has to last until the body reaches the next
        // wait.
        if (deactivate)
            game_object().set_active(false);
        else
            world().destroy(game_object());
        co_await wait_seconds(0.1f);
        // Reached only if the sequence is resumed after its object was ended; steps would then be
        // 2.
        ++steps;
    }
};

TEST(Sequences, SequenceMayEndItsOwnObject) {
    for (bool deactivate : {false, true}) {
        TestWorld t;
        int live = 0;
        auto& script = t.world.create_object("Self").add_script<SelfEnding>();
        script.deactivate = deactivate;
        script.live = &live;
        script.begin();
        // Long enough for both waits of 0.1 s, so a wrongly surviving sequence would have had time
        // to run on.
        t.world.run_for(0.5f, 0.02f);
        EXPECT_EQ(live, 0);
        // The script can only be read when it was deactivated. In the other case it was removed
        // along with its object.
        if (deactivate) {
            EXPECT_EQ(script.steps, 1);
        }
    }
}

TEST(Sequences, RefusedOnInactiveObjectAndExceptionsLogged) {
    /// A sequence that throws after a wait.
    class Thrower final : public Script {
    public:
        void begin() { start_sequence(run()); }
        Sequence run() {
            // Puts the throw into a later frame, where the world resumes the sequence and begin is
            // no longer on the call stack to catch anything.
            co_await wait_seconds(0.05f);
            throw MissingReference("unset object reference");
        }
    };
    TestWorld t;
    // Registers the class under the name that the expected error text starts with.
    t.world.scripts().add<Thrower>("Thrower");
    GameObject& sleeping = t.world.create_object("Sleeping");
    int live = 0;
    auto& stepper = sleeping.add_script<Stepper>();
    stepper.live = &live;
    sleeping.set_active(false);
    stepper.begin();
    // The argument run() is evaluated before start_sequence can refuse it, yet no guard is left
    // alive and the refusal shows as one warning.
    EXPECT_EQ(live, 0);
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u);

    t.world.create_object("Loud").add_script<Thrower>().begin();
    // The exception must not leave this call. It ends up in the log with the script, the object
    // and the text of the exception.
    t.world.run_for(0.2f, 0.02f);
    EXPECT_EQ(t.log->texts(LogLevel::kError),
              (std::vector<std::string>{"Thrower on \"Loud\" in sequence: unset object reference"}));
}

}  // namespace
}  // namespace hw

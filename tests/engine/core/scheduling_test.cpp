// Scheduled calls of a script's own members and delayed removal, on game time.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Notes the game time of each scheduled call; the test asks it to schedule.
class Ticker final : public Script {
public:
    std::vector<double> fired;
    // Several tickers can share one journal, which then shows the order of calls across objects;
    // fired only knows the calls of its own ticker.
    std::vector<std::string>* journal = nullptr;
    std::string label;

    void once(float delay) { invoke(&Ticker::tick, delay); }
    void every(float delay, float period) { invoke_repeating(&Ticker::tick, delay, period); }
    void tick() {
        fired.push_back(world().time());
        if (journal) journal->push_back(label);
    }
};

struct RepeatCase {
    float time_scale;
    // Frame time before scaling. Game time is this times time_scale, so 80.01 s at 0.05 come to
    // about 4 s.
    float real_seconds;
    std::size_t expected;
};

TEST(Scheduling, RepeatingCallRunsOnGameTime) {
    // first call after 1 s of game time, then every 3 s
    const RepeatCase cases[] = {
        {1.0f, 10.01f, 4},   // at 1, 4, 7, 10
        {0.05f, 60.0f, 1},   // 60 s of real time are 3 s of game time: the call at 1 s
        {0.05f, 80.01f, 2},  // 4 s of game time: 1 and 4
        {0.0f, 100.0f, 0},   // time stopped
    };
    for (const auto& c : cases) {
        TestWorld t;
        auto& ticker = t.world.create_object("T").add_script<Ticker>();
        t.world.set_time_scale(c.time_scale);
        ticker.every(1.0f, 3.0f);
        // Runs such as 10.01 s end slightly past the last expected call, due at 10 s, so that
        // small rounding errors in the summed steps do not decide the count.
        t.world.run_for(c.real_seconds, 0.02f);
        EXPECT_EQ(ticker.fired.size(), c.expected) << "scale " << c.time_scale << " for " << c.real_seconds;
    }
}

TEST(Scheduling, LongFrameFiresEveryDueOccurrenceInDueOrder) {
    TestWorld t;
    std::vector<std::string> journal;
    auto& fast = t.world.create_object("Fast").add_script<Ticker>();
    fast.journal = &journal;
    fast.label = "fast";
    auto& slow = t.world.create_object("Slow").add_script<Ticker>();
    slow.journal = &journal;
    slow.label = "slow";
    fast.every(0.1f, 0.1f);
    slow.once(0.15f);
    // One step covers the calls due at 0.1, 0.15, 0.2 and 0.3 s. They run merged by due time, not
    // script by script, and the one due right at the end of the frame still belongs to it.
    t.world.step(0.3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"fast", "slow", "fast", "fast"}));
}

TEST(Scheduling, TiesRunInSchedulingOrder) {
    TestWorld t;
    std::vector<std::string> journal;
    // The names are out of alphabetical order on purpose: a tie broken by name would give a, b, c
    // and fail.
    for (const char* name : {"b", "a", "c"}) {
        auto& ticker = t.world.create_object(name).add_script<Ticker>();
        ticker.journal = &journal;
        ticker.label = name;
        ticker.once(0.5f);
    }
    t.world.run_for(1.0f, 0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(Scheduling, CallsRunWhileInactiveAndEndWithTheObject) {
    TestWorld t;
    GameObject& object = t.world.create_object("T");
    auto& ticker = object.add_script<Ticker>();
    ticker.every(0.1f, 0.1f);
    // Scheduled calls differ from sequences here: switching the object off ends its sequences but
    // leaves its calls running.
    object.set_active(false);
    // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, so 0.51 s hold five of them.
    t.world.run_for(0.51f, 0.01f);
    EXPECT_EQ(ticker.fired.size(), 5u) << "an inactive object keeps its scheduled calls";
    t.world.destroy(object);
    // Removal takes effect at the end of a frame, so one step is needed before the count can drop
    // to zero.
    t.world.step(0.01f);
    EXPECT_EQ(t.world.object_count(), 0u);
    // A call left behind would come due several times in this second. The script is gone by now,
    // so the test reads the log and no longer touches ticker.
    t.world.run_for(1.0f, 0.01f);
    EXPECT_TRUE(t.log->texts(LogLevel::kError).empty());
}

TEST(Scheduling, BadDelaysAndPeriodsAreRefused) {
    TestWorld t;
    auto& ticker = t.world.create_object("T").add_script<Ticker>();
    // Five bad requests follow: a negative and a NaN delay, then a zero, a negative and an
    // infinite period. Each is dropped whole, with one warning. The zero delay in two of them is
    // not the reason, since a delay of zero is valid.
    ticker.once(-1.0f);
    ticker.once(std::nanf(""));
    ticker.every(0.0f, 0.0f);
    ticker.every(0.0f, -2.0f);
    ticker.every(1.0f, INFINITY);
    t.world.run_for(5.0f, 0.1f);
    EXPECT_TRUE(ticker.fired.empty());
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 5u);
}

TEST(Scheduling, ARepeatingCallRepeatsAtMostOncePerFixedStepAndWarnsOnce) {
    // All three are above zero, so they are accepted, but shorter than the fixed step. 1e-40f is
    // even below the smallest normal float, so dividing by it or adding it to a time would go
    // wrong without a lower limit.
    const float periods[] = {1e-7f, 1e-40f, 0.005f};
    for (float period : periods) {
        SCOPED_TRACE(period);
        TestWorld t;
        auto& ticker = t.world.create_object("T").add_script<Ticker>();
        ticker.every(0.02f, period);
        // The first call is due at 0.02 s, the end of the first frame, and each later frame holds
        // one more, which makes ten calls in ten frames.
        t.frames(10, 0.02f);
        EXPECT_EQ(ticker.fired.size(), 10u) << "one call per fixed step of 0.02 s";
        // ASSERT stops the test here if the log is empty, because the next line reads the first
        // entry.
        ASSERT_EQ(t.log->count(LogLevel::kWarning), 1u);
        EXPECT_NE(t.log->texts(LogLevel::kWarning)[0].find("repeats every 0.02 s instead"), std::string::npos)
            << t.log->texts(LogLevel::kWarning)[0];
    }
}

TEST(Scheduling, CatchUpOfARepeatingCallIsCappedPerFrameWithOneWarning) {
    TimeSettings settings;
    // This limit also bounds how many times a repeating call may run in one frame, which is where
    // the 20 below comes from.
    settings.max_fixed_steps_per_frame = 20;
    TestWorld t(settings);
    auto& ticker = t.world.create_object("T").add_script<Ticker>();
    t.world.set_time_scale(100.0f);
    ticker.every(0.0f, 0.02f);
    t.world.step(0.1f);  // 10 s of game time: 501 occurrences came due
    EXPECT_EQ(ticker.fired.size(), 20u);
    // Another 10 s of game time pass. If the 481 calls left over from the first frame had been
    // queued, the due times would fall further and further behind.
    t.world.step(0.1f);
    EXPECT_EQ(ticker.fired.size(), 40u) << "the missed calls are skipped, not carried over";
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u);
    t.world.set_time_scale(1.0f);
    // At scale 1 this frame holds 0.1 s, or five periods of 0.02 s. That is below the cap, so the
    // count goes from 40 to 45.
    t.world.step(0.1f);
    EXPECT_EQ(ticker.fired.size(), 45u) << "at an ordinary pace every occurrence fires again";
    // Game time is now about 20.1 s (10 + 10 + 0.1), so the last call must carry a recent time and
    // not one from the skipped stretch.
    EXPECT_GT(ticker.fired.back(), 19.9);
}

TEST(Scheduling, CallScheduledFromACallWaitsForTheNextFrame) {
    /// Schedules itself again with no delay every time it runs.
    class Chain final : public Script {
    public:
        int runs = 0;
        void begin() { invoke(&Chain::again, 0.0f); }
        void again() {
            ++runs;
            // With no delay this call is due at once. If the scheduler took it up in the same
            // pass, the pass would never end.
            invoke(&Chain::again, 0.0f);
        }
    };
    TestWorld t;
    auto& chain = t.world.create_object("C").add_script<Chain>();
    chain.begin();
    t.frames(3);
    EXPECT_EQ(chain.runs, 3) << "one run per frame, never a loop within one frame";
}

TEST(Removal, TakesEffectAtTheEndOfTheFrame) {
    /// Removes its own object, then goes on with its handler.
    class SelfRemover final : public Script {
    public:
        // Points at a variable of the test, because the script itself no longer exists when the
        // result is checked.
        bool* finished_handler = nullptr;
        void update() {
            // Only asks for the removal. The object and this script stay usable until the frame
            // ends, so the next line may still write through the member.
            world().destroy(game_object());
            *finished_handler = true;
        }
    };
    TestWorld t;
    GameObject& object = t.world.create_object("Self");
    GameObject& child = t.world.create_object("Child");
    child.set_parent(&object);
    // References are taken before the step, since after it object and child no longer name living
    // objects. An ObjectRef can still be asked whether its target exists.
    ObjectRef self = object, kid = child;
    bool finished_handler = false;
    object.add_script<SelfRemover>().finished_handler = &finished_handler;
    t.world.step(0.02f);
    EXPECT_TRUE(finished_handler);
    EXPECT_FALSE(self) << "removed at the end of the frame";
    EXPECT_FALSE(kid) << "children go with their parent";
    // Using a reference whose object is gone throws instead of reaching into freed memory.
    EXPECT_THROW(self->name(), MissingReference);
    // Removing the same object twice is harmless: it logs a warning and does nothing more.
    t.world.destroy(self);
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{"destroy: the object was already removed"}));
}

TEST(Removal, DelayedRemovalCountsGameTime) {
    TestWorld t;
    ObjectRef object = t.world.create_object("Later");
    t.world.destroy(object, 1.0f);
    t.world.set_time_scale(0.0f);
    // At scale 0 these 5 s add nothing to game time, so the delay of 1 s has not begun to run
    // down.
    t.world.run_for(5.0f, 0.1f);
    EXPECT_TRUE(object);
    t.world.set_time_scale(1.0f);
    t.world.run_for(0.9f, 0.1f);
    EXPECT_TRUE(object);
    // The two runs add up to 1.1 s of game time, which is past the delay; after the first 0.9 s
    // the object still had to be there.
    t.world.run_for(0.2f, 0.1f);
    EXPECT_FALSE(object);
    t.world.destroy(ObjectRef{}, 1.0f);
    t.world.destroy(object, -1.0f);
    EXPECT_EQ(t.log->count(LogLevel::kWarning), 1u) << "an unset reference is silent; a bad delay is not";
}

}  // namespace
}  // namespace hw

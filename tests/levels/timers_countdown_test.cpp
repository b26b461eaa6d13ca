// The start countdown and the mission clock: the digits, the strict thresholds, the failure of a
// mission that runs out of time, and a clock that counts only while its object is active.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "levels/countdown_text.h"
#include "levels/timer.h"
#include "levels/timergame.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A quarter second: exact in binary, so counts of frames land on exact values such as 2.5 and 0.
constexpr float kQuarter = 0.25f;

/// "1" for an active object, "0" for an inactive one, "x" for a missing one, per object in order.
std::string states(const std::vector<ObjectRef>& objects) {
    std::string text;
    for (const ObjectRef& object : objects)
        text += !object ? 'x' : object->active_self() ? '1' : '0';
    return text;
}

/// Sets each object's active flag from a "1"/"0" string.
void set_states(const std::vector<ObjectRef>& objects, const std::string& flags) {
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->set_active(flags[i] == '1');
}

TEST(CountdownText, RoundsHalvesAwayFromZeroWithoutDecimals) {
    struct Case {
        float seconds;
        const char* text;
    };
    const std::vector<Case> cases = {
        {3.0f, "3"},
        {2.75f, "3"},
        {2.5f, "3"},
        {2.49f, "2"},
        {1.5f, "2"},
        {1.49f, "1"},
        {0.5f, "1"},
        {0.49f, "0"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-0.25f, "0"},
        {-0.49f, "0"},
        {-0.5f, "-1"},
        {-1.2f, "-1"},
        {-2.5f, "-3"},
        {59.5f, "60"},
        {1e7f, "10000000"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level_timers::countdown_text(c.seconds), c.text) << "seconds " << c.seconds;
}

/// A countdown on its own object with its five objects and its label.
struct Countdown {
    TestWorld t;
    timer* script = nullptr;
    ObjectRef own;
    /// adadtext, go, gotext, asli, timer1 in that order.
    std::vector<ObjectRef> objects;

    explicit Countdown(float time_left, bool timer1_is_own_object = false) {
        World& world = t.world;
        auto scope = world.build_scope();
        GameObject& holder = world.create_object("Countdown");
        own = holder;
        script = &holder.add_script<timer>();
        script->adadtext = world.create_object("Digits");
        script->go = world.create_object("Go");
        script->gotext = world.create_object("GoText");
        script->asli = world.create_object("Asli");
        script->timer1 = timer1_is_own_object ? ObjectRef(holder) : ObjectRef(world.create_object("Timer1"));
        script->startText = world.create_object("Label").add_component<Text>();
        script->timeLeft = time_left;
        objects = {script->adadtext, script->go, script->gotext, script->asli, script->timer1};
        set_states(objects, "10001");
    }
    std::string text() const { return script->startText->text(); }
};

TEST(Countdown, DigitsThenGoThenOffAtStrictThresholds) {
    struct Row {
        int frames;  ///< quarter-second frames run so far
        const char* text;
        const char* states;  ///< adadtext, go, gotext, asli, timer1
    };
    const std::vector<Row> rows = {
        {1, "3", "10001"},    // 2.75
        {2, "3", "10001"},    // 2.5 still shows 3
        {3, "2", "10001"},    // 2.25
        {6, "2", "10001"},    // 1.5
        {7, "1", "10001"},    // 1.25
        {8, "1", "10001"},    // exactly 1: not yet below it
        {9, "1", "01111"},    // 0.75: the go objects and the playing screen
        {12, "0", "01111"},   // 0
        {13, "0", "01111"},   // -0.25
        {16, "-1", "01111"},  // exactly -1: the countdown object stays
        {17, "-1", "01110"},  // -1.25: the countdown object goes off
    };
    Countdown c(3.0f);
    int run = 0;
    for (const Row& row : rows) {
        c.t.frames(row.frames - run, kQuarter);
        run = row.frames;
        EXPECT_EQ(c.text(), row.text) << "after " << row.frames << " frames";
        EXPECT_EQ(states(c.objects), row.states) << "after " << row.frames << " frames";
    }
}

TEST(Countdown, StartingBelowAThresholdActsInTheFirstFrame) {
    struct Case {
        float time_left;
        const char* states;  ///< after one frame of 0.02 s
    };
    for (const Case& c :
         {Case{0.5f, "01111"}, Case{-0.98f, "01111"}, Case{-5.0f, "01110"}, Case{1.5f, "10001"}}) {
        Countdown countdown(c.time_left);
        countdown.t.frames(1, 0.02f);
        EXPECT_EQ(states(countdown.objects), c.states) << "timeLeft " << c.time_left;
    }
}

TEST(Countdown, GoesOnSwitchingEveryFrameWhileActive) {
    Countdown c(0.5f);
    c.t.frames(1, kQuarter);
    c.script->asli->set_active(false);
    c.script->adadtext->set_active(true);
    c.t.frames(1, kQuarter);
    EXPECT_EQ(states(c.objects), "01111");
}

TEST(Countdown, APauseAfterGoKeepsThePlayingScreenHiddenUntilTimeRunsAgain) {
    Countdown c(0.5f);
    c.t.frames(1, kQuarter);
    ASSERT_EQ(states(c.objects), "01111");
    // The pause button hides the playing screen and stops time; the countdown must not bring the
    // screen back over the pause menu, however many frames the menu stays up.
    c.script->asli->set_active(false);
    c.t.world.set_time_scale(0.0f);
    c.t.frames(10, kQuarter);
    EXPECT_EQ(states(c.objects), "01101");
    EXPECT_FLOAT_EQ(c.script->timeLeft, 0.25f);
    c.script->asli->set_active(true);
    c.t.world.set_time_scale(1.0f);
    c.t.frames(6, kQuarter);
    EXPECT_EQ(states(c.objects), "01110") << "resumed, it counts on and switches itself off below -1";
}

TEST(Countdown, StopsWhenItSwitchesItsOwnObjectOff) {
    Countdown c(3.0f, /*timer1_is_own_object=*/true);
    c.t.frames(17, kQuarter);
    EXPECT_FALSE(c.own->active_self());
    EXPECT_FLOAT_EQ(c.script->timeLeft, -1.25f);
    c.t.frames(8, kQuarter);
    EXPECT_FLOAT_EQ(c.script->timeLeft, -1.25f) << "an inactive countdown does not count";
    EXPECT_EQ(c.text(), "-1");
}

TEST(Countdown, FollowsTheTimeScale) {
    struct Case {
        float scale;
        float left_after_four_quarters;
    };
    for (const Case& c : {Case{1.0f, 2.0f}, Case{0.5f, 2.5f}, Case{0.0f, 3.0f}, Case{0.02f, 2.98f}}) {
        Countdown countdown(3.0f);
        countdown.t.world.set_time_scale(c.scale);
        countdown.t.frames(4, kQuarter);
        EXPECT_NEAR(countdown.script->timeLeft, c.left_after_four_quarters, 1e-5f) << "scale " << c.scale;
    }
}

/// A mission clock: the script sits on the clock object itself (the `timer` field), as the start
/// trigger switches that object on and the finish switches it off.
struct MissionClock {
    TestWorld t;
    timergame* script = nullptr;
    ObjectRef clock;
    /// asli, timer, finish, levelschecpoin, gameover, thislevel in that order.
    std::vector<ObjectRef> objects;

    explicit MissionClock(float time_left, bool clock_is_own_object = true) {
        World& world = t.world;
        auto scope = world.build_scope();
        GameObject& holder = world.create_object("MissionClock");
        script = &holder.add_script<timergame>();
        script->asli = world.create_object("Asli");
        clock = clock_is_own_object ? ObjectRef(holder) : ObjectRef(world.create_object("Clock"));
        script->timer = clock;
        script->finish = world.create_object("Finish");
        script->levelschecpoin = world.create_object("LevelMarker");
        script->gameover = world.create_object("GameOver");
        script->thislevel = world.create_object("ThisLevel");
        script->startText = world.create_object("Label").add_component<Text>();
        script->timeLeft = time_left;
        objects = {script->asli,           script->timer,    script->finish,
                   script->levelschecpoin, script->gameover, script->thislevel};
        set_states(objects, "111001");
    }
    std::string text() const { return script->startText->text(); }
};

TEST(MissionClock, FailsOnlyOnceTheTimeIsBelowZero) {
    MissionClock m(3.0f);
    m.t.frames(12, kQuarter);
    EXPECT_FLOAT_EQ(m.script->timeLeft, 0.0f);
    EXPECT_EQ(m.text(), "0");
    EXPECT_EQ(states(m.objects), "111001") << "exactly zero is not yet out of time";
    EXPECT_FLOAT_EQ(m.t.world.time_scale(), 1.0f);

    m.t.frames(1, kQuarter);
    EXPECT_EQ(states(m.objects), "000110");
    EXPECT_FLOAT_EQ(m.t.world.time_scale(), 0.05f);
    EXPECT_EQ(m.text(), "0");
}

TEST(MissionClock, CountsOnlyWhileItsObjectIsActive) {
    MissionClock m(10.0f);
    m.clock->set_active(false);
    m.t.frames(8, kQuarter);
    EXPECT_FLOAT_EQ(m.script->timeLeft, 10.0f) << "not started before the start trigger";

    m.clock->set_active(true);
    m.t.frames(8, kQuarter);
    EXPECT_FLOAT_EQ(m.script->timeLeft, 8.0f);

    m.clock->set_active(false);
    m.t.frames(20, kQuarter);
    EXPECT_FLOAT_EQ(m.script->timeLeft, 8.0f) << "stopped by the finish";

    m.clock->set_active(true);
    m.t.frames(4, kQuarter);
    EXPECT_FLOAT_EQ(m.script->timeLeft, 7.0f) << "resumed from where it stood, never reset";
    EXPECT_EQ(m.text(), "7");
}

TEST(MissionClock, StandsStillWhileTimeIsStopped) {
    MissionClock m(3.0f);
    m.t.frames(4, kQuarter);
    m.t.world.set_time_scale(0.0f);
    m.t.frames(100, kQuarter);
    EXPECT_FLOAT_EQ(m.script->timeLeft, 2.0f);
    EXPECT_EQ(states(m.objects), "111001");
}

TEST(MissionClock, FailureRepeatsEveryFrameWhileTheScriptStaysActive) {
    MissionClock m(0.1f, /*clock_is_own_object=*/false);
    m.t.frames(1, kQuarter);
    ASSERT_EQ(states(m.objects), "000110");
    m.script->gameover->set_active(false);
    m.script->asli->set_active(true);
    m.t.world.set_time_scale(1.0f);
    m.t.frames(1, kQuarter);
    EXPECT_EQ(states(m.objects), "000110");
    EXPECT_FLOAT_EQ(m.t.world.time_scale(), 0.05f);
}

TEST(MissionClock, FailureSwitchingItsOwnObjectOffEndsTheRepeats) {
    MissionClock m(0.1f);
    m.t.frames(1, kQuarter);
    ASSERT_FALSE(m.clock->active_self());
    const float left = m.script->timeLeft;
    m.script->gameover->set_active(false);
    m.t.world.set_time_scale(1.0f);
    m.t.frames(4, kQuarter);
    EXPECT_FALSE(m.script->gameover->active_self());
    EXPECT_FLOAT_EQ(m.t.world.time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(m.script->timeLeft, left);
}

TEST(LevelTimers, AMissingLabelIsOneErrorPerFrameAndTheCountGoesOn) {
    MissionClock m(3.0f);
    m.t.world.destroy(m.script->startText->game_object());
    m.t.frames(3, kQuarter);
    EXPECT_FLOAT_EQ(m.script->timeLeft, 2.25f);
    EXPECT_EQ(m.t.log->texts(LogLevel::kError).size(), 2u) << "frames 2 and 3; frame 1 still had it";
}

}  // namespace
}  // namespace hw

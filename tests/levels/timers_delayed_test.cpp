// The intro camera and the flash: delays in game time, the skip after a scene change, calls armed
// once and repeated on their long period.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/timercamera.h"
#include "levels/timerflash.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

constexpr float kQuarter = 0.25f;

/// "1" for an active object, "0" for an inactive one, "x" for a missing one, per object in order.
std::string states(const std::vector<ObjectRef>& objects) {
    std::string text;
    for (const ObjectRef& object : objects)
        text += !object ? 'x' : object->active_self() ? '1' : '0';
    return text;
}

/// Runs quarter-second frames until the world's game time reaches `seconds`.
void run_until(TestWorld& t, double seconds) {
    while (t.world.time() < seconds)
        t.world.step(kQuarter);
}

/// The intro camera script with its four objects: the camera running, play and markers hidden.
struct Intro {
    TestWorld t;
    timercamera* script = nullptr;
    /// cameraanim, tim, gizmoz, gizmozsea in that order.
    std::vector<ObjectRef> objects;

    /// `stored` is written under "scenchang" before the scene starts (nothing when unset).
    explicit Intro(const int* stored) {
        if (stored) t.world.prefs().set_int(progress::kSkipCameraIntroKey, *stored);
        World& world = t.world;
        auto scope = world.build_scope();
        script = &world.create_object("IntroTimer").add_script<timercamera>();
        script->cameraanim = world.create_object("IntroCamera");
        script->tim = world.create_object("Play");
        script->gizmoz = world.create_object("Markers");
        script->gizmozsea = world.create_object("SeaMarkers");
        objects = {script->cameraanim, script->tim, script->gizmoz, script->gizmozsea};
        script->tim->set_active(false);
        script->gizmoz->set_active(false);
        script->gizmozsea->set_active(false);
    }
};

TEST(IntroCamera, OnlyTheStoredOneSkipsTheThirtySecondIntro) {
    struct Case {
        const char* name;
        bool has_value;
        int value;
        bool skips;
    };
    const std::vector<Case> cases = {
        {"unset", false, 0, false}, {"0", true, 0, false},   {"1", true, 1, true},
        {"2", true, 2, false},      {"-1", true, -1, false},
    };
    for (const Case& c : cases) {
        Intro intro(c.has_value ? &c.value : nullptr);
        intro.t.frames(1, kQuarter);
        const double started = intro.t.world.time();
        if (c.skips) {
            EXPECT_EQ(states(intro.objects), "0101") << c.name << ": play and the sea markers at once";
            run_until(intro.t, started + 31.0);
            EXPECT_EQ(states(intro.objects), "0101") << c.name << ": no later intro end";
            continue;
        }
        run_until(intro.t, started + 29.75);
        EXPECT_EQ(states(intro.objects), "1000") << c.name << ": the intro is still running";
        run_until(intro.t, started + 30.25);
        EXPECT_EQ(states(intro.objects), "0110") << c.name << ": the sea markers are left alone";
    }
}

TEST(IntroCamera, TheIntroEndRepeatsEveryThousandSeconds) {
    Intro intro(nullptr);
    intro.t.frames(1, kQuarter);
    const double started = intro.t.world.time();
    run_until(intro.t, started + 30.25);
    intro.script->cameraanim->set_active(true);
    intro.script->gizmoz->set_active(false);
    intro.t.world.set_time_scale(4.0f);
    run_until(intro.t, started + 1029.0);
    EXPECT_EQ(states(intro.objects), "1100");
    run_until(intro.t, started + 1031.0);
    EXPECT_EQ(states(intro.objects), "0110");
}

TEST(IntroCamera, TheWaitIsGameTime) {
    Intro intro(nullptr);
    intro.t.world.set_time_scale(0.5f);
    intro.t.world.run_for(59.0f, kQuarter);
    EXPECT_EQ(states(intro.objects), "1000") << "30 s of game time at half speed is 60 s of real time";
    intro.t.world.run_for(1.5f, kQuarter);
    EXPECT_EQ(states(intro.objects), "0110");
}

/// A flash overlay with its timer on a separate object.
struct Flash {
    TestWorld t;
    ObjectRef holder;
    ObjectRef flash;

    explicit Flash(bool holder_active = true) {
        World& world = t.world;
        auto scope = world.build_scope();
        GameObject& made = world.create_object("FlashTimer");
        holder = made;
        made.add_script<timerflash>().flash = flash = world.create_object("Flash");
        made.set_active(holder_active);
    }
};

TEST(FlashTimer, HidesTheFlashThreeSecondsAfterItStarts) {
    struct Case {
        float scale;
        float real_before;  ///< real seconds after which the flash is still shown
        float real_after;   ///< real seconds after which it is hidden
    };
    for (const Case& c : {Case{1.0f, 2.9f, 3.3f}, Case{0.5f, 5.9f, 6.3f}, Case{0.02f, 149.0f, 151.0f}}) {
        Flash f;
        f.t.world.set_time_scale(c.scale);
        f.t.world.run_for(c.real_before, kQuarter);
        EXPECT_TRUE(f.flash->active_self()) << "scale " << c.scale;
        f.t.world.run_for(c.real_after - c.real_before, kQuarter);
        EXPECT_FALSE(f.flash->active_self()) << "scale " << c.scale;
    }
}

TEST(FlashTimer, CountsFromTheFirstActiveFrameOfItsObject) {
    Flash f(/*holder_active=*/false);
    run_until(f.t, 10.0);
    EXPECT_TRUE(f.flash->active_self());
    f.holder->set_active(true);
    run_until(f.t, 12.9);
    EXPECT_TRUE(f.flash->active_self());
    run_until(f.t, 13.5);
    EXPECT_FALSE(f.flash->active_self());
}

TEST(FlashTimer, AFlashShownAgainStaysUntilTheThousandSecondRepeat) {
    Flash f;
    run_until(f.t, 3.5);
    ASSERT_FALSE(f.flash->active_self());
    f.flash->set_active(true);
    f.t.world.set_time_scale(4.0f);
    run_until(f.t, 1002.0);
    EXPECT_TRUE(f.flash->active_self()) << "showing it again does not re-arm the 3 s";
    run_until(f.t, 1004.0);
    EXPECT_FALSE(f.flash->active_self());
}

TEST(FlashTimer, ArmedOnceEvenWhenItsObjectIsSwitchedOffAndOnAgain) {
    Flash f;
    run_until(f.t, 1.0);
    f.holder->set_active(false);
    run_until(f.t, 2.0);
    f.holder->set_active(true);
    run_until(f.t, 3.5);
    EXPECT_FALSE(f.flash->active_self()) << "the call armed at the first start still runs";
    f.flash->set_active(true);
    run_until(f.t, 6.0);
    EXPECT_TRUE(f.flash->active_self()) << "no second arming at the second activation";
}

}  // namespace
}  // namespace hw

// The animation driver: start-up checks, following the wanted clip with cross-fades, and speeds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/SimpleRpgAnimator.h"
#include "character/register_character_scripts.h"
#include "engine/animation/install_animation.h"
#include "platform/animation.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A character object with the driver and a "Model" child; the model's clips are optional.
struct DriverWorld {
    TestWorld t;
    GameObject* model = nullptr;
    Animation* clips = nullptr;
    SimpleRpgAnimator* driver = nullptr;

    explicit DriverWorld(bool with_model = true, bool with_animation = true) {
        // Animation and the character scripts are installed before any object is built, since the
        // driver is added as a script further down.
        install_animation(t.world);
        register_character_scripts(t.world.scripts());
        // Stays open until the constructor returns, so the driver's `model` is already assigned
        // when the scope ends.
        auto scope = t.world.build_scope();
        GameObject& hero = t.world.create_object("Hero");
        model = &t.world.create_object("Model");
        model->set_parent(&hero, false);
        if (with_animation) {
            clips = &model->add_component<Animation>();
            for (const char* name : {"idle", "walk", "run"})
                clips->add_clip(name, 1.0f);
        }
        driver = &hero.add_script<SimpleRpgAnimator>();
        // Without this line the "Model" child and its clips still exist; the driver just has no
        // reference to them.
        if (with_model) driver->model = model->ref();
    }
    void frame() { t.frames(1, 0.02f); }
};

TEST(SimpleRpgAnimatorStart, WarnsOnceAndStaysInertWithoutAModelOrItsAnimation) {
    struct Case {
        bool with_model;
        bool with_animation;
        const char* warning;
    };
    for (const Case& c : {Case{false, true, "SimpleRpgAnimator: No model selected"},
                          Case{true, false, "SimpleRpgAnimator: Selected model has no animation"}}) {
        SCOPED_TRACE(c.warning);
        DriverWorld w(c.with_model, c.with_animation);
        // The start-up check happens in this frame, before any clip is wanted.
        w.frame();
        // Makes sure that a working animation exists after the check, so a driver that looked
        // again would have something to play.
        Animation& late = w.clips ? *w.clips : w.model->add_component<Animation>();
        if (!w.clips) late.add_clip("walk", 1.0f);
        for (int i = 0; i < 5; ++i) {
            w.driver->Action("walk");
            w.driver->SetSpeed(2.0f);
            w.frame();
        }
        // The whole log is compared, so neither the five wishes nor the speed changes may add a
        // line.
        EXPECT_EQ(w.t.log->texts(), std::vector<std::string>{c.warning});
        EXPECT_FALSE(late.is_playing()) << "nothing switches the driver on again";
        // Still the normal speed, so the calls with 2 never reached the clip.
        EXPECT_EQ(late.state("walk")->speed(), 1.0f);
        EXPECT_EQ(w.driver->Action(), "walk") << "the wish is still recorded";
    }
}

TEST(SimpleRpgAnimatorStart, AModelRemovedLaterIsReportedOnceAndTheDriverGoesInert) {
    DriverWorld w;
    w.driver->Action("idle");
    w.frame();
    ASSERT_TRUE(w.clips->is_playing("idle"));
    // The driver has already passed its start-up check and is playing "idle", so the loss has to
    // be noticed during a later frame.
    w.t.world.destroy(w.model->ref());
    w.frame();
    for (int i = 0; i < 4; ++i) {
        // Alternates between two clips so that each frame brings a new wish, which an active
        // driver would try to follow.
        w.driver->Action(i % 2 ? "walk" : "run");
        w.driver->SetSpeed(3.0f);
        w.frame();
    }
    EXPECT_EQ(w.t.log->texts(), std::vector<std::string>{"SimpleRpgAnimator: No model selected"});
}

TEST(SimpleRpgAnimatorFollowing, CrossFadesOnlyWhenTheWantedClipChanges) {
    DriverWorld w;
    w.t.frames(3, 0.02f);
    EXPECT_FALSE(w.clips->is_playing()) << "both names are empty after start";

    w.driver->Action("idle");
    EXPECT_FALSE(w.clips->is_playing()) << "the wish waits for the next frame";
    w.frame();
    EXPECT_TRUE(w.clips->is_playing("idle"));
    // One frame of 0.02 s into the fade gives 0.02 / 0.3, or about 0.067.
    EXPECT_NEAR(w.clips->state("idle")->weight(), 0.02f / 0.3f, 1e-5f) << "a 0.3 s cross-fade";

    // With the frame before, that is 21 * 0.02 = 0.42 s: past the end of the fade, but short of
    // the one second clip's end, so the time has not wrapped.
    w.t.frames(20, 0.02f);
    const float idle_time = w.clips->state("idle")->time();
    w.driver->Action("idle");
    w.frame();
    EXPECT_NEAR(w.clips->state("idle")->time(), idle_time + 0.02f, 1e-5f)
        << "the playing clip is not restarted";
    EXPECT_EQ(w.clips->state("idle")->weight(), 1.0f);

    // Replaced before a frame runs, so "walk" is never faded to.
    w.driver->Action("walk");
    w.driver->Action("run");
    w.frame();
    EXPECT_FALSE(w.clips->is_playing("walk")) << "only the last wish between two frames counts";
    EXPECT_TRUE(w.clips->is_playing("run"));
    // The targets show the direction of the fade at once, while the actual weights need 0.3 s to
    // get there.
    EXPECT_EQ(w.clips->state("run")->target_weight(), 1.0f);
    EXPECT_EQ(w.clips->state("idle")->target_weight(), 0.0f);
}

TEST(SimpleRpgAnimatorSpeed, LandsOnTheClipLastFadedToNotTheOneJustAskedFor) {
    DriverWorld w;
    w.driver->Action("idle");
    w.frame();
    w.driver->Action("walk");
    // No frame has run since "walk" was asked for, so the speed goes to "idle", the clip last
    // faded to.
    w.driver->SetSpeed(2.0f);
    EXPECT_EQ(w.clips->state("idle")->speed(), 2.0f);
    EXPECT_EQ(w.clips->state("walk")->speed(), 1.0f);
    w.frame();
    w.driver->SetSpeed(-1.5f);
    EXPECT_EQ(w.clips->state("walk")->speed(), -1.5f);
    // The clip being faded out keeps the speed it was given earlier.
    EXPECT_EQ(w.clips->state("idle")->speed(), 2.0f);
}

TEST(SimpleRpgAnimatorSpeed, AClipTheModelLacksGetsNoSpeedAndTheFadeRequestIsRefusedByTheModel) {
    DriverWorld w;
    w.driver->Action("idle");
    w.frame();
    // The driver takes the unknown name as its current clip even though the model refuses the
    // fade. The speed set later therefore finds no state, and "idle" stays at 1.
    w.driver->Action("swim");
    w.frame();
    w.driver->SetSpeed(4.0f);
    EXPECT_EQ(w.t.log->texts(LogLevel::kWarning),
              std::vector<std::string>{"Animation on \"Model\": no clip named \"swim\" to cross-fade to"});
    EXPECT_EQ(w.clips->state("idle")->speed(), 1.0f);
    EXPECT_TRUE(w.clips->is_playing("idle"));
    // The wanted and current names are equal now, so three more frames make no further request and
    // log no further warning.
    w.t.frames(3, 0.02f);
    EXPECT_EQ(w.t.log->count(LogLevel::kWarning), 1u) << "the same wish is not asked again";
}

}  // namespace
}  // namespace hw

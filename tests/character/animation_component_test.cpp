// The legacy animation component: cross-fade weights over time, clip times by speed and wrap
// mode, lookups, refusals, and the service that advances it every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/install_animation.h"
#include "platform/animation.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A world with the animation service and a "Model" object carrying idle, walk and run loops of 1 s.
struct ModelWorld {
    // The members below are initialised from this world in the order they are declared, so it has
    // to stay first, and the model has to come before its clips.
    TestWorld t;
    AnimationService& service = install_animation(t.world);
    GameObject& model = t.world.create_object("Model");
    Animation& clips = model.add_component<Animation>();

    ModelWorld() {
        clips.add_clip("idle", 1.0f);
        clips.add_clip("walk", 1.0f);
        clips.add_clip("run", 1.0f);
    }
    // Only for clips that were added: looking up an unknown name yields null, which is
    // dereferenced here.
    float weight(const char* name) const { return clips.state(name)->weight(); }
};

TEST(AnimationCrossFade, WeightsMoveLinearlyOverTheFadeAndTheOldClipStopsAtZero) {
    ModelWorld w;
    w.clips.play("idle");
    // A time other than 0 makes the rewind visible: idle would have reached 0.8 when the fade
    // ends, so reading 0 later proves that it was reset.
    w.clips.state("idle")->set_time(0.5f);
    ASSERT_TRUE(w.clips.cross_fade("walk", 0.3f));

    struct Row {
        float after;  // seconds since the cross-fade
        float idle;
        float walk;
        // The name of the heavier clip. It changes when the weights cross halfway through the
        // fade, at 0.15 s, which is why the rows at 0.14 and 0.16 sit on either side.
        const char* current;
        bool idle_playing;
    };
    // Weights follow elapsed time over fade length: after 0.06 s of 0.3 s walk has 0.2 and idle
    // 0.8. The last row goes past the end to show that the weights stay put.
    const std::vector<Row> rows{
        {0.0f, 1.0f, 0.0f, "idle", true},
        {0.06f, 0.8f, 0.2f, "idle", true},
        {0.14f, 0.5333333f, 0.4666667f, "idle", true},
        {0.16f, 0.4666667f, 0.5333333f, "walk", true},
        {0.24f, 0.2f, 0.8f, "walk", true},
        {0.3f, 0.0f, 1.0f, "walk", false},
        {0.5f, 0.0f, 1.0f, "walk", false},
    };
    float elapsed = 0.0f;
    for (const Row& row : rows) {
        // The tolerance absorbs rounding in the summed frame times; without it a sum just under
        // the row's time would run one frame too many.
        while (elapsed + 1e-4f < row.after) {
            w.t.frames(1, 0.01f);
            elapsed += 0.01f;
        }
        SCOPED_TRACE(row.after);
        EXPECT_NEAR(w.weight("idle"), row.idle, 1e-4f);
        EXPECT_NEAR(w.weight("walk"), row.walk, 1e-4f);
        EXPECT_EQ(w.clips.current_name(), row.current);
        EXPECT_EQ(w.clips.is_playing("idle"), row.idle_playing);
        EXPECT_TRUE(w.clips.is_playing("walk"));
    }
    EXPECT_EQ(w.clips.state("idle")->time(), 0.0f) << "a clip faded out is rewound";
    EXPECT_NEAR(w.clips.state("walk")->time(), 0.5f, 1e-4f) << "the faded-in clip started at 0";
}

// After 0.1 s of a 0.3 s fade, idle is at 2/3 and walk at 1/3. The fade back starts from those
// weights and takes a full 0.3 s of its own.
TEST(AnimationCrossFade, FadingBackToAClipOnItsWayOutStartsFromItsWeightAndKeepsItsTime) {
    ModelWorld w;
    w.clips.play("idle");
    w.clips.cross_fade("walk", 0.3f);
    w.clips.advance(0.1f);
    const float idle_time = w.clips.state("idle")->time();
    w.clips.cross_fade("idle", 0.3f);
    // Checked before any time passes: the request alone must not make the weight jump.
    EXPECT_NEAR(w.weight("idle"), 2.0f / 3.0f, 1e-5f);
    w.clips.advance(0.15f);
    // Half of the new fade has run, so idle has covered half of its missing third and stands at
    // 5/6, while walk has dropped from 1/3 to 1/6.
    EXPECT_NEAR(w.weight("idle"), 2.0f / 3.0f + (1.0f / 3.0f) * 0.5f, 1e-5f);
    EXPECT_NEAR(w.weight("walk"), 1.0f / 6.0f, 1e-5f);
    // Idle continues from 0.1 to 0.25; a restart by the second request would give 0.15.
    EXPECT_NEAR(w.clips.state("idle")->time(), idle_time + 0.15f, 1e-5f);
}

TEST(AnimationCrossFade, StopsOnlyTheClipsTheModeNames) {
    struct Case {
        PlayMode mode;
        bool wave_stopped;
    };
    for (const Case& c : {Case{PlayMode::kStopSameLayer, false}, Case{PlayMode::kStopAll, true}}) {
        ModelWorld w;
        // Wave goes on a layer of its own, apart from idle and walk, so the two modes differ only
        // in what happens to it.
        w.clips.add_clip("wave", 1.0f)->set_layer(1);
        w.clips.play("idle");
        w.clips.play("wave");
        w.clips.cross_fade("walk", 0.2f, c.mode);
        // Longer than the fade of 0.2 s, so a clip that was told to fade out has reached zero and
        // stopped.
        w.clips.advance(0.25f);
        EXPECT_FALSE(w.clips.is_playing("idle"));
        EXPECT_EQ(w.clips.is_playing("wave"), !c.wave_stopped);
        EXPECT_EQ(w.weight("wave"), c.wave_stopped ? 0.0f : 1.0f);
    }
}

TEST(AnimationCrossFade, AZeroLengthSwitchesAtOnceAndBadRequestsChangeNothing) {
    ModelWorld w;
    w.clips.play("idle");
    EXPECT_TRUE(w.clips.cross_fade("run", 0.0f));
    // No time is advanced in between: the full weight and the stop of idle take effect within the
    // call itself.
    EXPECT_EQ(w.weight("run"), 1.0f);
    EXPECT_FALSE(w.clips.is_playing("idle"));

    EXPECT_FALSE(w.clips.cross_fade("swim", 0.3f));
    EXPECT_FALSE(w.clips.cross_fade("walk", std::nanf("")));
    // A refused request must leave the running clip at full weight and must not start its target,
    // even when that target exists, as walk does.
    EXPECT_EQ(w.clips.current_name(), "run");
    EXPECT_EQ(w.weight("run"), 1.0f);
    EXPECT_FALSE(w.clips.is_playing("walk"));
    // The whole list is compared, so each refusal logs exactly one warning and the successful
    // switch logs none.
    EXPECT_EQ(w.t.log->texts(LogLevel::kWarning),
              (std::vector<std::string>{
                  "Animation on \"Model\": no clip named \"swim\" to cross-fade to",
                  "Animation on \"Model\": cross-fade to \"walk\" over nan s refused: the fade "
                  "length must be finite"}));
}

TEST(AnimationClipTime, MovesByTimeTimesSpeedWithinItsWrapMode) {
    struct Case {
        const char* what;
        WrapMode wrap;
        float start;
        float speed;
        float seconds;
        float time;
        bool playing;
    };
    // The clip is 1 s long, so times can be traced directly. Double speed for 0.6 s gives 1.2,
    // which loops to 0.2; backwards from 0.5 at 1.5 for 2 s gives -2.5, which loops to 0.5;
    // ping-pong for 2.5 s runs to 1, back to 0 and on to 0.5.
    const std::vector<Case> cases{
        {"loop forward", WrapMode::kLoop, 0.0f, 1.0f, 0.25f, 0.25f, true},
        {"loop at double speed wraps", WrapMode::kLoop, 0.0f, 2.0f, 0.6f, 0.2f, true},
        {"loop backwards from the start wraps to the end", WrapMode::kLoop, 0.0f, -1.0f, 0.25f, 0.75f, true},
        {"loop backwards far", WrapMode::kLoop, 0.5f, -1.5f, 2.0f, 0.5f, true},
        {"speed 0 holds", WrapMode::kLoop, 0.4f, 0.0f, 1.0f, 0.4f, true},
        {"once before its end", WrapMode::kOnce, 0.0f, 1.0f, 0.9f, 0.9f, true},
        {"once at its end stops and rewinds", WrapMode::kOnce, 0.0f, 1.0f, 1.0f, 0.0f, false},
        {"once backwards", WrapMode::kOnce, 0.8f, -1.0f, 0.5f, 0.3f, true},
        {"once backwards past the start stops", WrapMode::kOnce, 0.3f, -1.0f, 0.5f, 0.0f, false},
        {"clamp forever holds the end", WrapMode::kClampForever, 0.5f, 1.0f, 3.0f, 1.0f, true},
        {"clamp forever backwards holds the start", WrapMode::kClampForever, 0.5f, -1.0f, 3.0f, 0.0f, true},
        {"ping-pong turns at the end", WrapMode::kPingPong, 0.0f, 1.0f, 1.25f, 0.75f, true},
        {"ping-pong turns again at the start", WrapMode::kPingPong, 0.0f, 1.0f, 2.5f, 0.5f, true},
        {"ping-pong backwards turns at the start", WrapMode::kPingPong, 0.25f, -1.0f, 0.5f, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld t;
        Animation& clips = t.world.create_object("Model").add_component<Animation>();
        AnimationState* state = clips.add_clip("clip", 1.0f, c.wrap);
        ASSERT_NE(state, nullptr);
        clips.play("clip");
        state->set_time(c.start);
        state->set_speed(c.speed);
        // The whole interval is passed in one call, so the wrap modes have to cope with several
        // turns within a single step.
        clips.advance(c.seconds);
        EXPECT_NEAR(state->time(), c.time, 1e-5f);
        EXPECT_EQ(clips.is_playing("clip"), c.playing);
    }
}

// The time alone does not tell the direction: 0.8 is reached on the way up and again on the way
// down, after turning at 1. The state has to remember which way it runs between calls.
TEST(AnimationClipTime, PingPongKeepsItsDirectionAcrossSteps) {
    TestWorld t;
    Animation& clips = t.world.create_object("Model").add_component<Animation>();
    AnimationState& state = *clips.add_clip("clip", 1.0f, WrapMode::kPingPong);
    clips.play("clip");
    std::vector<float> times;
    for (int i = 0; i < 6; ++i) {
        clips.advance(0.4f);
        times.push_back(state.time());
    }
    // Step 3 would reach 1.2 and folds back to 0.8; step 5 arrives at 0 and step 6 climbs again.
    const std::vector<float> expected{0.4f, 0.8f, 0.8f, 0.4f, 0.0f, 0.4f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-5f) << "step " << i;
}

TEST(AnimationStates, AreFoundByNameWithASpeedThatCanBeReadAndWritten) {
    ModelWorld w;
    EXPECT_EQ(w.clips.state("swim"), nullptr);
    EXPECT_EQ(w.clips.state(""), nullptr);
    EXPECT_FALSE(w.clips.is_playing("swim"));
    AnimationState* walk = w.clips.state("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->speed(), 1.0f);
    EXPECT_TRUE(walk->set_speed(-1.78f));
    EXPECT_EQ(walk->speed(), -1.78f);
    EXPECT_FALSE(walk->set_speed(INFINITY));
    EXPECT_FALSE(walk->set_speed(std::nanf("")));
    // Both refused values leave the earlier speed in place.
    EXPECT_EQ(walk->speed(), -1.78f);
    // Two warnings in total, one for each refused speed, which also shows that looking up unknown
    // names is silent.
    EXPECT_EQ(w.t.log->count(LogLevel::kWarning), 2u);

    // Replacing a clip reuses its state object, so a pointer obtained earlier stays usable. Length
    // and wrap mode take the new values, while the speed set before is kept.
    EXPECT_EQ(w.clips.add_clip("walk", 2.0f, WrapMode::kOnce), walk) << "the same name replaces the clip";
    EXPECT_EQ(w.clips.clip_count(), 3u);
    EXPECT_EQ(walk->length(), 2.0f);
    EXPECT_EQ(walk->wrap_mode(), WrapMode::kOnce);
    EXPECT_EQ(walk->speed(), -1.78f);
    // A negative length is refused with null and adds no entry, so callers that chain on the
    // result need a valid length.
    EXPECT_EQ(w.clips.add_clip("bad", -1.0f), nullptr);
    EXPECT_EQ(w.clips.clip_count(), 3u);
}

TEST(AnimationStates, TheCurrentClipIsTheHeaviestAndOnATieTheLastAskedFor) {
    ModelWorld w;
    // With nothing playing there is no current clip, and its name is empty rather than an error.
    EXPECT_EQ(w.clips.current(), nullptr);
    EXPECT_EQ(w.clips.current_name(), "");
    EXPECT_FALSE(w.clips.is_playing());
    w.clips.cross_fade("walk", 0.3f);
    EXPECT_EQ(w.clips.current_name(), "walk") << "a clip fading in from nothing is the only one playing";
    w.clips.play("idle");
    w.clips.add_clip("wave", 1.0f)->set_layer(1);
    w.clips.play("wave");
    // Idle and wave both have full weight because they are on different layers, so the later
    // request decides.
    EXPECT_EQ(w.clips.current_name(), "wave");
    w.clips.stop();
    EXPECT_FALSE(w.clips.is_playing());
}

TEST(AnimationService, AdvancesActiveAnimationsByTheScaledFrameTime) {
    struct Case {
        const char* what;
        float time_scale;
        bool active;
        bool enabled;
        // At normal scale 5 x 0.02 s x 2 gives 0.2, and half scale gives 0.1.
        float expected;  // walk time after 5 frames of 0.02 s at speed 2
    };
    const std::vector<Case> cases{
        {"normal time", 1.0f, true, true, 0.2f},   {"half time", 0.5f, true, true, 0.1f},
        {"time stopped", 0.0f, true, true, 0.0f},  {"inactive object", 1.0f, false, true, 0.0f},
        {"switched off", 1.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelWorld w;
        w.t.world.set_time_scale(c.time_scale);
        w.clips.play("walk");
        w.clips.state("walk")->set_speed(2.0f);
        // The clip is already playing when the object or component is switched off, so a time of 0
        // means that the service skipped it, not that nothing was started.
        w.model.set_active(c.active);
        w.clips.set_enabled(c.enabled);
        w.t.frames(5, 0.02f);
        EXPECT_NEAR(w.clips.state("walk")->time(), c.expected, 1e-5f);
    }
}

TEST(AnimationService, TracksCopiesAndAnimationsAddedBeforeItWasInstalled) {
    TestWorld t;
    GameObject& early = t.world.create_object("Early");
    Animation& early_clips = early.add_component<Animation>();
    early_clips.add_clip("idle", 1.0f);
    early_clips.play("idle");
    // Installed after the first animation exists, so the service has to pick up components already
    // in the world as well as later ones.
    install_animation(t.world);

    GameObject& original = t.world.create_template("Walker");
    Animation& template_clips = original.add_component<Animation>();
    template_clips.add_clip("walk", 1.0f, WrapMode::kPingPong)->set_speed(3.0f);
    template_clips.state("walk")->set_layer(2);
    template_clips.play("walk");
    // The copy takes over the clips with their speed, layer and wrap mode, but not the playing
    // state of the template, so it has to be started separately below.
    GameObject& copy = t.world.instantiate(original.ref());
    Animation* copied = copy.get_component<Animation>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->state("walk"), nullptr);
    EXPECT_EQ(copied->state("walk")->speed(), 3.0f);
    EXPECT_EQ(copied->state("walk")->layer(), 2);
    EXPECT_EQ(copied->state("walk")->wrap_mode(), WrapMode::kPingPong);
    EXPECT_FALSE(copied->is_playing()) << "a copy starts with nothing playing";
    copied->play("walk");

    t.frames(5, 0.02f);
    EXPECT_NEAR(early_clips.state("idle")->time(), 0.1f, 1e-5f);
    // Five frames make 0.1 s, which at the copied speed of 3 gives 0.3, still before the first
    // turn.
    EXPECT_NEAR(copied->state("walk")->time(), 0.3f, 1e-5f);
    EXPECT_EQ(template_clips.state("walk")->time(), 0.0f) << "templates never play";

    // After the copy is gone the service must keep advancing the rest: two more frames take the
    // early clip from 0.1 to 0.14.
    t.world.destroy(copy.ref());
    t.frames(2, 0.02f);
    EXPECT_NEAR(early_clips.state("idle")->time(), 0.14f, 1e-5f);
}

}  // namespace
}  // namespace hw

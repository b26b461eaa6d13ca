// The service hooks a trace listens to: scene loads applied, time scale changes and objects
// switched on or off by set_active.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Writes one text per hook call, in call order, so a test can compare whole sequences.
class HookRecorder final : public WorldService {
public:
    void on_scene_loaded(World& world) override {
        // Name, index and number of roots are read during the call, so the text shows whether the
        // new scene was already in place.
        events.push_back("scene " + world.scene_name() + " #" + std::to_string(world.scene_index()) +
                         " roots " + std::to_string(world.scene_roots().size()));
    }
    void on_time_scale_changed(World& world, float before, float after) override {
        // Adds the scale the world itself reports, so a hook called before the new value was
        // stored would show a mismatch. std::to_string prints six decimals, hence texts such as
        // 0.500000.
        events.push_back("scale " + std::to_string(before) + " -> " + std::to_string(after) + " now " +
                         std::to_string(world.time_scale()));
    }
    void on_object_switched(GameObject& object, bool active) override {
        // Compares the reported state with the object's own flag and marks the text if they
        // disagree, so the exact comparisons in the tests also cover this.
        events.push_back(std::string(active ? "on " : "off ") + object.name() +
                         (object.active_self() == active ? "" : " (flag differs)"));
    }
    void on_object_active_changed(GameObject& object, bool active) override {
        if (cascade) events.push_back(std::string("cascade ") + (active ? "on " : "off ") + object.name());
    }
    // Off by default, so tests that only care about set_active are not flooded with one event for
    // each affected object.
    bool cascade = false;
    std::vector<std::string> events;
};

/// Logs its own awake and start, so the tests can place hooks among them.
class Marker final : public Script {
public:
    void awake() { world().log().info("awake " + game_object().name()); }
    void start() { world().log().info("start " + game_object().name()); }
};

/// Switches its own object off again from awake.
class SwitchesSelfOff final : public Script {
public:
    // Runs while the set_active(true) that woke the object is still in progress, so the two calls
    // are nested.
    void awake() { game_object().set_active(false); }
};

/// Two scenes, one with a scripted object; the recorder also writes into the log so that its
/// events can be ordered against awake and start.
struct TraceSceneHooks : ::testing::Test {
    TraceSceneHooks() {
        // The world takes ownership of the service; recorder is only a view of it and is valid as
        // long as t.
        recorder = &t.world.add_service(std::make_unique<HookRecorder>());
        // Gives "second" index 1 and "broken" index 3, the numbers seen in the expected texts.
        // "refused" and "broken" get no builder here, so they need a scene source.
        t.world.set_build_list({"first", "second", "refused", "broken"});
        t.world.add_code_scene("first", [](World& w) {
            w.create_object("a").add_script<Marker>();
            w.create_object("b");
        });
        t.world.add_code_scene("second", [](World& w) { w.create_object("c").add_script<Marker>(); });
    }
    TestWorld t;
    HookRecorder* recorder = nullptr;
};

/// A scene source with two bad scenes: "refused" fails its check (nothing is unloaded), "broken"
/// passes it and then fails to build half way (the world is left with an empty scene).
class FaultySource final : public SceneSource {
public:
    bool has_scene(std::string_view name) const override { return name == "refused" || name == "broken"; }
    bool build_scene(World& world, std::string_view) override {
        // Leaves an object behind before failing, so that "roots 0" in the test proves the partly
        // built scene was cleared.
        world.create_object("half built");
        return false;
    }
    bool check_scene(World&, std::string_view name) override { return name != "refused"; }
};

TEST_F(TraceSceneHooks, SceneLoadedFiresOncePerAppliedLoadWithTheNewSceneInPlace) {
    t.world.add_scene_source(std::make_shared<FaultySource>());
    t.world.load_scene("first");
    t.frames(1);
    t.world.load_scene("nowhere");
    // Neither this name nor the one before it yields an event: "nowhere" is not in the build list
    // and "refused" is turned down before anything is unloaded.
    t.world.load_scene("refused");
    t.frames(2);
    t.world.load_scene(1);
    t.frames(1);
    // A reload counts as a load of its own, so the same text appears twice in a row.
    t.world.reload_scene();
    t.frames(1);
    // Passes the check, so the old scene is already gone when the build fails. The hook still
    // fires, since the world did change to an empty scene named "broken".
    t.world.load_scene("broken");
    t.frames(1);
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"scene first #0 roots 2", "scene second #1 roots 1",
                                        "scene second #1 roots 1", "scene broken #3 roots 0"}));
}

TEST_F(TraceSceneHooks, SceneLoadedComesAfterAwakeAndBeforeStart) {
    // Writes to the same log as Marker, which makes the order of hook, awake and start directly
    // comparable.
    struct Ordered final : WorldService {
        void on_scene_loaded(World& world) override { world.log().info("loaded " + world.scene_name()); }
    };
    t.world.add_service(std::make_unique<Ordered>());
    t.world.load_scene("first");
    t.frames(1);
    // Object "b" has no script and so logs nothing. A listener can rely on awake having run when a
    // scene is reported, but not on start.
    EXPECT_EQ(t.log->texts(), (std::vector<std::string>{"awake a", "loaded first", "start a"}));
}

TEST_F(TraceSceneHooks, BackgroundLoadFiresWhenItActivates) {
    AsyncSceneLoad load = t.world.load_scene_async("second");
    t.frames(2);
    EXPECT_TRUE(recorder->events.empty()) << "a load still in progress has not been applied";
    // Nothing holds this load back, so it activates by itself once loading is complete, and only
    // then does the hook fire.
    t.frames(5);
    ASSERT_TRUE(load.is_done());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"scene second #1 roots 1"}));
}

TEST(TraceHooks, TimeScaleChangeReportsEachAcceptedDifferentValue) {
    struct Case {
        std::vector<float> sets;
        std::vector<std::string> expected;
    };
    // A new world starts at scale 1, so setting 1 is no change. Negative, NaN and infinite values
    // are refused in silence as far as the hook goes. In the last case the refused -3 leaves 0.02
    // in force, so the second 0.02 is no change either and only two events remain.
    const std::vector<Case> cases = {
        {{1.0f}, {}},
        {{0.5f, 0.5f}, {"scale 1.000000 -> 0.500000 now 0.500000"}},
        {{0.0f, 1.0f},
         {"scale 1.000000 -> 0.000000 now 0.000000", "scale 0.000000 -> 1.000000 now 1.000000"}},
        {{-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}, {}},
        {{0.02f, -3.0f, 0.02f, 1.0f},
         {"scale 1.000000 -> 0.020000 now 0.020000", "scale 0.020000 -> 1.000000 now 1.000000"}},
    };
    for (const Case& c : cases) {
        TestWorld t;
        auto& recorder = t.world.add_service(std::make_unique<HookRecorder>());
        for (float scale : c.sets)
            t.world.set_time_scale(scale);
        std::string label;
        for (float scale : c.sets)
            label += std::to_string(scale) + " ";
        EXPECT_EQ(recorder.events, c.expected) << "sets: " << label;
    }
}

TEST(TraceHooks, SwitchFiresOncePerSetActiveNotForTheCascade) {
    TestWorld t;
    auto& recorder = t.world.add_service(std::make_unique<HookRecorder>());
    GameObject& panel = t.world.create_object("panel");
    GameObject& child = t.world.create_object("child");
    child.set_parent(&panel, false);
    GameObject& grandchild = t.world.create_object("grandchild");
    grandchild.set_parent(&child, false);
    recorder.cascade = true;

    // Turns all three objects off from the top down. The switch itself is reported after the
    // cascade, and only for the panel.
    panel.set_active(false);
    // The flag already has this value, so nothing is reported.
    panel.set_active(false);
    // The child is already inactive through its parent. Its own flag changes, which is a switch,
    // but no object changes its effective state, so there is no cascade event.
    child.set_active(false);
    // The child's own flag is still off, so only the panel comes back.
    panel.set_active(true);
    // Now the child and, through it, the grandchild become active: two cascade events but one
    // switch.
    child.set_active(true);

    EXPECT_EQ(recorder.events, (std::vector<std::string>{
                                   "cascade off panel",
                                   "cascade off child",
                                   "cascade off grandchild",
                                   "off panel",
                                   "off child",
                                   "cascade on panel",
                                   "on panel",
                                   "cascade on child",
                                   "cascade on grandchild",
                                   "on child",
                               }));
}

TEST(TraceHooks, NoSwitchForTemplatesOrObjectsBeingBuilt) {
    TestWorld t;
    auto& recorder = t.world.add_service(std::make_unique<HookRecorder>());
    GameObject& prefab = t.world.create_template("prefab");
    GameObject& part = t.world.create_template("part");
    part.set_parent(&prefab, false);
    // Switched off inside the template, so that the copy made below can show that the flag is
    // carried over.
    part.set_active(false);
    prefab.set_active(false);
    prefab.set_active(true);
    {
        // Objects count as being built while this scope lives, so the inner block ends it before
        // the template is copied.
        auto scope = t.world.build_scope();
        t.world.create_object("built").set_active(false);
    }
    GameObject& copy = t.world.instantiate(prefab.ref());
    // Guards the calls to front() below, which are undefined on an empty list.
    ASSERT_FALSE(copy.children().empty());
    EXPECT_FALSE(copy.children().front()->active_self()) << "the copy keeps the part switched off";
    EXPECT_TRUE(recorder.events.empty()) << recorder.events.size() << " events";

    // The copy is an ordinary object, so this switch is reported. It also shows that the recorder
    // was listening during the silent steps above.
    copy.children().front()->set_active(true);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"on part"}));
}

TEST(TraceHooks, SwitchUndoneDuringTheCascadeReportsOnlyTheFinalState) {
    TestWorld t;
    auto& recorder = t.world.add_service(std::make_unique<HookRecorder>());
    GameObject& shy = t.world.create_object("shy");
    // Off before the script is added, so that awake waits for the first activation instead of
    // running in add_script.
    shy.set_active(false);
    shy.add_script<SwitchesSelfOff>();
    // Drops the "off shy" event from the setup, which would otherwise look just like the one
    // expected below.
    recorder.events.clear();

    // Activation runs awake, which switches the object off again before this call returns. An
    // additional "on shy" would contradict the final state, so the single event is "off shy".
    shy.set_active(true);
    EXPECT_FALSE(shy.active_self());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"off shy"}));
}

TEST_F(TraceSceneHooks, SwitchesMadeBySceneBuildsAreNotReported) {
    t.world.add_code_scene("first", [](World& w) {
        // Switched off while the scene is being built, so this is part of how the object begins
        // and no "off hidden" is expected beside the scene event.
        w.create_object("hidden").set_active(false);
        w.create_object("shown");
    });
    t.world.load_scene("first");
    t.frames(1);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"scene first #0 roots 2"}));
}

}  // namespace
}  // namespace hw

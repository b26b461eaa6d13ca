// Scene loads by name and index, reloads, background loads and the time scale across loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Three code-built scenes; each has one object named after its scene.
struct SceneFixture : ::testing::Test {
    SceneFixture() {
        // Position in this list is the build index: start is 0, menu is 1 and map is 2, which is
        // why load_scene(2) below ends in "map".
        t.world.set_build_list({"start", "menu", "map"});
        for (const char* name : {"start", "menu", "map"}) {
            // The builder runs when its scene is loaded, after this loop has ended, so the name
            // pointer is captured by value. It points at a string literal, which lives as long as
            // the program.
            t.world.add_code_scene(name, [this, name](World& w) {
                ++builds[name];
                w.create_object(std::string("in ") + name);
            });
        }
    }
    TestWorld t;
    std::map<std::string, int> builds;
};

TEST_F(SceneFixture, LoadReplacesAllScenesAtTheStartOfTheNextFrame) {
    t.world.load_scene("start");
    // load_scene only records the request. The name is still empty here and changes in the next
    // step.
    EXPECT_EQ(t.world.scene_name(), "");
    t.world.step(0.02f);
    EXPECT_EQ(t.world.scene_name(), "start");
    // Taken while the first scene is in place, so that the check after the second load can show
    // that a reference to an unloaded object turns false.
    ObjectRef old = t.world.find("in start");
    ASSERT_TRUE(old);
    // Set between two loads, to a value other than 1, so that a load which reset the scale would
    // be noticed.
    t.world.set_time_scale(0.05f);

    t.world.load_scene(2);
    t.world.step(0.02f);
    EXPECT_FALSE(old);
    EXPECT_EQ(t.world.scene_name(), "map");
    EXPECT_EQ(t.world.scene_index(), 2);
    EXPECT_NE(t.world.find("in map"), nullptr);
    EXPECT_FLOAT_EQ(t.world.time_scale(), 0.05f) << "the time scale outlives scene loads";

    t.world.reload_scene();
    t.world.step(0.02f);
    // One build comes from load_scene(2) and one from reload_scene, so a reload runs the builder
    // again.
    EXPECT_EQ(builds["map"], 2);
    // A single root shows that the reload removed the earlier "in map" object; had it stayed,
    // there would be two.
    EXPECT_EQ(t.world.scene_roots().size(), 1u);
}

TEST_F(SceneFixture, UnknownSceneLogsAndChangesNothing) {
    t.world.load_scene("menu");
    t.world.step(0.02f);
    t.world.load_scene("nowhere");
    // The list holds three scenes, so 7 lies past its end and -1 before its start. Both are
    // refused with a logged error, and neither disturbs the scene in place.
    t.world.load_scene(7);
    t.world.load_scene(-1);
    t.world.step(0.02f);
    EXPECT_EQ(t.world.scene_name(), "menu");
    EXPECT_NE(t.world.find("in menu"), nullptr);
    EXPECT_EQ(t.log->texts(LogLevel::kError),
              (std::vector<std::string>{
                  "Scene \"nowhere\" couldn't be loaded because it is not in the build list",
                  "Scene with build index 7 couldn't be loaded because it is not in the build list",
                  "Scene with build index -1 couldn't be loaded because it is not in the build list"}));
}

TEST_F(SceneFixture, HeldBackLoadStopsAtExactlyNineTenths) {
    t.world.load_scene("start");
    t.world.step(0.02f);
    AsyncSceneLoad load = t.world.load_scene_async("map");
    // Must come before the steps below: without it the load would switch scenes by itself once it
    // was ready.
    load.set_allow_activation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        t.world.step(0.02f);
        progress.push_back(load.progress());
    }
    // The first frame brings a third of the 0.9 that stands for loading, and the third frame
    // brings all of it. The last tenth is left for the activation.
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    // Compared exactly, not with a float tolerance, so that game code may test progress against
    // 0.9f to learn that the scene is ready.
    EXPECT_EQ(progress[2], 0.9f);
    EXPECT_EQ(progress[5], 0.9f) << "exactly 0.9 while activation is held back";
    EXPECT_FALSE(load.is_done());
    EXPECT_EQ(t.world.scene_name(), "start");

    // Releasing the load does not switch scenes on the spot; the step that follows does.
    load.set_allow_activation(true);
    t.world.step(0.02f);
    EXPECT_TRUE(load.is_done());
    EXPECT_FLOAT_EQ(load.progress(), 1.0f);
    EXPECT_EQ(t.world.scene_name(), "map");
}

TEST(Scenes, InstantLoadIsReadyOnTheFirstCheckAndUnknownNeverProgresses) {
    TimeSettings settings;
    // With zero loading frames the load is ready at once, so progress reads 0.9 before any step
    // has run.
    settings.async_load_frames = 0;
    TestWorld t(settings);
    t.world.set_build_list({"a", "b"});
    t.world.add_code_scene("a", [](World&) {});
    t.world.add_code_scene("b", [](World& w) { w.create_object("B"); });
    AsyncSceneLoad load = t.world.load_scene_async("b");
    EXPECT_EQ(load.progress(), 0.9f);
    // "c" is not in the build list. The caller still gets a handle it can query, but that handle
    // stays at 0 and is never done, so a loop that waits only for is_done would not end.
    AsyncSceneLoad lost = t.world.load_scene_async("c");
    t.world.step(0.02f);
    EXPECT_TRUE(load.is_done());
    EXPECT_NE(t.world.find("B"), nullptr);
    t.frames(5);
    EXPECT_EQ(lost.progress(), 0.0f);
    EXPECT_FALSE(lost.is_done());
}

/// Counts the awake calls of the scene, and checks its sibling was already created.
class SceneProbe final : public Script {
public:
    ObjectRef sibling;
    bool sibling_was_there = false;
    // The lookup goes by name at the moment awake runs, so its result depends on whether "Second"
    // exists by then.
    void awake() { sibling_was_there = static_cast<bool>(world().find("Second")); }
};

TEST(Scenes, AwakeRunsAfterTheWholeSceneIsCreated) {
    TestWorld t;
    t.world.set_build_list({"s"});
    SceneProbe* probe = nullptr;
    // probe is captured by reference because the builder fills it later, inside step. It is still
    // null when load_scene returns.
    t.world.add_code_scene("s", [&](World& w) {
        probe = &w.create_object("First").add_script<SceneProbe>();
        // Created after the script was added to "First". If add_script ran awake at once during a
        // scene build, the lookup would find nothing and the test would fail.
        w.create_object("Second");
    });
    t.world.load_scene("s");
    t.world.step(0.02f);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->sibling_was_there);
}

/// Builds nothing and refuses its scene: the check fails.
class RefusingSource final : public SceneSource {
public:
    bool has_scene(std::string_view name) const override { return name == "broken"; }
    // Reports success, so that a refused load can only be due to check_scene.
    bool build_scene(World&, std::string_view) override { return true; }
    bool check_scene(World& world, std::string_view) override {
        world.log().error("broken.json:1:1: objects: expected a list");
        return false;
    }
};

// The check runs before the current scene is unloaded, so a refusal costs nothing: "Good" is still
// there afterwards.
TEST(Scenes, SceneThatFailsItsCheckKeepsTheCurrentScene) {
    TestWorld t;
    t.world.set_build_list({"good", "broken"});
    t.world.add_code_scene("good", [](World& w) { w.create_object("Good"); });
    t.world.add_scene_source(std::make_shared<RefusingSource>());
    t.world.load_scene("good");
    t.world.step(0.02f);
    t.world.load_scene("broken");
    t.world.step(0.02f);
    EXPECT_EQ(t.world.scene_name(), "good");
    EXPECT_NE(t.world.find("Good"), nullptr);
    // One error is the source's own message from check_scene; the other reports the failed load.
    EXPECT_EQ(t.log->count(LogLevel::kError), 2u);
}

TEST(Scenes, ABackgroundLoadThatCannotBeBuiltIsReportedOnceWhileTheLoadingScreenWaits) {
    for (bool refused_by_check : {false, true}) {
        SCOPED_TRACE(refused_by_check ? "fails its check" : "nothing can build it");
        TestWorld t;
        t.world.set_build_list({"good", "broken"});
        t.world.add_code_scene("good", [](World& w) { w.create_object("Good"); });
        // Without the source, "broken" is in the build list but has no builder at all, which is
        // the first of the two cases.
        if (refused_by_check) t.world.add_scene_source(std::make_shared<RefusingSource>());
        t.world.load_scene("good");
        t.world.step(0.02f);
        AsyncSceneLoad load = t.world.load_scene_async("broken");
        // Allowing activation again in each of the 200 frames, as a loading screen might, must not
        // retry the load and log its error anew.
        for (int frame = 0; frame < 200; ++frame) {
            load.set_allow_activation(true);
            t.world.step(0.05f);
        }
        // A refusing source adds its own message to the error for the load, which makes two. When
        // nothing can build the scene, there is just the one.
        EXPECT_EQ(t.log->count(LogLevel::kError), refused_by_check ? 2u : 1u);
        EXPECT_FALSE(load.is_done());
        EXPECT_EQ(t.world.scene_name(), "good");
        EXPECT_NE(t.world.find("Good"), nullptr);
    }
}

}  // namespace
}  // namespace hw

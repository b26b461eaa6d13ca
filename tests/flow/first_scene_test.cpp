// The start-up scene: the ad network's start, its answers (also after the scene is gone) and the
// way out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_test_world.h"
#include "flow/FirstScene.h"

namespace hw {
namespace {

using testing::AdTestWorld;
using testing::test_ad_ids;

/// The start-up scene "first" holds a FirstScene on "Start"; "menu" is where it leads.
struct StartUp {
    // Building this registers the script, defines both scenes and runs frames, so each test begins
    // with the network start already requested and not yet answered. The script type has to be
    // registered and the scenes added before load_scene uses them.
    AdTestWorld w;
    StartUp() {
        w.t.world.scripts().add<FirstScene>("FirstScene");
        w.t.world.set_build_list({"first", "menu"});
        w.t.world.add_code_scene("first",
                                 [](World& world) { world.create_object("Start").add_script<FirstScene>(); });
        w.t.world.add_code_scene("menu", [](World& world) { world.create_object("Menu"); });
        w.t.world.load_scene("first");
        w.frames();
    }
    // Valid only while "first" is loaded: once the scene is left, find returns null and this would
    // dereference it.
    FirstScene& script() { return *w.t.world.find("Start")->get_component<FirstScene>(); }
};

TEST(FirstScene, StartsTheNetworkWithTheKeyThenGrantsConsentAndSetsLevelThreeWithoutWaiting) {
    StartUp s;
    // No answer has been given at this point, so the list proves that consent and log level follow
    // the start directly, in this order, and do not wait for the network to report success.
    EXPECT_EQ(s.w.ads.calls(),
              (std::vector<std::string>{"StartNetwork", "SetConsent(true)", "SetLogLevel(3)"}));
    ASSERT_EQ(s.w.ads.starts().size(), 1u);
    EXPECT_EQ(s.w.ads.starts()[0].application_key, test_ad_ids().application_key);
    s.w.frames(100);
    EXPECT_EQ(s.w.ads.calls().size(), 3u) << "nothing more, nothing retried";
    EXPECT_TRUE(s.w.log().empty());
}

// One answer of the network and the log line it must give. A success uses only network_name, a
// failure only error.
struct AnswerCase {
    const char* name;
    bool success;
    std::string network_name;
    AdInitError error;
    std::string line;
};

// Each case gets a fresh world, so the log holds just its own line. A failure adds the network
// names in brackets only when there are some, and an empty name on success leaves the line
// starting with a space.
TEST(FirstScene, EachAnswerWritesOneLine) {
    const AnswerCase cases[] = {
        {"success", true, "Tapsell", {}, "Tapsell Initialized Successfully."},
        {"success without a name", true, "", {}, " Initialized Successfully."},
        {"failure",
         false,
         "",
         {{"AdMob", "UnityAds"}, "timeout"},
         "timeout (failing networks: AdMob, UnityAds)"},
        {"failure without networks", false, "", {{}, "no connection"}, "no connection"},
    };
    for (const auto& c : cases) {
        StartUp s;
        if (c.success)
            s.w.ads.succeed_start(0, c.network_name);
        else
            s.w.ads.fail_start(0, c.error);
        s.w.frames();
        EXPECT_EQ(s.w.log(), std::vector<std::string>{c.line}) << c.name;
        EXPECT_EQ(s.w.t.world.scene_name(), "first") << c.name << ": the answer changes nothing else";
    }
}

TEST(FirstScene, ChangeScenesLoadsTheNamedSceneFromTheNextFrame) {
    StartUp s;
    s.script().ChangeScenes("menu");
    // The request alone must not swap the scene, since the calling script lives in it; the change
    // shows after the next frames.
    EXPECT_EQ(s.w.t.world.scene_name(), "first");
    s.w.frames();
    EXPECT_EQ(s.w.t.world.scene_name(), "menu");
    EXPECT_EQ(s.w.t.world.find("Start"), nullptr);
}

// By the time the answer comes, "Start" and its script are gone with the scene. The callbacks
// therefore must not depend on the script object, and both outcomes are tried because each has its
// own path to the log.
TEST(FirstScene, AnAnswerArrivingAfterTheSceneWasLeftIsStillLogged) {
    for (bool success : {true, false}) {
        StartUp s;
        s.script().ChangeScenes("menu");
        s.w.frames(3);
        ASSERT_EQ(s.w.t.world.scene_name(), "menu");
        if (success)
            s.w.ads.succeed_start(0, "Tapsell");
        else
            s.w.ads.fail_start(0, AdInitError{{}, "late failure"});
        s.w.frames();
        EXPECT_EQ(s.w.log(),
                  std::vector<std::string>{success ? "Tapsell Initialized Successfully." : "late failure"});
    }
}

TEST(FirstScene, EveryStartOfTheSceneStartsTheNetworkAgain) {
    StartUp s;
    s.w.t.world.reload_scene();
    s.w.frames();
    EXPECT_EQ(s.w.ads.starts().size(), 2u);
    // Each start keeps its own pending answer: index 0 belongs to the script from before the
    // reload, index 1 to the new one, and each writes a line.
    s.w.ads.succeed_start(0, "A");
    s.w.ads.succeed_start(1, "A");
    s.w.frames();
    EXPECT_EQ(s.w.log(),
              (std::vector<std::string>{"A Initialized Successfully.", "A Initialized Successfully."}));
}

TEST(FirstScene, WithoutAnAdNetworkTheStartIsOneErrorLineAndTheGameGoesOn) {
    // A plain TestWorld has no ad network installed, unlike the world in StartUp. The script's
    // start must end in one logged error, and ChangeScenes must still work on that same script
    // afterwards.
    testing::TestWorld t;
    t.world.scripts().add<FirstScene>("FirstScene");
    t.world.set_build_list({"first", "menu"});
    t.world.add_code_scene("first",
                           [](World& world) { world.create_object("Start").add_script<FirstScene>(); });
    t.world.add_code_scene("menu", [](World&) {});
    t.world.load_scene("first");
    t.frames(2);
    EXPECT_EQ(t.log->texts(),
              std::vector<std::string>{"FirstScene on \"Start\" in start: no ad network in this world"});
    t.world.find("Start")->get_component<FirstScene>()->ChangeScenes("menu");
    t.frames(1);
    EXPECT_EQ(t.world.scene_name(), "menu");
}

}  // namespace
}  // namespace hw

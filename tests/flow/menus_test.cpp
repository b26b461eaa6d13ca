// The in-level menu buttons and the main menu's exit: panels, time scale and scene changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/mainemenu.h"
#include "flow/menugame.h"
#include "flow/register_flow_scripts.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Clicks the buttons of the in-level menu and the main menu in a small test world and checks what
// the handlers leave behind. LevelMenus registers its level as a code scene, so a restart builds
// it again and the build counter shows it; MainMenu puts its objects straight into the world. A
// click changes panels and time scale at once, but a scene change is seen only after a further
// frame, so the tests step one between the click and the scene check. Starting time scales are
// chosen to differ from the expected ones, so a handler that sets nothing fails.
constexpr float kFrame = 0.02f;

// These are the object names that click() looks up, and they are paired by index with the field
// list in the LevelMenus constructor. Both lists must keep the same order: swapping the first two
// names here would put the "stopb" button into the resumeb field.
const char* const kButtons[] = {"stopb",           "resumeb",          "restartb",    "mainmenub",
                                "restartgameover", "mainmenugameover", "restartdead", "mainmenudead",
                                "restartfinish",   "mainmenufinish"};

/// A level scene with the menu script, its three panels and its ten buttons (each a root object
/// named after its field), and a garage scene.
struct LevelMenus : ::testing::Test {
    LevelMenus() {
        register_flow_scripts(t.world.scripts());
        t.world.set_build_list({"level", "garage"});
        // Runs again at each load of the level. The counter is what tells a restart from staying
        // put, because the scene name is "level" in both cases.
        t.world.add_code_scene("level", [this](World& w) {
            ++level_builds;
            GameObject& pause = w.create_object("PausePanel");
            pause.set_active(false);
            GameObject& playing = w.create_object("Asli");
            GameObject& cover = w.create_object("Loading");
            cover.set_active(false);
            auto& menu = w.create_object("GameMenu").add_script<menugame>();
            Ref<Button>* fields[] = {&menu.stopb,         &menu.resumeb,         &menu.restartb,
                                     &menu.mainmenub,     &menu.restartgameover, &menu.mainmenugameover,
                                     &menu.restartdead,   &menu.mainmenudead,    &menu.restartfinish,
                                     &menu.mainmenufinish};
            for (std::size_t i = 0; i < std::size(kButtons); ++i)
                *fields[i] = w.create_object(kButtons[i]).add_component<Button>();
            menu.menu = pause;
            menu.asli = playing;
            menu.loading = cover;
        });
        t.world.add_code_scene("garage", [](World& w) { w.create_object("Garage"); });
        t.world.load_scene("level");
        // One frame runs so that the level is in place and its menu script has started before a
        // test clicks anything.
        t.frames(1, kFrame);
    }

    // The lookup result is used directly, so the name must belong to a button that is in the scene
    // and active.
    bool click(const char* button) { return t.world.find(button)->get_component<Button>()->click(); }
    // Relies on find() passing over inactive objects: a hidden panel counts as not shown, and so
    // does a removed one.
    bool shown(const char* name) { return t.world.find(name) != nullptr; }
    // Reads the panel's own active flag from the scene roots. A missing panel is a test failure
    // here, so it cannot pass for a hidden one.
    bool pause_shown() {
        for (GameObject* root : t.world.scene_roots())
            if (root->name() == "PausePanel") return root->active_self();
        ADD_FAILURE() << "no pause panel";
        return false;
    }

    TestWorld t;
    int level_builds = 0;
};

TEST_F(LevelMenus, EveryButtonSetsPanelsTimeScaleAndTheNextScene) {
    struct Case {
        const char* button;
        bool asli;
        bool pause;
        bool loading;
        float time_scale;
        const char* next_scene;
        int level_builds;  // builds of the level after the next frame
    };
    const Case cases[] = {
        {"stopb", false, true, false, 0.0f, "level", 1},
        {"resumeb", true, false, false, 1.0f, "level", 1},
        {"restartb", true, false, true, 1.0f, "level", 2},
        {"mainmenub", true, false, true, 1.0f, "garage", 1},
        {"restartgameover", true, false, true, 1.0f, "level", 2},
        {"mainmenugameover", true, false, true, 1.0f, "garage", 1},
        {"restartdead", true, false, true, 1.0f, "level", 2},
        {"mainmenudead", true, false, true, 1.0f, "garage", 1},
        {"restartfinish", true, false, true, 1.0f, "level", 2},
        {"mainmenufinish", true, false, true, 1.0f, "garage", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        t.world.load_scene("level");
        t.frames(1, kFrame);
        // Makes each row count from one, whatever the rows before it built: 1 after the click
        // means the level was left alone, 2 means it was built anew.
        level_builds = 1;
        t.world.set_time_scale(0.05f);  // as after a finish or a time-out

        ASSERT_TRUE(click(c.button));
        EXPECT_EQ(shown("Asli"), c.asli);
        EXPECT_EQ(pause_shown(), c.pause);
        EXPECT_EQ(shown("Loading"), c.loading);
        EXPECT_FLOAT_EQ(t.world.time_scale(), c.time_scale);

        t.frames(1, kFrame);
        EXPECT_EQ(t.world.scene_name(), c.next_scene);
        // For "restartb" the name check above would pass even without a reload; only the count
        // going from 1 to 2 proves it.
        EXPECT_EQ(level_builds, c.level_builds);
        EXPECT_FLOAT_EQ(t.world.time_scale(), c.time_scale);
    }
}

// Time is stopped before the reload, so the 1.0 at the end can only come from the start of the new
// level. The count of 2 is the fixture's build plus this one.
TEST_F(LevelMenus, TheLevelRunsAtNormalSpeedWhenItStarts) {
    t.world.set_time_scale(0.0f);
    t.world.reload_scene();
    t.frames(1, kFrame);
    EXPECT_EQ(level_builds, 2);
    EXPECT_FLOAT_EQ(t.world.time_scale(), 1.0f);
}

// The second click of each pair meets panels that are already switched and must leave them so. The
// last part resumes from 0.05 with no pause before it, which shows that resume sets 1.0 rather
// than putting back an earlier scale.
TEST_F(LevelMenus, PausingTwiceStaysPausedAndResumeWithoutAPauseStillRunsAtNormalSpeed) {
    ASSERT_TRUE(click("stopb"));
    ASSERT_TRUE(click("stopb"));
    t.frames(3, kFrame);
    EXPECT_FALSE(shown("Asli"));
    EXPECT_TRUE(pause_shown());
    EXPECT_FLOAT_EQ(t.world.time_scale(), 0.0f);

    ASSERT_TRUE(click("resumeb"));
    ASSERT_TRUE(click("resumeb"));
    EXPECT_TRUE(shown("Asli"));
    EXPECT_FALSE(pause_shown());
    EXPECT_FLOAT_EQ(t.world.time_scale(), 1.0f);

    t.world.set_time_scale(0.05f);
    ASSERT_TRUE(click("resumeb"));
    EXPECT_TRUE(shown("Asli"));
    EXPECT_FLOAT_EQ(t.world.time_scale(), 1.0f);
    EXPECT_TRUE(t.log->lines().empty());
}

TEST_F(LevelMenus, ALeaveWithoutItsLoadingCoverIsLoggedAndChangesNothing) {
    // The cover is inactive, so find() would not return it; the roots are searched instead.
    for (GameObject* root : t.world.scene_roots())
        if (root->name() == "Loading") t.world.destroy(root);
    t.frames(1, kFrame);
    t.world.set_time_scale(0.05f);

    ASSERT_TRUE(click("mainmenufinish"));
    t.frames(1, kFrame);
    EXPECT_EQ(t.world.scene_name(), "level");
    // The scale still being 0.05 shows that the handler reaches the cover before it touches time
    // or asks for a scene. The error ends up in the log and the click still returns true.
    EXPECT_FLOAT_EQ(t.world.time_scale(), 0.05f);
    EXPECT_EQ(
        t.log->texts(LogLevel::kError),
        (std::vector<std::string>{"menugame on \"GameMenu\" in on_click: reference to a removed object"}));
}

// The buttons sit on objects of their own and outlive the script. Their clicks still return true,
// but no handler acts and no error is logged.
TEST_F(LevelMenus, ButtonsOfARemovedMenuScriptDoNothing) {
    t.world.destroy(t.world.find("GameMenu"));
    t.frames(1, kFrame);
    ASSERT_TRUE(click("stopb"));
    ASSERT_TRUE(click("mainmenub"));
    t.frames(1, kFrame);
    EXPECT_TRUE(shown("Asli"));
    EXPECT_FLOAT_EQ(t.world.time_scale(), 1.0f);
    EXPECT_EQ(t.world.scene_name(), "level");
    EXPECT_TRUE(t.log->lines().empty());
}

/// The main menu: its exit button, the loading cover it keeps and the click sound.
struct MainMenu : ::testing::Test {
    MainMenu() {
        register_flow_scripts(t.world.scripts());
        // Held to the end of the constructor, so the script's references are filled in while the
        // scope is still open.
        auto scope = t.world.build_scope();
        auto& menu = t.world.create_object("MainMenu").add_script<mainemenu>();
        exit = t.world.create_object("Exit").add_component<Button>();
        AudioSource& sound = t.world.create_object("Click").add_component<AudioSource>();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "click";
        clip->length_seconds = 0.3f;
        sound.set_clip(clip);
        click = sound;
        menu.exit = exit;
        menu.loading = t.world.create_object("Loading");
        menu.click = click;
    }

    TestWorld t;
    Ref<Button> exit;
    Ref<AudioSource> click;
};

TEST_F(MainMenu, ExitPlaysTheClickAndAsksToQuitAtOnce) {
    // Starts from stopped time, so the 1.0 after the first frame must have been set by the menu.
    t.world.set_time_scale(0.0f);
    t.frames(1, kFrame);
    EXPECT_FLOAT_EQ(t.world.time_scale(), 1.0f) << "the main menu starts at normal speed";
    EXPECT_FALSE(t.world.quit_requested());

    // No frame is stepped between this click and the checks, so the quit request and the sound
    // both come from the click itself.
    ASSERT_TRUE(exit->click());
    EXPECT_EQ(click->play_count(), 1u);
    EXPECT_TRUE(click->is_playing());
    EXPECT_TRUE(t.world.quit_requested()) << "the quit does not wait for the sound";
    EXPECT_TRUE(t.log->lines().empty());
}

// No frame has run, so the script has not started and the button has no effect yet, although
// click() returns true.
TEST_F(MainMenu, ExitDoesNothingBeforeTheMenuStarts) {
    EXPECT_TRUE(exit->click());
    EXPECT_EQ(click->play_count(), 0u);
    EXPECT_FALSE(t.world.quit_requested());
}

}  // namespace
}  // namespace hw

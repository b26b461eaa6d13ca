// The developer panel: the [developer] panel setting, and the script that shows a scene's panel
// of test controls only when the setting is on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/developer_panel.h"
#include "engine/settings/settings.h"
#include "support/test_world.h"

namespace hw {
namespace {

// The number 1 and the text "yes" are errors, not other spellings of true. A missing section is
// valid and means off.
TEST(DeveloperPanelSetting, IsOffUnlessTheFileSaysTrueAndABadValueNamesTheKey) {
    struct Case {
        const char* text;
        bool panel;
        bool ok;
    };
    for (const Case& c :
         {Case{"", false, true}, Case{"[developer]\npanel = true\n", true, true},
          Case{"[developer]\npanel = false\n", false, true}, Case{"[developer]\npanel = 1\n", false, false},
          Case{"[developer]\npanel = \"yes\"\n", false, false}}) {
        SCOPED_TRACE(c.text);
        // The same [scenes] section comes before each row's text, so any difference in the result
        // comes from the [developer] part.
        const SettingsResult result =
            parse_settings(std::string("[scenes]\nbuild = [\"start\"]\n") + c.text, "settings.toml");
        EXPECT_EQ(result.ok(), c.ok);
        // This is checked for the bad rows too: a refused value leaves the panel off.
        EXPECT_EQ(result.settings.developer_panel, c.panel);
        if (!c.ok) {
            // This must be an ASSERT, because front() on an empty vector is undefined.
            ASSERT_EQ(result.errors.size(), 1u);
            EXPECT_NE(result.errors.front().find("developer.panel: expected true or false"),
                      std::string::npos)
                << result.errors.front();
        }
    }
}

TEST(DeveloperPanel, ShowsItsPanelOnlyWhenTheSettingIsOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        testing::TestWorld t;
        install_developer_panel(t.world, on);
        GameObject* panel = nullptr;
        {
            auto scope = t.world.build_scope();
            panel = &t.world.create_object("Panel");
            // The panel starts inactive, so if it is active after the frame, the script switched
            // it on.
            panel->set_active(false);
            t.world.create_object("Switch").add_script<DeveloperPanel>().panel = *panel;
        }
        t.frames(1, 0.02f);
        EXPECT_EQ(panel->active_self(), on);
    }
}

TEST(DeveloperPanel, AMissingPanelIsOneWarningAndTheGameGoesOn) {
    testing::TestWorld t;
    install_developer_panel(t.world, true);
    {
        auto scope = t.world.build_scope();
        // The script's panel reference is left unset on purpose.
        t.world.create_object("Switch").add_script<DeveloperPanel>();
    }
    // Two frames are run so that a warning repeated each frame would show up as a second line.
    t.frames(2, 0.02f);
    EXPECT_EQ(t.log->texts(LogLevel::kWarning),
              std::vector<std::string>{"DeveloperPanel on \"Switch\": no panel to show"});
}

}  // namespace
}  // namespace hw

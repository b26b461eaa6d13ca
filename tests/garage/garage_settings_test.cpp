// The garage's settings: the social page address and the store apps counted as installed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/install_application.h"
#include "engine/settings/settings.h"

namespace hw {
namespace {

constexpr const char* kScenes = "[scenes]\nbuild = []\n";

TEST(GarageSettings, TheBundledFileOpensTheSocialPageAndInstallsNoStore) {
    SettingsResult result = load_settings(HARVELWIND_SOURCE_DIR "/content/settings.toml");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    // Compared with a default-constructed GarageSettings, so the bundled file and the default in
    // the code have to agree and a change to one alone fails here.
    EXPECT_EQ(result.settings.garage.social_page_url, GarageSettings{}.social_page_url);
    EXPECT_TRUE(result.settings.garage.installed_store_apps.empty());
    const AppInfo info = app_info(result.settings);
    EXPECT_EQ(info.package_id, "com.drostak.Harvelwind");
    EXPECT_EQ(info.social_page_url, result.settings.garage.social_page_url);
}

TEST(GarageSettings, ReadsBothSections) {
    SettingsResult result = parse_settings(std::string(kScenes) +
                                               "[garage]\nsocial_page = \"https://social.example/game\"\n"
                                               "[android]\ninstalled_store_apps = [\"ir.mservices.market\", "
                                               "\"com.farsitel.bazaar\"]\n",
                                           "t.toml");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    EXPECT_EQ(result.settings.garage.social_page_url, "https://social.example/game");
    EXPECT_EQ(result.settings.garage.installed_store_apps,
              (std::vector<std::string>{"ir.mservices.market", "com.farsitel.bazaar"}));
}

TEST(GarageSettings, EveryMalformedValueIsNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The column is that of the offending value, counted from 1. "social_page = " is 14 characters
    // long, so its value starts at column 15. A bad list entry is reported at its own place: in
    // the last case the second id starts at column 48, while the list opens at 24.
    const Case cases[] = {
        {"[garage]\nsocial_page = 5\n",
         "t.toml:4:15: garage.social_page: expected an http or https address (not a text)"},
        {"[garage]\nsocial_page = \"javascript:alert(1)\"\n",
         "t.toml:4:15: garage.social_page: expected an http or https address (only http and https addresses "
         "are "
         "opened)"},
        {"[garage]\nsocial_page = \"https://\"\n",
         "t.toml:4:15: garage.social_page: expected an http or https address (the address names no host)"},
        {"[android]\ninstalled_store_apps = \"com.farsitel.bazaar\"\n",
         "t.toml:4:24: android.installed_store_apps: expected a list of package ids"},
        {"[android]\ninstalled_store_apps = [\"com.example.store\"]\n",
         "t.toml:4:25: android.installed_store_apps[0]: expected one of \"com.farsitel.bazaar\", "
         "\"ir.mservices.market\""},
        {"[android]\ninstalled_store_apps = [\"com.farsitel.bazaar\", \"com.farsitel.bazaar\"]\n",
         "t.toml:4:48: android.installed_store_apps[1]: \"com.farsitel.bazaar\" is listed twice"},
    };
    for (const Case& c : cases) {
        SettingsResult result = parse_settings(std::string(kScenes) + c.text, "t.toml");
        // Comparing the whole list demands exactly one message for each text, with no follow-up
        // errors.
        EXPECT_EQ(result.errors, std::vector<std::string>{c.message}) << c.text;
        // A rejected value leaves the defaults in place. In the case of the repeated id not even
        // the first, valid entry is kept.
        EXPECT_EQ(result.settings.garage.social_page_url, GarageSettings{}.social_page_url) << c.text;
        EXPECT_TRUE(result.settings.garage.installed_store_apps.empty()) << c.text;
    }
}

}  // namespace
}  // namespace hw

// Reading the settings file: values, and a clear message for every malformed one.

#include <gtest/gtest.h>

#include "engine/settings/settings.h"

namespace hw {
namespace {

TEST(Settings, ReadsTheBundledFile) {
    SettingsResult result = load_settings(HARVELWIND_SOURCE_DIR "/content/settings.toml");
    // On success the streamed message is not evaluated, so front() never meets an empty list.
    ASSERT_TRUE(result.ok()) << result.errors.front();
    EXPECT_FALSE(result.settings.build_list.empty());
    EXPECT_FLOAT_EQ(result.settings.time.fixed_delta, 0.02f);
    EXPECT_EQ(result.settings.package_id, "com.drostak.Harvelwind");
}

TEST(Settings, EveryMalformedValueIsNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Line and column count from 1 and point at the value: in the second text the bracket is in
    // column 9 and the 3 in column 15. Empty input has no value to point at, so its message names
    // the file alone.
    const Case cases[] = {
        {"[scenes]\nbuild = \"garage\"\n", "t.toml:2:9: scenes.build: expected a list of scene names"},
        {"[scenes]\nbuild = [\"a\", 3]\n", "t.toml:2:15: scenes.build[1]: expected a non-empty scene name"},
        {"[scenes]\nbuild = [\"a\", \"a\"]\n", "t.toml:2:15: scenes.build[1]: scene \"a\" is listed twice"},
        {"[time]\nfixed_step = 0\n[scenes]\nbuild=[]\n",
         "t.toml:2:14: time.fixed_step: expected a number from 0.001000 to 1.000000"},
        {"[time]\nasync_load_frames = 1.5\n[scenes]\nbuild=[]\n",
         "t.toml:2:21: time.async_load_frames: expected a whole number from 0 to 10000"},
        {"[scenes\n", "t.toml:1:8: "},
        {"", "t.toml: scenes.build: expected a list of scene names"},
    };
    for (const auto& c : cases) {
        SettingsResult result = parse_settings(c.text, "t.toml");
        // Exactly one error per text shows that a mistake brings no follow-up messages, and makes
        // errors[0] valid below.
        ASSERT_EQ(result.errors.size(), 1u) << c.text;
        // A match at position 0 means the error starts with the expected text; more may follow.
        EXPECT_EQ(result.errors[0].rfind(c.message, 0), 0u) << result.errors[0];
    }
}

}  // namespace
}  // namespace hw

// The ad settings: well-formed ids are read, every malformed one is a start-up error naming its key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings/settings.h"

namespace hw {
namespace {

// Has the length and alphabet the application key check demands, so cases built on it can fail
// only through another setting.
const std::string kKey(70, 'k');

std::string ads_section(const std::string& key, const std::string& interstitial = "0123456789abcdef01234567",
                        const std::string& rewarded = "0123456789abcdef01234568",
                        const std::string& standard = "0123456789abcdef01234569",
                        const std::string& native = "0123456789abcdef0123456a") {
    return "[scenes]\nbuild = []\n[ads]\napplication_key = \"" + key + "\"\ninterstitial_zone = \"" +
           interstitial + "\"\nrewarded_zone = \"" + rewarded + "\"\nstandard_banner_zone = \"" + standard +
           "\"\nnative_banner_zone = \"" + native + "\"\n";
}

TEST(AdSettings, TheBundledFileHoldsWellFormedDistinctIds) {
    // The macro must expand to a string literal, since it is joined to the path by literal
    // concatenation.
    SettingsResult result = load_settings(HARVELWIND_SOURCE_DIR "/content/settings.toml");
    // Stops the test before any setting is read from a failed load. The streamed text is evaluated
    // only on failure, so front() is not called after a good load.
    ASSERT_TRUE(result.ok()) << result.errors.front();
    const AdIds& ids = result.settings.ads.ids;
    EXPECT_EQ(ids.application_key.size(), 70u);
    const std::string zones[] = {ids.interstitial_zone, ids.rewarded_zone, ids.standard_banner_zone,
                                 ids.native_banner_zone};
    // Only the lengths are compared here; a clash between zones would have to show up as an error
    // at the ok() check above.
    for (const auto& zone : zones)
        EXPECT_EQ(zone.size(), 24u);
}

TEST(AdSettings, ReadsTheIdsAndTheSimulation) {
    // Uses values on the edge of what is accepted: shares of exactly 0 and 1, and equal latencies,
    // which pass because the maximum only has to be at least the minimum. Whole numbers such as 0,
    // 4 and 30 are also accepted for settings compared as floating point.
    SettingsResult result =
        parse_settings(ads_section(kKey) +
                           "[ads.simulation]\nseed = 42\nfill_rate = 0.5\nfailure_rate = 0\n"
                           "skip_rate = 1\nlatency_min = 0.2\nlatency_max = 0.2\n"
                           "interstitial_seconds = 4\nvideo_seconds = 30\n",
                       "t.toml");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    const AdSettings& ads = result.settings.ads;
    EXPECT_EQ(ads.ids.application_key, kKey);
    EXPECT_EQ(ads.ids.interstitial_zone, "0123456789abcdef01234567");
    EXPECT_EQ(ads.ids.rewarded_zone, "0123456789abcdef01234568");
    EXPECT_EQ(ads.ids.standard_banner_zone, "0123456789abcdef01234569");
    EXPECT_EQ(ads.ids.native_banner_zone, "0123456789abcdef0123456a");
    EXPECT_EQ(ads.simulation.seed, 42u);
    EXPECT_DOUBLE_EQ(ads.simulation.fill_rate, 0.5);
    EXPECT_DOUBLE_EQ(ads.simulation.failure_rate, 0.0);
    EXPECT_DOUBLE_EQ(ads.simulation.skip_rate, 1.0);
    // 0.2 has no exact binary form, so this comparison tolerates a few units in the last place.
    EXPECT_FLOAT_EQ(ads.simulation.latency_min, 0.2f);
    EXPECT_FLOAT_EQ(ads.simulation.latency_max, 0.2f);
    EXPECT_FLOAT_EQ(ads.simulation.interstitial_seconds, 4.0f);
    EXPECT_FLOAT_EQ(ads.simulation.video_seconds, 30.0f);
}

TEST(AdSettings, WithoutAnAdsSectionTheIdsStayEmpty) {
    // Leaving out the whole section is valid, whereas a section that is present but lacks its
    // application key is an error, as the table of bad cases below shows.
    SettingsResult result = parse_settings("[scenes]\nbuild = []\n", "t.toml");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    EXPECT_TRUE(result.settings.ads.ids.application_key.empty());
    EXPECT_TRUE(result.settings.ads.ids.rewarded_zone.empty());
}

// Pairs a settings text with the complete error message it must produce, position included.
struct BadCase {
    std::string text;
    std::string message;
};

TEST(AdSettings, EveryMalformedIdIsNamedWithWhatWasExpected) {
    // Equal to the default interstitial zone, so passing it for a second placement creates a
    // duplicate.
    const std::string zone = "0123456789abcdef01234567";
    // Starts with the quote that closes the interstitial zone value, so it must directly follow
    // that value's digits. It serves the two cases that write the application key line by hand or
    // omit it.
    const std::string rest =
        "\"\nrewarded_zone = \"0123456789abcdef01234568\"\nstandard_banner_zone = "
        "\"0123456789abcdef01234569\"\nnative_banner_zone = \"0123456789abcdef0123456a\"\n";
    // Each position is the line and column where the offending value starts: "application_key = "
    // takes 18 columns, so its value is at 4:19. A missing key has no value to point at and is
    // reported at the section header, 3:1. Character positions count from 1, so the A in
    // "0123456789A" is at 11. The two-byte letter between 34 and 34 k's makes 70 bytes, which
    // passes the length check and fails at position 35. A duplicate zone is reported at the later
    // setting and names the earlier one.
    const BadCase cases[] = {
        {ads_section(std::string(69, 'k')),
         "t.toml:4:19: ads.application_key: expected 70 lowercase letters (a to z), found 69 characters"},
        {ads_section(std::string(71, 'k')),
         "t.toml:4:19: ads.application_key: expected 70 lowercase letters (a to z), found 71 characters"},
        {ads_section(""),
         "t.toml:4:19: ads.application_key: expected 70 lowercase letters (a to z), found 0 characters"},
        {ads_section("K" + std::string(69, 'k')),
         "t.toml:4:19: ads.application_key: expected 70 lowercase letters (a to z), found a character other "
         "than a to z at position 1"},
        {ads_section(std::string(69, 'k') + "7"),
         "t.toml:4:19: ads.application_key: expected 70 lowercase letters (a to z), found a character other "
         "than a to z at position 70"},
        {ads_section(std::string(34, 'k') + "\xc3\xa9" + std::string(34, 'k')),
         "t.toml:4:19: ads.application_key: expected 70 lowercase letters (a to z), found a character other "
         "than a to z at position 35"},
        {"[scenes]\nbuild = []\n[ads]\napplication_key = 7\ninterstitial_zone = \"" + zone + rest,
         "t.toml:4:19: ads.application_key: expected a text of 70 lowercase letters (a to z)"},
        {"[scenes]\nbuild = []\n[ads]\ninterstitial_zone = \"" + zone + rest,
         "t.toml:3:1: ads.application_key: expected a text of 70 lowercase letters (a to z)"},
        {ads_section(kKey, "0123456789abcdef0123456"),
         "t.toml:5:21: ads.interstitial_zone: expected 24 lowercase hexadecimal digits (0 to 9, a to f), "
         "found 23 "
         "characters"},
        {ads_section(kKey, zone, "0123456789ABCDEF01234568"),
         "t.toml:6:17: ads.rewarded_zone: expected 24 lowercase hexadecimal digits (0 to 9, a to f), found a "
         "character other than 0 to 9 and a to f at position 11"},
        {ads_section(kKey, zone, "0123456789abcdef01234568", "0123456789abcdeg01234569"),
         "t.toml:7:24: ads.standard_banner_zone: expected 24 lowercase hexadecimal digits (0 to 9, a to f), "
         "found "
         "a character other than 0 to 9 and a to f at position 16"},
        {ads_section(kKey, zone, "0123456789abcdef01234568", "0123456789abcdef01234569",
                     "0123456789abcdef0123456789"),
         "t.toml:8:22: ads.native_banner_zone: expected 24 lowercase hexadecimal digits (0 to 9, a to f), "
         "found 26 "
         "characters"},
        {ads_section(kKey, zone, zone),
         "t.toml:6:17: ads.rewarded_zone: the same zone as ads.interstitial_zone; every placement needs a "
         "zone of "
         "its own"},
        {ads_section(kKey, zone, "0123456789abcdef01234568", "0123456789abcdef01234569",
                     "0123456789abcdef01234568"),
         "t.toml:8:22: ads.native_banner_zone: the same zone as ads.rewarded_zone; every placement needs a "
         "zone of "
         "its own"},
        {"ads = 3\n[scenes]\nbuild = []\n", "t.toml:1:7: ads: expected a section of ad network settings"},
        {ads_section(kKey) + "[ads.simulation]\nfill_rate = 1.5\n",
         "t.toml:10:13: ads.simulation.fill_rate: expected a share from 0 to 1"},
        {ads_section(kKey) + "[ads.simulation]\nskip_rate = -0.1\n",
         "t.toml:10:13: ads.simulation.skip_rate: expected a share from 0 to 1"},
        {ads_section(kKey) + "[ads.simulation]\nlatency_min = 2\nlatency_max = 1\n",
         "t.toml:11:15: ads.simulation.latency_max: expected at least ads.simulation.latency_min"},
        {ads_section(kKey) + "[ads.simulation]\nvideo_seconds = 0\n",
         "t.toml:10:17: ads.simulation.video_seconds: expected seconds from 0.100000 to 600.000000"},
        {ads_section(kKey) + "[ads.simulation]\nseed = -1\n",
         "t.toml:10:8: ads.simulation.seed: expected a whole number >= 0"},
        {ads_section(kKey) + "[ads.simulation]\nseed = 1.5\n",
         "t.toml:10:8: ads.simulation.seed: expected a whole number >= 0"},
    };
    for (const auto& c : cases) {
        SettingsResult result = parse_settings(c.text, "t.toml");
        // Exactly one error is required, so a bad value must not set off follow-on errors. A
        // mismatch ends the whole test, which keeps the index below valid but leaves the remaining
        // cases unchecked.
        ASSERT_EQ(result.errors.size(), 1u) << c.text;
        EXPECT_EQ(result.errors[0], c.message) << c.text;
    }
}

TEST(AdSettings, AMessageNeverRepeatsTheKey) {
    // 35 + 36 = 71 letters, one too many, so the key is rejected for its length alone. The run of
    // x's is a marker that the wording of a message would not contain by itself.
    const std::string almost = std::string(35, 'x') + std::string(36, 'y');
    SettingsResult result = parse_settings(ads_section(almost), "t.toml");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].find("xxxx"), std::string::npos) << result.errors[0];
}

TEST(AdSettings, EveryBadIdOfOneFileIsReportedAtOnce) {
    // One error is expected for the application key and one for each of the four zones. The zones
    // are also equal to each other, so the count of 5 requires that malformed zones are not
    // reported as duplicates as well.
    SettingsResult result = parse_settings(ads_section("short", "bad", "bad", "bad", "bad"), "t.toml");
    EXPECT_EQ(result.errors.size(), 5u);
}

}  // namespace
}  // namespace hw

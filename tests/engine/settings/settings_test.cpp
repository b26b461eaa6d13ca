// Reading the settings file: values, and a clear message for every malformed one.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/settings/settings.h"

namespace hw {
namespace {

// Binary mode keeps the bytes as they are on disk, so offsets found in the text hold when it is
// cut and written back. A file that can't be opened gives an empty string rather than an error;
// the caller notices because its search for a heading then fails.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A file in the temporary folder holding `text`, removed afterwards.
struct TempFile {
    // The process id keeps test programs running side by side out of each other's file. Within one
    // process the path is the same each time, so only one TempFile may be alive at once; the loop
    // below ends each before making the next.
    explicit TempFile(const std::string& text)
        : path(std::filesystem::temp_directory_path() /
               ("hw-settings-" + std::to_string(::getpid()) + ".toml")) {
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before a test loads the path.
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempFile() {
        // The overload taking an error code reports a failed removal without throwing, which
        // matters here because an exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::filesystem::path path;
};

TEST(Settings, ReadsTheBundledFile) {
    SettingsResult result = load_settings(HARVELWIND_SOURCE_DIR "/content/settings.toml");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty error list.
    ASSERT_TRUE(result.ok()) << result.errors.front();
    EXPECT_FALSE(result.settings.build_list.empty());
    EXPECT_FLOAT_EQ(result.settings.time.fixed_delta, 0.02f);
    EXPECT_EQ(result.settings.package_id, "com.drostak.Harvelwind");
    EXPECT_GE(result.settings.quality.names.size(), 4u) << "the quality buttons select levels 0 to 3";
}

// The bundled file cut off at a section heading starts only when what is gone may be absent; a
// missing needed section is named, once.
TEST(Settings, AFileCutOffBeforeANeededSectionIsAStartUpErrorNamingIt) {
    const std::string whole = read_file(HARVELWIND_SOURCE_DIR "/content/settings.toml");
    struct Case {
        const char* cut_before;
        std::vector<std::string> missing;
    };
    // Cutting at [scenes] also loses [ads], which stands later in the file, so two names are
    // expected, in that order. Cutting at [ads.simulation] keeps [ads] itself and must load
    // without errors.
    for (const Case& c : {Case{"[ads]", {"ads"}}, Case{"[ads.simulation]", {}}, Case{"[developer]", {}},
                          Case{"[scenes]", {"scenes", "ads"}}}) {
        SCOPED_TRACE(c.cut_before);
        // The line breaks on both sides make this match a heading alone on its line, not the same
        // text inside a comment or value.
        const std::size_t at = whole.find(std::string("\n") + c.cut_before + "\n");
        ASSERT_NE(at, std::string::npos);
        // The offset is that of the line break before the heading; adding one keeps that break, so
        // the last remaining line is complete and the heading is the first thing gone.
        TempFile file(whole.substr(0, at + 1));
        const SettingsResult result = load_settings(file.path);
        std::vector<std::string> expected;
        for (const std::string& name : c.missing)
            expected.push_back(file.path.string() + ": the section [" + name + "] is missing");
        std::vector<std::string> got;
        // An explanation starting with " (it holds" may follow the message and is dropped before
        // comparing. Where it is absent, find gives npos and substr keeps the whole text.
        for (const std::string& error : result.errors)
            got.push_back(error.substr(0, error.find(" (it holds")));
        EXPECT_EQ(got, expected);
    }
    // The demand for complete sections belongs to load_settings: this text has no [ads] either,
    // yet parse_settings accepts it. The short texts in the tests below depend on that.
    EXPECT_TRUE(parse_settings("[scenes]\nbuild=[]\n", "t.toml").ok()) << "a fragment in a test may";
}

// Five names make 4 the highest valid level, so the test also shows that the upper bound follows
// the list. Defaults are checked on a second text without a [quality] section.
TEST(Settings, QualityLevelsAreReadWithTheirDefault) {
    SettingsResult result = parse_settings(
        "[scenes]\nbuild=[]\n[quality]\nnames = [\"A\", \"B\", \"C\", \"D\", \"E\"]\ndefault_level = 4\n"
        "browser_default_level = 1\nadaptive = false\ntarget_fps = 30\n",
        "t.toml");
    ASSERT_TRUE(result.ok()) << result.errors.front();
    EXPECT_FALSE(result.settings.quality.adaptive);
    EXPECT_EQ(result.settings.quality.target_fps, 30);
    EXPECT_TRUE(parse_settings("[scenes]\nbuild=[]\n", "t.toml").settings.quality.adaptive)
        << "the picture adapts unless the settings turn it off";
    EXPECT_EQ(result.settings.quality.names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(result.settings.quality.default_level, 4);
    EXPECT_EQ(result.settings.quality.browser_default_level, 1);
    // The -1 stands for an absent key only; written out in the file it is refused, as the
    // malformed cases show.
    EXPECT_EQ(parse_settings("[scenes]\nbuild=[]\n", "t.toml").settings.quality.browser_default_level, -1)
        << "without the key a browser tab starts at the default level";
}

TEST(Settings, EveryMalformedValueIsNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Positions count from 1 and point at the value: "build = " takes eight characters, so its
    // value starts in column 9. A missing scenes.build is itself an error, so the texts about
    // other sections carry build=[] to leave a single mistake. Without a names key default_level
    // may go to 3; with five names it may go to 4.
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
        {"[scenes]\nbuild=[]\n[quality]\nnames = [\"Low\", \"High\"]\n",
         "t.toml:4:9: quality.names: expected a list of at least 4 level names"},
        {"[scenes]\nbuild=[]\n[quality]\nnames = \"Low\"\n",
         "t.toml:4:9: quality.names: expected a list of at least 4 level names"},
        {"[scenes]\nbuild=[]\n[quality]\nnames = [\"a\", \"b\", \"\", \"d\"]\n",
         "t.toml:4:20: quality.names[2]: expected a non-empty level name"},
        {"[scenes]\nbuild=[]\n[quality]\nnames = [\"a\", \"b\", \"a\", \"d\"]\n",
         "t.toml:4:20: quality.names[2]: level \"a\" is listed twice"},
        {"[scenes]\nbuild=[]\n[quality]\ndefault_level = 4\n",
         "t.toml:4:17: quality.default_level: expected a whole number from 0 to 3"},
        {"[scenes]\nbuild=[]\n[quality]\nbrowser_default_level = -1\n",
         "t.toml:4:25: quality.browser_default_level: expected a whole number from 0 to 3"},
        {"[scenes]\nbuild=[]\n[quality]\nadaptive = 1\n",
         "t.toml:4:12: quality.adaptive: expected true or false"},
        {"[scenes]\nbuild=[]\n[quality]\ntarget_fps = 10\n",
         "t.toml:4:14: quality.target_fps: expected a whole number from 20 to 240"},
        {"[scenes]\nbuild=[]\n[quality]\nnames = [\"a\", \"b\", \"c\", \"d\", \"e\"]\ndefault_level = 5\n",
         "t.toml:5:17: quality.default_level: expected a whole number from 0 to 4"},
    };
    for (const auto& c : cases) {
        SettingsResult result = parse_settings(c.text, "t.toml");
        // One mistake must give exactly one error, without follow-up messages. The check also
        // guards the errors[0] below.
        ASSERT_EQ(result.errors.size(), 1u) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The syntax error case relies on it, as it fixes just the position and leaves the
        // wording open.
        EXPECT_EQ(result.errors[0].rfind(c.message, 0), 0u) << result.errors[0];
    }
}

TEST(Settings, ThePackageIdMustBeAPackageNameBecauseStoreLinksJoinItUnescaped) {
    struct Case {
        const char* id;
        bool accepted;
    };
    // Accepted ids have at least two parts joined by dots, each starting with a letter or
    // underscore and going on with letters, digits or underscores. In the \\n case C++ leaves a
    // backslash and an n, which the settings text then reads as an escape for a line break inside
    // the value.
    const Case cases[] = {
        {"com.drostak.Harvelwind", true},
        {"a.b", true},
        {"com.my_game.v2", true},
        {"_x.y9", true},
        {"com.example.app&id=com.other.app", false},
        {"com.example.app?x", false},
        {"com.example/app", false},
        {"harvelwind", false},
        {"com..example", false},
        {".com.example", false},
        {"com.example.", false},
        {"com.2example", false},
        {"com.exa mple", false},
        {"com.ex\u00e4mple", false},
        {"com.example\\nid", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The id is pasted between quotes as it stands, so a case holding a bare quote would break
        // the syntax instead of testing the name.
        SettingsResult result = parse_settings(
            "[scenes]\nbuild=[]\n[game]\npackage_id = \"" + std::string(c.id) + "\"\n", "t.toml");
        if (c.accepted) {
            ASSERT_TRUE(result.ok()) << result.errors.front();
            EXPECT_EQ(result.settings.package_id, c.id);
        } else {
            ASSERT_EQ(result.errors.size(), 1u);
            EXPECT_EQ(result.errors[0].rfind("t.toml:4:14: game.package_id: expected a package name", 0), 0u)
                << result.errors[0];
        }
    }
    EXPECT_FALSE(parse_settings("[scenes]\nbuild=[]\n[game]\npackage_id = 7\n", "t.toml").ok());
    // Both parts are well formed, so only the length of 302 characters can be the reason for
    // refusal.
    EXPECT_FALSE(is_package_name("a." + std::string(300, 'b')));
}

}  // namespace
}  // namespace hw

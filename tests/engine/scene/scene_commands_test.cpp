// The check, schema and dump commands: what they print and return for sound and broken content.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/scene_commands.h"
#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

namespace fs = std::filesystem;

// Runs the check, schema and dump commands against real content and compares their text output and
// exit codes: 0 for success, 1 for content with problems, 2 for a target or scene name that cannot
// be used. Broken content is written into a temporary folder by the test itself, while sound
// content comes from the folder named here. Every run gets a fresh world with its own two output
// streams, so whole streams can be compared without output from an earlier command.
const fs::path kSceneFiles = fs::path(HARVELWIND_SOURCE_DIR) / "tests/engine/scene/scene_files";

/// A content folder in a fresh temporary directory, removed afterwards.
class TempContent {
public:
    // The test's name is part of the folder name, so this works only inside a running test, and
    // two instances in one test would share a folder. Leftovers of an interrupted run are deleted
    // first, or old files would be checked along with the new ones.
    TempContent() {
        root_ = fs::temp_directory_path() /
                ("harvelwind-scenes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "templates");
    }
    ~TempContent() { fs::remove_all(root_); }
    void write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

/// A world with the test scripts and render services, and the output of one command.
struct CommandRun {
    // Scripts and render services must be in place before a command runs, because content names
    // script classes such as "Probe" that are looked up in this world.
    CommandRun() {
        register_test_scripts(t.world.scripts());
        install_render(t.world);
    }
    int check(const std::vector<std::string>& targets, const fs::path& bundled) {
        return check_command(t.world, targets, bundled, LayerNames{}, out, err);
    }
    // The unqualified testing is a namespace of this project; gtest's own is written ::testing
    // throughout.
    testing::TestWorld t;
    std::ostringstream out;
    std::ostringstream err;
};

// Without targets the bundled folder is checked. With a target the bundled folder may even be
// absent, as the second run shows.
TEST(SceneCommands, CheckOfSoundContentPrintsOneSummaryLine) {
    CommandRun run;
    EXPECT_EQ(run.check({}, kSceneFiles), 0);
    EXPECT_EQ(run.out.str(), "checked 5 files: no problems\n");
    CommandRun one;
    EXPECT_EQ(one.check({(kSceneFiles / "scenes/showroom.json").string()}, "/nonexistent"), 0);
    EXPECT_EQ(one.out.str(), "checked 1 file: no problems\n");
}

// Five files hold one problem each. The template Post is reported before the scene that places it,
// while Lamp, which no scene places, is still checked and comes after the scenes.
TEST(SceneCommands, CheckPrintsEveryProblemOfEveryFileAndFails) {
    TempContent content;
    content.write("scenes/yard.json",
                  "{\"objects\": [\n  {\"name\": \"Gate\", \"template\": \"Post\"},\n"
                  "  {\"name\": \"Sign\", \"scripts\": [{\"class\": \"Probe\", \"other\": \"Gat\"}]}\n]}");
    content.write("templates/Post.json", R"({"object": {"scripts": [{"class": "Probe", "count": true}]}})");
    content.write("templates/Lamp.json", R"({"object": {"components": [{"class": "Flare"}]}})");
    content.write("materials.json", R"({"materials": [{"name": "Red", "color": "red"}]})");
    // The file lies outside the scenes and templates folders, so it is named as a target of its
    // own, and its problem is printed under the full path instead of a relative one.
    const fs::path stray = content.root() / "loose.json";
    content.write("loose.json", "{\"objects\": 3}");
    CommandRun run;
    EXPECT_EQ(run.check({content.root().string(), stray.string()}, kSceneFiles), 1);
    EXPECT_EQ(run.out.str(),
              "materials.json:1:41: materials[0].color: expected [r, g, b], [r, g, b, a] or \"#rrggbb\", got "
              "a text\n"
              "templates/Post.json:1:53: object.scripts[0].count: expected a whole number, got true\n"
              "scenes/yard.json:3:60: objects[1].scripts[0].other: no object named \"Gat\"\n"
              "templates/Lamp.json:1:38: object.components[0].class: no component class named \"Flare\"\n" +
                  stray.string() +
                  ":1:13: objects: expected a list of objects, got 3\n"
                  "5 problems in 5 of 5 files\n");
}

// A checked scene's problem inside a template it uses is counted as the template's, not as one
// more file among those checked.
TEST(SceneCommands, CheckCountsTheFilesACheckedSceneUsesApart) {
    TempContent content;
    content.write("scenes/yard.json",
                  "{\"objects\": [{\"name\": \"Gate\", \"template\": \"Post\"},\n"
                  "  {\"name\": \"Sign\", \"scripts\": [{\"class\": \"Probe\", \"other\": \"Gat\"}]}]}");
    content.write("templates/Post.json", R"({"object": {"scripts": [{"class": "Probe", "count": true}]}})");
    CommandRun run;
    EXPECT_EQ(run.check({(content.root() / "scenes/yard.json").string()}, kSceneFiles), 1);
    const std::string out = run.out.str();
    // Picks the last line: the search starts just before the final newline and stops at the one
    // before it. For "a\nb\n" it starts at index 2, finds index 1 and yields "b\n".
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1),
              "2 problems in 2 files (1 of 1 file checked, 1 file it uses)\n");
}

TEST(SceneCommands, CheckOfAMissingTargetIsAUsageError) {
    CommandRun run;
    EXPECT_EQ(run.check({"/no/such/place.json"}, kSceneFiles), 2);
    EXPECT_EQ(run.err.str(), "check: no such file or folder: /no/such/place.json\n");
    EXPECT_EQ(run.out.str(), "");
}

TEST(SceneCommands, DumpPrintsTheLoadedSceneInTheSceneFormat) {
    CommandRun run;
    ASSERT_EQ(dump_command(run.t.world, "showroom", kSceneFiles, LayerNames{}, run.out, run.err), 0)
        << run.err.str();
    EXPECT_EQ(run.err.str(), "");
    JsonParseResult dumped = parse_json(run.out.str());
    ASSERT_TRUE(dumped.ok());
    ASSERT_EQ(dumped.value->find("objects")->items.size(), 7u);
    EXPECT_EQ(dumped.value->find("sky")->text, "Sky dusk");
    const JsonValue& cones = dumped.value->find("objects")->items[3];
    EXPECT_EQ(cones.find("children")->items[1].find("name")->text, "Cone 2");
    EXPECT_EQ(cones.find("children")->items[1].find("tag")->text, "enemy");

    CommandRun missing;
    // Joined to the scenes folder this would reach the existing showroom file, so the 2 shows that
    // the name itself is refused.
    EXPECT_EQ(dump_command(missing.t.world, "../scenes/showroom", kSceneFiles, LayerNames{}, missing.out,
                           missing.err),
              2);
    EXPECT_EQ(missing.out.str(), "");
}

// Problems go to the error stream and nothing to the output, so a redirected dump never holds half
// a scene.
TEST(SceneCommands, DumpOfABrokenSceneFileListsItsProblems) {
    TempContent content;
    content.write("scenes/bad.json",
                  R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "count": "x"}]}]})");
    CommandRun run;
    EXPECT_EQ(dump_command(run.t.world, "bad", content.root(), LayerNames{}, run.out, run.err), 1);
    EXPECT_EQ(run.err.str(),
              "scenes/bad.json:1:68: objects[0].scripts[0].count: expected a whole number, got a text\n");
    EXPECT_EQ(run.out.str(), "");
}

TEST(SceneCommands, SchemaPrintsOneJsonDocument) {
    CommandRun run;
    EXPECT_EQ(schema_command(run.t.world.scripts(), LayerNames{}, run.out), 0);
    JsonParseResult schema = parse_json(run.out.str());
    ASSERT_TRUE(schema.ok()) << schema.error;
    // The prefix keeps script classes and component classes apart in the one table of definitions.
    EXPECT_NE(schema.value->find("$defs")->find("script.Probe"), nullptr);
    EXPECT_NE(schema.value->find("$defs")->find("component.BoxCollider"), nullptr);
}

}  // namespace
}  // namespace hw::scene_test

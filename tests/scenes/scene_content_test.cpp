// The bundled content and the documented example against the game's own scripts: `check` finds
// no problem, the schema accepts every file, and the example of docs/scene-format.md loads.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/control_layout_switch.h"
#include "engine/app/developer_panel.h"
#include "engine/audio/install_audio.h"
#include "engine/render/install_render.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/scene/json_schema_check.h"
#include "engine/scene/scene_commands.h"
#include "engine/scene/scene_schema.h"
#include "engine/vehicle/install_vehicles.h"
#include "game/game_scripts.h"
#include "support/test_world.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

// Runs the bundled content and the documented example through the game's own checking and loading
// code, with paths built from the source root. Three of the tests build a GameWorld first, because
// the check command, the schema and the scene loader all work from the scripts registered in a
// world. The other two hand the main map to the make-map script through a shell and judge it by
// exit status and, for a refused map, by what it prints.
const fs::path kSource = HARVELWIND_SOURCE_DIR;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string rather than an error, so callers notice it when the text fails to parse or holds too few
// blocks.
std::string read_file(const fs::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

/// A test world that knows every script of the game.
struct GameWorld {
    // The member `t` is declared below but is already constructed when this body runs, so each
    // installer gets a finished world. The game scripts go into the same registry that the schema
    // and the loader read later.
    GameWorld() {
        install_render(t.world);
        install_audio(t.world);
        install_vehicles(t.world);
        install_developer_panel(t.world, false);
        install_control_layout_switch(t.world);
        register_game_scripts(t.world.scripts());
    }
    testing::TestWorld t;
};

TEST(SceneContent, CheckFindsNoProblemInTheBundledContent) {
    GameWorld game;
    std::ostringstream out;
    std::ostringstream err;
    // Problems are written to `out`, which is printed when the result isn't 0. `err` is compared
    // separately, so a run that returns 0 but still complains fails as well.
    EXPECT_EQ(check_command(game.t.world, {}, kSource / "content", LayerNames{}, out, err), 0) << out.str();
    EXPECT_EQ(err.str(), "");
}

TEST(SceneContent, TheMainMapIsWhatItsGeneratorWritesAndEveryCourseIsClear) {
    // Both paths stand in quotes because the command goes through a shell, which would split a
    // path at its spaces.
    const std::string command = "python3 \"" + (kSource / "scripts" / "make-map").string() + "\" --check \"" +
                                (kSource / "content" / "scenes" / "DemoGlobalMap.json").string() + "\"";
    // The result is 0 only if the shell found python3 and the script itself exited with 0, so a
    // machine without python3 fails here too.
    EXPECT_EQ(std::system(command.c_str()), 0) << "run scripts/make-map after changing its tables";
}

TEST(SceneContent, TheGeneratorRefusesAMapWithALampOrATreeInACoursesCorridor) {
    // Hand-authored objects stay as they are when the generator rebuilds the map, and are checked
    // like its own: a lamp or a tree (drawn, with no collider) 4 m off mission 1's first leg.
    const fs::path folder = fs::temp_directory_path() / ("harvelwind-corridor-" + std::to_string(::getpid()));
    // The process id in the folder name keeps two runs at the same time from overwriting each
    // other's map.
    fs::create_directories(folder);
    std::ifstream in(kSource / "content" / "scenes" / "DemoGlobalMap.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string map = text.str();
    const std::string marker = "\"objects\": [";
    const std::size_t at = map.find(marker);
    // The stray is inserted just behind this marker. With `npos` the offsets computed below would
    // be meaningless, so the test stops here.
    ASSERT_NE(at, std::string::npos);
    for (const char* mesh : {"lamp", "tree"}) {
        SCOPED_TRACE(mesh);
        // The text ends in a comma because it goes in front of the objects already in the array.
        const std::string stray =
            std::string("{\"name\": \"Stray ") + mesh +
            "\", \"position\": [4, 0, 70], \"components\": [{\"class\": \"MeshRenderer\", "
            "\"mesh\": \"" +
            mesh + "\", \"materials\": [\"Metal\"]}]},";
        const fs::path scene = folder / "map.json";
        // The temporary stream is closed at the end of this statement, so the whole map is on disk
        // before the script reads it.
        std::ofstream(scene) << map.substr(0, at + marker.size()) << stray << map.substr(at + marker.size());
        const fs::path errors = folder / "errors.txt";
        // `std::system` returns only a status, so standard error is sent to a file that can be
        // read back.
        const std::string command = "python3 \"" + (kSource / "scripts" / "make-map").string() +
                                    "\" --check \"" + scene.string() + "\" 2> \"" + errors.string() + "\"";
        // A non-zero status could also come from a script that didn't run at all. The two searches
        // below pin the reason: the right leg and the right object have to be named.
        EXPECT_NE(std::system(command.c_str()), 0) << "a course runs past the stray " << mesh;
        std::ifstream told(errors);
        std::stringstream said;
        said << told.rdbuf();
        EXPECT_NE(said.str().find("mission 1 stage 1 leg 1 runs"), std::string::npos) << said.str();
        EXPECT_NE(said.str().find(std::string("Stray ") + mesh), std::string::npos) << said.str();
    }
    // The loop uses only non-fatal checks, so after a failed one the second mesh is still tried
    // and the folder is still removed.
    fs::remove_all(folder);
}

TEST(SceneContent, TheSchemaAcceptsEveryBundledSceneAndTemplate) {
    GameWorld game;
    // The schema is derived from this world's script registry, so the scripts have to be
    // registered before this call.
    const JsonValue schema = scene_schema(game.t.world.scripts(), LayerNames{});
    testing::SchemaCheck check(schema);
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code code;
        // The `error_code` forms end the loop instead of throwing. Only files directly in the
        // folder are visited, not those in subfolders.
        for (fs::directory_iterator it(kSource / "content" / folder, code), end; !code && it != end;
             it.increment(code)) {
            if (it->path().extension() != ".json") continue;
            JsonParseResult parsed = parse_json(read_file(it->path()));
            // This has to be fatal, because `parsed.value` is dereferenced below.
            ASSERT_TRUE(parsed.ok()) << it->path();
            std::vector<std::string> failures;
            EXPECT_TRUE(check.valid(*parsed.value, failures))
                << it->path() << ::testing::PrintToString(failures);
        }
    }
}

TEST(SceneContent, TheDocumentedExampleLoadsWithTheGamesScripts) {
    const std::string doc = read_file(kSource / "docs/scene-format.md");
    // `[\s\S]` also matches line breaks, which a plain dot doesn't, and `*?` stops at the nearest
    // closing fence. Group 1 is the JSON without its fences.
    const std::regex block("```json\\n([\\s\\S]*?)```");
    std::vector<std::string> blocks;
    for (std::sregex_iterator it(doc.begin(), doc.end(), block), end; it != end; ++it)
        blocks.push_back((*it)[1].str());
    // The blocks are used by position: the scene, then the template, then the materials. A new
    // JSON block placed before these in the document would shift them.
    ASSERT_GE(blocks.size(), 3u);
    auto files = std::make_shared<MemoryContentFiles>();
    files->put("scenes/parking1.json", blocks[0]);
    files->put("templates/Cone.json", blocks[1]);
    files->put("materials.json", blocks[2]);
    GameWorld game;
    auto source = std::make_shared<FileSceneSource>(files);
    game.t.world.add_scene_source(source);
    game.t.world.set_build_list({"parking1"});
    game.t.world.load_scene("parking1");
    game.t.frames(1);
    EXPECT_EQ(game.t.world.scene_name(), "parking1") << ::testing::PrintToString(game.t.log->texts());
    EXPECT_NE(game.t.world.find("Cone 1/Tip"), nullptr);
    const JsonValue schema = scene_schema(game.t.world.scripts(), LayerNames{});
    testing::SchemaCheck check(schema);
    // Only the scene and the template are held against the scene schema; the third block is the
    // material list.
    for (std::size_t i = 0; i < 2; ++i) {
        std::vector<std::string> failures;
        EXPECT_TRUE(check.valid(*parse_json(blocks[i]).value, failures))
            << ::testing::PrintToString(failures);
    }
}

}  // namespace
}  // namespace hw

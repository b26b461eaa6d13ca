// The check command's mesh names: primitives and model files pass, anything else is reported at
// the value with its field path; loading a scene does not refuse a missing model.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/render/install_render.h"
#include "engine/scene/content_files.h"
#include "engine/scene/mesh_names.h"
#include "engine/scene/scene_commands.h"
#include "scene_test_support.h"
#include "support/test_world.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

/// A content folder with a scene and a model file, removed afterwards.
class MeshContent {
public:
    MeshContent() {
        // The test name and process id keep tests that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() /
                ("harvelwind-mesh-names-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(::getpid()));
        // Clears what an interrupted run with the same name and process id may have left, so that
        // no old file changes the result.
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        fs::create_directories(root_ / "models");
        // Neither file holds a real model. The tests still expect both names to be accepted, so
        // the check must go by the file's presence and not by its contents.
        std::ofstream(root_ / "models/tower.gltf") << "{}";
        std::ofstream(root_ / "models/crane.glb") << "glTF";
        // Has neither model extension, so the name `notes` must stay unknown although a file of
        // that name is in the folder.
        std::ofstream(root_ / "models/notes.txt") << "not a model";
    }
    ~MeshContent() { fs::remove_all(root_); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // check reads it.
    void scene(const std::string& text) const { std::ofstream(root_ / "scenes/yard.json") << text; }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

/// The lines `harvelwind check` prints for the folder, and its exit code.
std::pair<int, std::string> check(const MeshContent& content) {
    testing::TestWorld t;
    install_render(t.world);
    std::ostringstream out, err;
    const int code =
        check_command(t.world, {content.root().string()}, "/nonexistent", LayerNames{}, out, err);
    // Both streams are joined, standard output first, so the expected text does not say which of
    // them a line came from.
    return {code, out.str() + err.str()};
}

TEST(SceneMeshNames, UnknownMeshesAreReportedAtTheValueWithTheFieldPath) {
    MeshContent content;
    content.scene(R"({"objects": [
  {"name": "Box", "components": [{"class": "MeshRenderer", "mesh": "cube"}]},
  {"name": "Tower", "components": [{"class": "MeshRenderer", "mesh": "tower"}, {"class": "MeshRenderer", "mesh": "crane"}]},
  {"name": "Yard", "children": [
    {"name": "Ship", "components": [{"class": "BoxCollider"}, {"class": "MeshRenderer", "mesh": "ship"}]}]},
  {"name": "Sneaky", "components": [{"class": "MeshRenderer", "mesh": "../scenes/yard"}]},
  {"name": "Notes", "components": [{"class": "MeshRenderer", "mesh": "notes"}]},
  {"name": "Blank", "components": [{"class": "MeshRenderer", "mesh": ""}]},
  {"name": "Unset", "components": [{"class": "MeshRenderer"}]}
]})");
    const auto [code, text] = check(content);
    EXPECT_EQ(code, 1);
    // Four of the eight renderers are reported. The primitive, both model files and the renderer
    // without a mesh pass, so a missing field is treated differently from an empty name. Ship is
    // at components[1] because its collider comes first.
    EXPECT_EQ(
        text,
        "scenes/yard.json:5:97: objects[2].children[0].components[1].mesh: no mesh named \"ship\" (not a "
        "primitive, and no file models/ship.gltf or .glb)\n"
        "scenes/yard.json:6:71: objects[3].components[0].mesh: \"../scenes/yard\" cannot name a mesh\n"
        "scenes/yard.json:7:70: objects[4].components[0].mesh: no mesh named \"notes\" (not a primitive, and "
        "no file models/notes.gltf or .glb)\n"
        "scenes/yard.json:8:70: objects[5].components[0].mesh: the mesh name is empty\n"
        "4 problems in 1 of 1 file\n");
}

TEST(SceneMeshNames, PrimitivesAndModelFilesAreKnown) {
    MeshContent content;
    DiskContentFiles files(content.root());
    for (std::string_view name : kPrimitiveMeshNames)
        EXPECT_TRUE(mesh_name_known(files, name)) << name;
    // The name is given without an extension and the result is relative to the content root;
    // either extension will do.
    EXPECT_EQ(model_file_path(files, "tower"), "models/tower.gltf");
    EXPECT_EQ(model_file_path(files, "crane"), "models/crane.glb");
    // `Cube` fails because case counts. `tower.gltf` fails because the extension is not part of
    // the name, and `../models/tower` is refused although that path would lead back to an existing
    // model.
    for (std::string_view name :
         {"Cube", "ship", "notes", "tower.gltf", "../models/tower", "/tmp/x", ".tower", ""})
        EXPECT_FALSE(mesh_name_known(files, name)) << name;
}

TEST(SceneMeshNames, AMissingModelDoesNotStopTheSceneFromLoading) {
    scene_test::SceneHarness h;
    // The harness keeps its content in memory and no model is put there, so `ship` is certainly
    // missing; the check command would report this same scene.
    h.scene("yard",
            R"({"objects": [{"name": "Ship", "components": [{"class": "MeshRenderer", "mesh": "ship"}]}]})");
    ASSERT_TRUE(h.load("yard")) << ::testing::PrintToString(h.t.log->texts());
    EXPECT_NE(h.object("Ship"), nullptr);
}

}  // namespace
}  // namespace hw

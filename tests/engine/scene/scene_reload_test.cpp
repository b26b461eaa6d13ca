// Scene, template and materials files are parsed once per version and reused by later loads; a
// file changed since is read again, and a broken file reports its problem at every load.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/render/install_render.h"
#include "platform/ui/text.h"
#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

/// Content files in memory that count how often each file is read.
class CountingFiles final : public ContentFiles {
public:
    void put(const std::string& relative, std::string bytes) { files.put(relative, std::move(bytes)); }
    std::optional<std::string> read(const std::string& relative, std::size_t max_bytes,
                                    std::string& error) const override {
        // Counts each call, also one that fails. version() and exists() are not counted, so asking
        // whether a file has changed does not look like a read.
        ++reads[relative];
        return files.read(relative, max_bytes, error);
    }
    bool exists(const std::string& relative) const override { return files.exists(relative); }
    std::vector<std::string> list(const std::string& folder) const override { return files.list(folder); }
    std::string version(const std::string& relative) const override { return files.version(relative); }

    MemoryContentFiles files;
    // Mutable because read() is const. Looking up a file that was never read gives 0.
    mutable std::map<std::string, int> reads;
};

/// A world with the test scripts, loading scenes from counting in-memory files.
struct Reloads {
    Reloads() {
        register_test_scripts(t.world.scripts());
        install_render(t.world);
        // The course's Judge names Chrome as its look, so this file is needed from the first load
        // of the course.
        files->put("materials.json", R"({"materials": [{"name": "Chrome", "color": [0.8, 0.8, 0.9]}]})");
        files->put("templates/Cone.json", R"({"object": {"tag": "enemy",
            "children": [{"name": "Tip", "components": [{"class": "Text", "text": "^"}]}]}})");
        // The first object gives no name of its own, and the tests find it as `Cone`, after its
        // template. The yard uses the same template under another name.
        files->put("scenes/course.json", R"({"objects": [{"template": "Cone"},
            {"name": "Judge", "scripts": [{"class": "Probe", "look": "Chrome"}]}]})");
        files->put("scenes/yard.json", R"({"objects": [{"template": "Cone", "name": "Yard cone"}]})");
        // `broken` is listed although no such file exists yet; the test that loads it adds the
        // file first.
        t.world.set_build_list({"course", "yard", "broken"});
        t.world.add_scene_source(source);
    }
    /// Loads `name` and runs one frame; true when it is now the scene.
    bool load(const std::string& name) {
        // The load is carried out within the frame that follows. When it fails the earlier scene
        // stays, so comparing the scene name tells success from failure.
        t.world.load_scene(name);
        t.frames(1);
        return t.world.scene_name() == name;
    }

    testing::TestWorld t;
    std::shared_ptr<CountingFiles> files = std::make_shared<CountingFiles>();
    // Must be declared after `files`, since members are initialised in declaration order and the
    // source is built from them. Both are ready when the constructor body runs.
    std::shared_ptr<FileSceneSource> source = std::make_shared<FileSceneSource>(files);
};

TEST(SceneReload, EachFileIsReadOnceAcrossLoadsWhileItStaysTheSame) {
    Reloads r;
    // The scenes alternate, so each is loaded again after the other has replaced it. Remembering
    // only the last scene file would give five scene reads instead of two. The template and the
    // materials are used by all five loads and must still be read once.
    for (const char* name : {"course", "yard", "course", "yard", "course"})
        ASSERT_TRUE(r.load(name)) << name << ::testing::PrintToString(r.t.log->texts());
    EXPECT_EQ(r.files->reads["scenes/course.json"], 1);
    EXPECT_EQ(r.files->reads["scenes/yard.json"], 1);
    EXPECT_EQ(r.files->reads["templates/Cone.json"], 1);
    EXPECT_EQ(r.files->reads["materials.json"], 1);
    ASSERT_NE(r.t.world.find("Cone"), nullptr);
    EXPECT_NE(r.t.world.find("Judge"), nullptr);
}

TEST(SceneReload, AFileChangedSinceItsParseIsReadAgainAtItsNextUse) {
    Reloads r;
    ASSERT_TRUE(r.load("course"));
    // All three files change while the course is the running scene. The yard has not been loaded
    // so far, so its new text is the first one read.
    r.files->put("templates/Cone.json", R"({"object": {"tag": "finish", "children": [{"name": "Flag"}]}})");
    r.files->put("materials.json", R"({"materials": [{"name": "Dusk", "color": [1, 0.5, 0]}]})");
    r.files->put("scenes/yard.json",
                 R"({"objects": [{"name": "Shed", "scripts": [{"class": "Probe", "look": "Dusk"}]}]})");
    // Fails if the materials parsed for the course were reused, because Dusk is not among them.
    ASSERT_TRUE(r.load("yard")) << "Dusk is only in the new materials file"
                                << ::testing::PrintToString(r.t.log->texts());
    EXPECT_NE(r.t.world.find("Shed"), nullptr);
    // The course file itself is unchanged, so only checking the template's own version can bring
    // in the new cone. Judge still asks for Chrome, which the new materials file no longer lists,
    // and the load is expected to succeed all the same.
    ASSERT_TRUE(r.load("course")) << ::testing::PrintToString(r.t.log->texts());
    GameObject* cone = r.t.world.find("Cone");
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->tag(), "finish");
    EXPECT_NE(cone->find_child("Flag"), nullptr);
    // The new template replaces the old one as a whole; the children of the two are not merged.
    EXPECT_EQ(cone->find_child("Tip"), nullptr);
    // One read for each version. The new yard does not use Cone, so its second read comes with the
    // second course load. The materials are read again for the yard and then reused.
    EXPECT_EQ(r.files->reads["templates/Cone.json"], 2);
    EXPECT_EQ(r.files->reads["materials.json"], 2);
}

TEST(SceneReload, ABrokenFileReportsItsProblemAtEveryLoadAndIsReadAgain) {
    Reloads r;
    // The text breaks off inside the first object, so it cannot be parsed.
    r.files->put("scenes/broken.json", R"({"objects": [{"name": "Half")");
    ASSERT_TRUE(r.load("course"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // The count is taken anew before each attempt, so the second one must log an error of its
        // own and cannot pass on the first one's.
        const std::size_t errors = r.t.log->count(LogLevel::kError);
        EXPECT_FALSE(r.load("broken")) << attempt;
        EXPECT_GT(r.t.log->count(LogLevel::kError), errors) << "attempt " << attempt;
        EXPECT_NE(r.t.world.find("Judge"), nullptr) << "the course stays";
    }
    // The file did not change between the attempts, yet it was read both times: a failed parse is
    // not kept for reuse.
    EXPECT_EQ(r.files->reads["scenes/broken.json"], 2);
    // After the failures a corrected file must load without any other step.
    r.files->put("scenes/broken.json", R"({"objects": [{"name": "Whole"}]})");
    EXPECT_TRUE(r.load("broken"));
    EXPECT_NE(r.t.world.find("Whole"), nullptr);
}

TEST(SceneReload, AFileOnDiskHasANewVersionWhenItIsRewritten) {
    // The clock value makes the folder new for each run, so the first check can rely on the file
    // being missing.
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("harvelwind_reload_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder / "scenes");
    const DiskContentFiles files(folder);
    // A missing file has the empty version, which is why an existing one must give something else
    // below.
    EXPECT_EQ(files.version("scenes/a.json"), "") << "missing";
    std::ofstream(folder / "scenes/a.json") << R"({"objects": []})";
    const std::string first = files.version("scenes/a.json");
    EXPECT_NE(first, "");
    EXPECT_EQ(files.version("scenes/a.json"), first) << "unchanged";
    // Two writes this close together may get the same file time, but the texts also differ in
    // length, 28 bytes against 15.
    std::ofstream(folder / "scenes/a.json") << R"({"objects": [{"name": "B"}]})";
    EXPECT_NE(files.version("scenes/a.json"), first) << "rewritten with other bytes";
    // The checks above are EXPECTs, which do not leave the test when they fail, so the folder is
    // removed in that case too.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hw::scene_test

// Replays the saved fuzz corpus and every crasher found so far through the fuzz target, so each
// CI run repeats what the fuzzer learned.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/world.h"

// Runs files from disk through the fuzz entry point, and one fixed scene through run_one with a
// look at the stepped world. Files are gathered into lists of paths that replay reads and feeds in
// one by one. The target returns 0 or aborts the process when an invariant breaks, so a bad input
// ends the whole run instead of failing one expectation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace hw::fuzz {
// Repeats the declaration of the fuzz target's function by hand; a change to its parameters has to
// be made here too, or the link fails.
int run_one(std::string_view input, const std::function<void(World&)>& stepped);
}  // namespace hw::fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_in(const char* folder) {
    std::vector<fs::path> found;
    const fs::path dir = fs::path(HARVELWIND_SOURCE_DIR) / "tests/fuzz" / folder;
    std::error_code code;
    // A folder that can't be opened sets the error code, which ends the loop at once and gives an
    // empty list instead of an exception.
    for (fs::directory_iterator it(dir, code), end; !code && it != end; it.increment(code))
        if (it->is_regular_file() && it->path().filename().string()[0] != '.') found.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the replay order repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

void replay(const std::vector<fs::path>& inputs) {
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        std::ifstream stream(input, std::ios::binary);
        std::stringstream bytes;
        bytes << stream.rdbuf();
        const std::string data = bytes.str();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0);
    }
}

TEST(SceneFuzzCorpus, EverySavedInputRunsCleanly) {
    const std::vector<fs::path> corpus = inputs_in("corpus");
    // Without this minimum, a missing or emptied folder would replay nothing and still pass.
    EXPECT_GE(corpus.size(), 6u);
    replay(corpus);
}

TEST(SceneFuzzCorpus, FuzzedScenesRunWithThePhysicsWorldAndTheOtherEngineServices) {
    const std::string_view scene = R"({"objects": [
        {"name": "Crate", "position": [0, 10, 0],
         "components": [{"class": "BoxCollider"}, {"class": "Rigidbody"}]},
        {"name": "Floor", "components": [{"class": "BoxCollider", "size": [20, 1, 20]}]}]})";
    // run_one also returns 0 for a scene that didn't load, without calling back, so only this flag
    // tells the two apart.
    bool looked = false;
    hw::fuzz::run_one(scene, [&](hw::World& world) {
        looked = true;
        EXPECT_NE(world.service<hw::Physics>(), nullptr);
        const hw::GameObject* crate = world.find("Crate");
        ASSERT_NE(crate, nullptr);
        // The crate starts at 10 and the world has run 0.02 + 3 * (0.02 + 0.05) = 0.23 s by now.
        EXPECT_LT(crate->position().y, 9.9f) << "the body fell: the collider reached the physics world";
    });
    EXPECT_TRUE(looked) << "the scene loaded";
}

TEST(SceneFuzzCorpus, EveryCrasherFoundSoFarRunsCleanly) {
    replay(inputs_in("crashers"));
}

TEST(SceneFuzzCorpus, TheSceneFilesOfTheRepositoryRunCleanly) {
    std::vector<fs::path> scenes;
    for (const char* folder : {"tests/engine/scene/scene_files/scenes", "content/scenes"}) {
        std::error_code code;
        // Subfolders aren't entered. A scene that is refused still passes as long as it leaves no
        // objects behind.
        for (fs::directory_iterator it(fs::path(HARVELWIND_SOURCE_DIR) / folder, code), end;
             !code && it != end; it.increment(code))
            if (it->path().extension() == ".json") scenes.push_back(it->path());
    }
    replay(scenes);
}

}  // namespace

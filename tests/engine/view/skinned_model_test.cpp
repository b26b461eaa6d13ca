// The skinned hero: its skeleton and clips read from the bundled model, bad skins refused, and
// the pose the animation component shows changing from frame to frame.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/view/model_loader.h"
#include "engine/view/skeleton_pose.h"
#include "platform/animation.h"
#include "support/test_world.h"

namespace hw::view {
namespace {

namespace fs = std::filesystem;

// Each test starts from the bundled character parsed as JSON, so a skin can be spoiled by editing
// keys and then handed to the loader as text again. The loading tests look at the mesh or at the
// error string that comes back. The last test goes on from the loaded skeleton: an Animation
// component keeps the clip time, samples_of turns its state into samples, and pose turns those
// into one matrix per joint.
const fs::path kModels = fs::path(HARVELWIND_SOURCE_DIR) / "content" / "models";

// A file that cannot be opened reads as an empty string, which the parser refuses by throwing, so
// the test fails here rather than on an empty document.
nlohmann::json bundled_character() {
    std::ifstream in(kModels / "character.gltf");
    return nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::optional<MeshData> load(const nlohmann::json& doc, std::string& error) {
    return load_model_bytes(doc.dump(), kModels, "character", error);
}

std::string base64(const std::string& bytes) {
    static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Three bytes become four digits, and bytes past the end count as 0 and show as '='. The
    // single byte 0xFF gives the chunk 0xFF0000, digits 63 and 48, and so "/w==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The casts matter where char is signed: 0xC0 would widen to a negative number and its
        // sign bits would overwrite the bytes above it.
        const std::uint32_t chunk =
            (static_cast<std::uint8_t>(bytes[i]) << 16) |
            (i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) << 8 : 0) |
            (i + 2 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 2]) : 0);
        out += kDigits[(chunk >> 18) & 63];
        out += kDigits[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[chunk & 63] : '=';
    }
    return out;
}

/// Points primitive 0's weights at a buffer of its own holding `value` in every weight.
void set_weights(nlohmann::json& doc, float value) {
    auto& primitive = doc["meshes"][0]["primitives"][0];
    // The count is taken from the accessor being replaced, so the new one still has four weights
    // for each vertex.
    const int count = doc["accessors"][primitive["attributes"]["WEIGHTS_0"].get<int>()]["count"];
    std::string bytes;
    for (int i = 0; i < count * 4; ++i)
        bytes.append(reinterpret_cast<const char*>(&value), 4);
    // The three entries are appended in order because each names the one before it by index, which
    // is the array's size minus one just after the push.
    doc["buffers"].push_back(
        {{"byteLength", bytes.size()}, {"uri", "data:application/octet-stream;base64," + base64(bytes)}});
    doc["bufferViews"].push_back(
        {{"buffer", doc["buffers"].size() - 1}, {"byteOffset", 0}, {"byteLength", bytes.size()}});
    doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                {"componentType", 5126},
                                {"count", count},
                                {"type", "VEC4"}});
    primitive["attributes"]["WEIGHTS_0"] = doc["accessors"].size() - 1;
}

TEST(SkinnedModel, TheBundledHeroHasItsSkeletonAndTheClipsTheControllersAskFor) {
    std::string error;
    const auto mesh = load(bundled_character(), error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->skeleton.joints.size(), 7u);
    for (const char* clip : {"idle", "walk", "run", "jump", "fall", "land"})
        EXPECT_GE(clip_for(mesh->skeleton, clip), 0) << clip;
    // Equality alone would also hold if both names gave the same negative index; the loop above
    // has already ruled that out.
    EXPECT_EQ(clip_for(mesh->skeleton, "run_strafe_left_45"), clip_for(mesh->skeleton, "run"));
    EXPECT_EQ(clip_for(mesh->skeleton, "shimmy_left"), clip_for(mesh->skeleton, "walk"));
    for (const MeshPart& part : mesh->parts) {
        EXPECT_EQ(part.joints.size(), part.vertex_count() * 4);
        EXPECT_EQ(part.weights.size(), part.vertex_count() * 4);
    }
}

TEST(SkinnedModel, BadSkinsAreRefusedWithOneLine) {
    struct Case {
        const char* fault;
        std::function<void(nlohmann::json&)> spoil;
        const char* message;
    };
    // NaN has no form in JSON text, so the weights travel as raw bytes in a buffer. The cycle
    // hangs node 2 under node 3 as well, which is why its message speaks of parents.
    const Case cases[] = {
        {"a joint index past the skin's joints",
         [](nlohmann::json& d) {
             // Only joints 0 and 1 stay, so a vertex that names joint 2 or above is out of range.
             // The matrices made for the longer list go too.
             auto& joints = d["skins"][0]["joints"];
             joints = nlohmann::json::array({joints[0], joints[1]});
             d["skins"][0].erase("inverseBindMatrices");
         },
         "out of range (2 joints)"},
        {"non-finite weights",
         [](nlohmann::json& d) { set_weights(d, std::numeric_limits<float>::quiet_NaN()); },
         "is not a finite number"},
        {"weights all 0", [](nlohmann::json& d) { set_weights(d, 0.0f); }, "has no weight"},
        {"a cycle of joints", [](nlohmann::json& d) { d["nodes"][3]["children"].push_back(2); },
         "two parents"},
        {"a joint listed twice",
         [](nlohmann::json& d) { d["skins"][0]["joints"][1] = d["skins"][0]["joints"][0]; },
         "is listed twice"},
    };
    for (const Case& c : cases) {
        // Every case spoils a fresh copy, so faults do not add up.
        nlohmann::json doc = bundled_character();
        c.spoil(doc);
        std::string error;
        EXPECT_FALSE(load(doc, error)) << c.fault;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.fault << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(SkinnedModel, TheHerosJointsMoveFromFrameToFrameOfARun) {
    std::string error;
    const auto mesh = load(bundled_character(), error);
    ASSERT_TRUE(mesh) << error;
    testing::TestWorld tw;
    Animation& animation = tw.world.create_object("Model").add_component<Animation>();
    for (const auto& [name, length] : {std::pair{"idle", 2.0f}, {"run", 0.7f}, {"walk", 1.0f}})
        animation.add_clip(name, length);
    // Eight steps of 1/30 s make about 0.27 s, so all the poses lie inside the 0.3 s fade and
    // before the 0.7 s clip comes round.
    animation.cross_fade("run", 0.3f);
    std::vector<std::vector<glm::mat4>> frames;
    for (int frame = 0; frame < 8; ++frame) {
        animation.advance(1.0f / 30.0f);
        frames.push_back(pose(mesh->skeleton, samples_of(mesh->skeleton, animation)));
    }
    // Gives the largest change in any matrix element. It counts joints by the first list, so the
    // second must be at least as long.
    auto differ = [](const std::vector<glm::mat4>& a, const std::vector<glm::mat4>& b) {
        float most = 0.0f;
        for (std::size_t j = 0; j < a.size(); ++j)
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    most = std::max(most, std::abs(a[j][c][r] - b[j][c][r]));
        return most;
    };
    for (std::size_t f = 1; f < frames.size(); ++f)
        EXPECT_GT(differ(frames[f - 1], frames[f]), 1e-3f)
            << "frame " << f << " shows the pose of the frame before";
    // Without samples each matrix must be the identity, meaning that pose gives movement away from
    // the bind pose, not the joint's place in the model.
    const std::vector<glm::mat4> rest = pose(mesh->skeleton, {});
    for (const glm::mat4& joint : rest)
        EXPECT_LT(differ({joint}, {glm::mat4(1.0f)}), 1e-5f)
            << "with no clip the hero stands in its bind pose";
}

}  // namespace
}  // namespace hw::view

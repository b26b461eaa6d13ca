// Pictures laid over surfaces: the game's generated pictures match their files byte for byte, a
// road shows its painted lines, and a missing or damaged picture draws the placeholder with one line.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/view/render_fixture.h"
#include "engine/view/surface_pictures.h"
#include "platform/log.h"
#include "platform/render/material.h"

namespace hw {
namespace {

using testing::Picture;
using testing::RenderFixture;
using testing::Rgba;

// The generated surface pictures are checked twice over: as bytes, against the files in the
// content folder and against pinned hashes from this function, and as pixels, once a renderer has
// drawn them on flat slabs. The drawing tests write the pictures to a temporary folder, replace
// the fixture's renderer with one that reads from it, and then place slabs and a camera. What they
// judge is read back from the drawn frame and from the error log.
std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

TEST(SurfacePictures, TheGeneratedPicturesAreTheGamesFilesByteForByte) {
    // The hashes pin the drawing rules: a changed rule must come with its new files and hashes.
    const std::map<std::string, std::uint64_t> pinned = {
        {"road.png", 0xb1ee1b114f09bb6eull},        {"start_line.png", 0xae87b6d52b58df03ull},
        {"parking_bay.png", 0x9f4ae041852e9b3dull}, {"grass.png", 0xbd7f267c4b528f2dull},
        {"windows.png", 0xb66855a750f63a78ull},
    };
    const std::vector<view::SurfacePicture> pictures = view::surface_pictures();
    ASSERT_EQ(pictures.size(), pinned.size());
    for (const view::SurfacePicture& picture : pictures) {
        const std::vector<std::uint8_t> bytes = view::encode_png(picture);
        ASSERT_FALSE(bytes.empty()) << picture.file;
        // The address difference recovers the picture's index, which works only because the loop
        // variable is a reference into the vector. The whole list is generated a second time for
        // the comparison.
        EXPECT_EQ(bytes, view::encode_png(
                             view::surface_pictures()[static_cast<std::size_t>(&picture - pictures.data())]))
            << picture.file << ": the same bytes on a second run";
        std::ifstream in(std::filesystem::path(HARVELWIND_SOURCE_DIR) / "content" / "images" / picture.file,
                         std::ios::binary);
        // A missing file reads as no bytes and fails the comparison, since the encoded picture was
        // just shown not to be empty.
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(file, bytes) << picture.file
                               << " differs from the drawing rules: run scripts/make-textures";
        // This must stop the test before the lookup below, because at() throws for a name that is
        // not in the table.
        ASSERT_TRUE(pinned.count(picture.file)) << picture.file;
        // Changing the drawing rules and the files together would satisfy the comparison above;
        // the pinned hash still notices.
        EXPECT_EQ(fnv1a(bytes), pinned.at(picture.file)) << picture.file << std::hex << " 0x" << fnv1a(bytes);
    }
}

/// A slab of 14 x 0.02 x `length` metres at the origin whose material carries `texture`.
MeshRenderer& slab(RenderFixture& f, Vector3 at, float width, float length, Color color,
                   SurfaceTexture texture) {
    // Size and place come from the arguments: the road is 14 by 40 at the origin, while the two
    // slabs with bad pictures are 10 by 10 at x = 30 and x = -30.
    MeshRenderer& renderer = f.cube(at, color);
    renderer.game_object().set_local_scale(Vector3{width, 0.02f, length});
    // Each slab gets a material of its own, so setting one slab's picture leaves the others alone.
    auto material = std::make_shared<Material>("road", color);
    material->set_texture(std::move(texture));
    renderer.set_shared_material(material);
    return renderer;
}

// A sum from 0 to 765, not an average; the thresholds below are on that scale. The asphalt colour
// by itself comes to about 181.
int brightness(const Rgba& c) {
    return c.r + c.g + c.b;
}

TEST(SurfaceTextures, ARoadShowsItsLinesAndAMissingOrDamagedPictureThePlaceholderWithOneLine) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    // The process id keeps test runs going on at the same time out of each other's folders.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("harvelwind-surfaces-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const view::SurfacePicture& picture : view::surface_pictures()) {
        const std::vector<std::uint8_t> bytes = view::encode_png(picture);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the renderer looks for it.
        std::ofstream(folder / picture.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The eight signature bytes are those of a real PNG, so a check of the signature alone would
    // accept this file; the decoding has to fail.
    std::ofstream(folder / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture at all";
    std::string error;
    f.renderer = std::make_unique<view::SceneRenderer>(f.tw.world, f.meshes,
                                                       view::RenderOptions{false, "", folder.string()});
    ASSERT_TRUE(f.renderer->init(error)) << error;

    const Color asphalt{0.23f, 0.23f, 0.25f, 1.0f};
    // Seen from 9 m straight above: the road fills the picture's width, 14 m across 160 pixels.
    slab(f, Vector3{0, 0, 0}, 14.0f, 40.0f, asphalt, SurfaceTexture{"road.png", 0.0f, 12.0f, false});
    // The red is there to be told from the placeholder. At 30 m to the side, neither of these
    // slabs reaches the road.
    slab(f, Vector3{30, 0, 0}, 10.0f, 10.0f, Color{0.9f, 0.1f, 0.1f, 1.0f},
         SurfaceTexture{"missing.png", 2.0f, 2.0f, false});
    slab(f, Vector3{-30, 0, 0}, 10.0f, 10.0f, Color{0.9f, 0.1f, 0.1f, 1.0f},
         SurfaceTexture{"broken.png", 2.0f, 2.0f, false});
    Camera& camera = f.camera(Vector3{0, 7.6f, 0});
    camera.game_object().set_rotation(Quaternion::euler(90.0f, 0.0f, 0.0f));
    // This frame and the next, with one for each bad picture further down, make the four frames
    // over which the error lines are counted.
    f.draw();
    const Picture p = f.draw();
    // The centre line's dashes: some rows of the middle column bright, some plain asphalt.
    int dash_rows = 0, gap_rows = 0;
    for (int y = 2; y < RenderFixture::kHeight - 2; ++y) {
        const int middle = brightness(p.at(RenderFixture::kWidth / 2, y));
        const int lane = brightness(p.at(RenderFixture::kWidth / 4, y));
        EXPECT_LT(lane, 300) << "row " << y << ": the lane itself is asphalt";
        // The two limits leave a band between them, so a row where dash and asphalt blend counts
        // as neither. With a lane of 180, a dash is above 330 and a gap below 220.
        if (middle > lane + 150) ++dash_rows;
        if (middle < lane + 40) ++gap_rows;
    }
    EXPECT_GT(dash_rows, 10) << "a dash of the centre line in view";
    EXPECT_GT(gap_rows, 10) << "and a gap between two dashes";
    // Taking the brightest of the leftmost eighth of the row finds the line without fixing its
    // exact column.
    int edge = 0;
    for (int x = 0; x < RenderFixture::kWidth / 8; ++x)
        edge = std::max(edge, brightness(p.at(x, RenderFixture::kHeight / 2)));
    EXPECT_GT(edge, brightness(p.at(RenderFixture::kWidth / 4, RenderFixture::kHeight / 2)) + 200)
        << "the solid edge line near the left side";

    // The two bad pictures, looked at from above: the grey check instead of the red material.
    for (const float x : {30.0f, -30.0f}) {
        camera.game_object().set_position(Vector3{x, 7.6f, 0});
        const Picture bad = f.draw();
        const Rgba c = bad.at(RenderFixture::kWidth / 2, RenderFixture::kHeight / 2);
        // The material's own red and blue, 0.9 and 0.1, would lie about 200 apart.
        EXPECT_LT(std::abs(c.r - c.b), 12) << "x " << x << ": grey, not the material's red";
    }
    for (const char* name : {"missing.png", "broken.png"}) {
        int lines = 0;
        for (const std::string& line : f.tw.log->texts(LogLevel::kError))
            if (line.find(std::string("\"") + name + "\"") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1) << name << ": one line over four frames";
    }
    std::filesystem::remove_all(folder);
}

TEST(SurfaceTextures, OpenGlEsDrawsTheSameRoadAsOpenGlCore) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("harvelwind-surfaces-es-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const view::SurfacePicture& picture : view::surface_pictures()) {
        const std::vector<std::uint8_t> bytes = view::encode_png(picture);
        std::ofstream(folder / picture.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> drawn[2];
    for (const bool gles : {false, true}) {
        // The fixture lives for one pass, so the first context is gone before the second is made.
        // The renderer options below must carry the same flag as the fixture.
        RenderFixture f(gles);
        ASSERT_RENDERER_READY(f);
        std::string error;
        f.renderer = std::make_unique<view::SceneRenderer>(f.tw.world, f.meshes,
                                                           view::RenderOptions{gles, "", folder.string()});
        ASSERT_TRUE(f.renderer->init(error)) << error;
        // A long road seen at a low angle shows its picture both near and far away, so the
        // comparison covers strong shrinking as well as the close view.
        slab(f, Vector3{0, 0, 0}, 14.0f, 200.0f, Color{0.23f, 0.23f, 0.25f, 1.0f},
             SurfaceTexture{"road.png", 0.0f, 12.0f, false, 7.0f});
        slab(f, Vector3{0, 0, 30}, 60.0f, 60.0f, Color{0.3f, 0.55f, 0.25f, 1.0f},
             SurfaceTexture{"grass.png", 4.0f, 4.0f, false, 0.0f});
        f.camera(Vector3{0, 1.5f, -20}).game_object().set_rotation(Quaternion::euler(8.0f, 0.0f, 0.0f));
        // The pixels are kept outside the loop because the fixture that drew them ends with the
        // pass.
        drawn[gles ? 1 : 0] = f.draw().rgba;
    }
    // The comparison has no tolerance: one channel of one pixel that differs fails it.
    EXPECT_EQ(drawn[0], drawn[1]) << "the road and grass seen along the road, in both contexts";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hw

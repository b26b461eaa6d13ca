// check --layout: a scene's canvases laid out at one screen size, and what it reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/install_render.h"
#include "engine/scene/scene_commands.h"
#include "engine/ui/install_ui.h"
#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

namespace fs = std::filesystem;

/// A scene file in a content folder of its own, checked at one screen size.
class LayoutRun {
public:
    explicit LayoutRun(const std::string& scene) {
        // Named after the running test, so tests that run side by side do not share a folder.
        root_ = fs::temp_directory_path() /
                ("harvelwind-layout-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left if it ended before the destructor ran.
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        // The unnamed stream is closed at the end of this statement, so the file is complete on
        // disk before check() reads it.
        std::ofstream(root_ / "scenes/hud.json") << scene;
    }
    ~LayoutRun() { fs::remove_all(root_); }
    // Runs the command for one screen and returns its exit code: 0 when nothing is wrong, 1 when a
    // problem is found. The report stays in `out`.
    int check(const std::string& screen_text) {
        LayoutScreen screen;
        std::string error;
        EXPECT_TRUE(parse_layout_screen(screen_text, screen, error)) << error;
        // Empties the report so that it covers this screen alone when one run is checked at
        // several sizes.
        out.str("");
        // The command is given a way to make worlds rather than a world; scripts, render and UI
        // are installed before any scene object is built.
        const auto make_world = [] {
            auto world = std::make_unique<World>(TimeSettings{}, nullptr);
            register_test_scripts(world->scripts());
            install_render(*world);
            install_ui(*world);
            return world;
        };
        return layout_check_command(make_world, {(root_ / "scenes/hud.json").string()}, root_, LayerNames{},
                                    screen, out, err);
    }
    // Public so that the tests can search the report after check().
    std::ostringstream out, err;

private:
    fs::path root_;
};

/// A HUD canvas: Pause in the top-right corner, a hint line across the top, a panel with a
/// backdrop and two buttons; `flash` and `second_button` are the parts the cases change.
std::string hud(const std::string& flash, const std::string& second_button, bool scaled = true) {
    // Positions in this text matter: the cases expect Garage at 18:7 and Canvas at 2:3, so adding
    // or removing a row here shifts them. Flash and Menu are inactive, yet faults planted in them
    // are still expected in the report.
    return std::string(R"({"objects": [
  {"name": "Canvas", "components": [{"class": "RectTransform", "size": [1280, 720], "pivot": [0, 0]})") +
           (scaled ? R"(, {"class": "CanvasScaler", "landscape": true})" : "") + R"(],
   "children": [
    {"name": "Pause", "position": [-16, -16, 0],
     "components": [{"class": "RectTransform", "size": [120, 72], "pivot": [1, 1], "anchor_min": [1, 1]},
                    {"class": "Image", "color": "#455a64"}, {"class": "Button"}]},
    {"name": "Flash", "active": false, "position": [0, 0, 0],
     "components": [{"class": "RectTransform", "size": [0, 80], "pivot": [0.5, 1], "anchor_min": [0, 1],
                     "anchor_max": [1, 1], "safe_area": false},
                    {"class": "Image", "color": ")" +
           flash + R"("}]},
    {"name": "Menu", "active": false,
     "components": [{"class": "RectTransform", "size": [0, 0], "anchor_min": [0, 0], "anchor_max": [1, 1],
                     "safe_area": false}, {"class": "Image", "color": "#101820c0"}],
     "children": [
      {"name": "Resume", "position": [-140, 0, 0],
       "components": [{"class": "RectTransform", "size": [260, 72], "anchor_min": [0.5, 0.5]},
                      {"class": "Image", "color": "#37474f"}, {"class": "Button"}]},
      {"name": "Garage", "position": )" +
           second_button + R"(,
       "components": [{"class": "RectTransform", "size": [260, 72], "anchor_min": [0.5, 0.5]},
                      {"class": "Image", "color": "#37474f"}, {"class": "Button"}]}]}]}]})";
}

TEST(LayoutCheck, ASoundHudPassesAtEveryShape) {
    // The buttons are 260 wide and their positions 280 apart (-140 and 140), which leaves a gap of
    // 20. The flash has its alpha last, 40 in hex, so it is see-through.
    LayoutRun run(hud("#ffffff40", "[140, 0, 0]"));
    // The canvas's own 16:9 shape, a squarer 4:3, and a long phone screen with 2.625 pixels to a
    // CSS pixel.
    for (const char* screen : {"1280x720", "1024x768", "2400x1080@2.625"}) {
        EXPECT_EQ(run.check(screen), 0) << screen << "\n" << run.out.str();
        EXPECT_NE(run.out.str().find("no problems"), std::string::npos) << run.out.str();
    }
}

TEST(LayoutCheck, PlantedFaultsFailWithTheirPlace) {
    struct Case {
        const char* name;
        std::string scene;
        const char* screen;
        const char* expected;
    };
    // Each case changes one thing in the sound HUD. At x 100 the buttons are 240 apart but 260
    // wide, so they overlap by 20. "#40ffffff" is read with its last pair, ff, as alpha and so is
    // opaque. The unscaled 1280x720 canvas is drawn at 1080 / 720 = 1.5, so Pause measures 120 *
    // 1.5 / 2.625 = 68.6 by 72 * 1.5 / 2.625 = 41.1 CSS px, short of 44.
    const Case cases[] = {
        {"overlapping buttons", hud("#ffffff40", "[100, 0, 0]"), "1280x720",
         "scenes/hud.json:18:7: objects[0].children[2].children[1]: Canvas/Menu/Garage: overlaps "
         "Canvas/Menu/Resume, both take taps at 1280x720"},
        {"alpha-first colour", hud("#40ffffff", "[140, 0, 0]"), "1280x720",
         "Canvas/Flash: an opaque graphic drawn over Canvas/Pause (it takes taps)"},
        {"cut off", hud("#ffffff40", "[600, 0, 0]"), "1024x768", "Canvas/Menu/Garage: reaches outside"},
        {"small target", hud("#ffffff40", "[140, 0, 0]"), "2400x1080@4", "Canvas/Pause: touch target"},
        {"unscaled canvas on a phone", hud("#ffffff40", "[140, 0, 0]", false), "2400x1080@2.625",
         "Canvas/Pause: touch target 69x41 CSS px, under 44 CSS px"},
    };
    for (const Case& c : cases) {
        // The folder is named after the test, so all cases use the same one; each run removes it
        // at the end of its turn, before the next is built.
        LayoutRun run(c.scene);
        EXPECT_EQ(run.check(c.screen), 1) << c.name << "\n" << run.out.str();
        EXPECT_NE(run.out.str().find(c.expected), std::string::npos) << c.name << "\n" << run.out.str();
    }
}

TEST(LayoutCheck, APortraitScreenOnlyNotesALandscapeCanvas) {
    // These are the overlapping buttons that fail at 1280x720. Here the result must still be 0, so
    // a landscape canvas on an upright screen gets a note instead of being checked for faults.
    LayoutRun run(hud("#ffffff40", "[100, 0, 0]"));
    EXPECT_EQ(run.check("1080x2400@2.625"), 0) << run.out.str();
    EXPECT_NE(run.out.str().find("scenes/hud.json:2:3: note: Canvas is laid out for landscape; at "
                                 "1080x2400@2.625 the game asks to turn the phone"),
              std::string::npos)
        << run.out.str();
}

TEST(LayoutCheck, ScreenSizesAreReadStrictly) {
    LayoutScreen screen;
    std::string error;
    ASSERT_TRUE(parse_layout_screen("2400x1080@2.625", screen, error)) << error;
    EXPECT_EQ(screen.width, 2400.0f);
    EXPECT_EQ(screen.height, 1080.0f);
    EXPECT_FLOAT_EQ(screen.css_scale, 2.625f);
    // Covers missing sides, zero, a missing or non-numeric scale, a negative side, spaces and a
    // side that is too large. The scale may be left out, but not after an "@".
    for (const char* bad : {"", "1280", "1280x", "x720", "0x720", "1280x720@0", "1280x720@", "1280x720@x",
                            "-5x720", "1280 x 720", "99999x720"})
        EXPECT_FALSE(parse_layout_screen(bad, screen, error)) << bad;
    // Reads the message left by the last refused size, which must show the expected form.
    EXPECT_NE(error.find("WIDTHxHEIGHT"), std::string::npos) << error;
}

}  // namespace
}  // namespace hw::scene_test

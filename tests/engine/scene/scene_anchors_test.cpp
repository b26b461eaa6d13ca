// Anchors, the safe area and the canvas scaler in scene files: read, checked and written back.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_dump.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

// One child for each way of placing: Old has no anchors, Pause is pinned to the top-right corner,
// and Dim stretches over the whole parent.
const char* const kHud = R"({"objects": [
  {"name": "Canvas", "components": [
     {"class": "RectTransform", "size": [1280, 720], "pivot": [0, 0]},
     {"class": "CanvasScaler", "reference_resolution": [1920, 1080], "match": 1, "landscape": true}],
   "children": [
     {"name": "Old", "position": [100, 50, 0], "components": [{"class": "RectTransform"}]},
     {"name": "Pause", "position": [-16, -16, 0],
      "components": [{"class": "RectTransform", "size": [120, 72], "pivot": [1, 1], "anchor_min": [1, 1]}]},
     {"name": "Dim", "components": [{"class": "RectTransform", "size": [0, -40], "anchor_min": [0, 0],
                                     "anchor_max": [1, 1], "safe_area": false}]}]}]})";

TEST(SceneAnchors, FilesWithoutAnchorsKeepTheParentsPivotAndFilesWithThemAnchor) {
    SceneHarness h;
    h.scene("hud", kHud);
    ASSERT_TRUE(h.load("hud"));
    // Neither key is in the file for Old, so this checks the defaults: no anchors, and kept inside
    // the safe area.
    const auto* old = h.object("Canvas/Old")->get_component<RectTransform>();
    EXPECT_FALSE(old->has_anchors());
    EXPECT_TRUE(old->safe_area());
    const auto* pause = h.object("Canvas/Pause")->get_component<RectTransform>();
    // Asserted rather than expected, because the anchor values below mean nothing without anchors.
    ASSERT_TRUE(pause->has_anchors());
    EXPECT_EQ(pause->anchor_min(), (Vector2{1, 1}));
    EXPECT_EQ(pause->anchor_max(), (Vector2{1, 1})) << "anchor_max left out is anchor_min";
    const auto* dim = h.object("Canvas/Dim")->get_component<RectTransform>();
    EXPECT_EQ(dim->anchor_max(), (Vector2{1, 1}));
    // A negative height is allowed here because Dim's anchors differ on that axis, 0 to 1.
    EXPECT_EQ(dim->size(), (Vector2{0, -40}));
    EXPECT_FALSE(dim->safe_area());
    const auto* scaler = h.object("Canvas")->get_component<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // Differs from the 1280x720 of the canvas's own size, so the value must have come from the
    // file.
    EXPECT_EQ(scaler->reference_resolution(), (Vector2{1920, 1080}));
    EXPECT_EQ(scaler->match(), 1.0f);
    EXPECT_TRUE(scaler->landscape());
}

TEST(SceneAnchors, ImpossibleAnchorsAndScalerSettingsAreErrorsWithTheirPlace) {
    SceneHarness h;
    // Each object breaks one rule, apart from Canvas, which has three bad values. A gives
    // anchor_max alone. B's right anchor, 0.2, lies left of its 0.5. C stretches across x only, so
    // -10 is fine as its width but not as its height. D has three coordinates where two are
    // needed.
    h.scene("bad", R"({"objects": [{"name": "Canvas", "components": [
  {"class": "RectTransform", "anchor_min": [0, 1.5]},
  {"class": "CanvasScaler", "match": 2, "reference_resolution": [0, 720]}], "children": [
  {"name": "A", "components": [{"class": "RectTransform", "anchor_max": [1, 1]}]},
  {"name": "B", "components": [{"class": "RectTransform", "anchor_min": [0.5, 0], "anchor_max": [0.2, 1]}]},
  {"name": "C", "components": [{"class": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 0], "size": [-10, -10]}]},
  {"name": "D", "components": [{"class": "RectTransform", "anchor_min": [0, 0, 0]}]}]}]})");
    const std::vector<std::string> problems = h.problems("bad");
    // The three for Canvas are listed without their path; the ones for the children carry it, to
    // show that each problem is tied to the right object.
    const std::vector<std::string> expected = {
        "anchor_min: must be [x, y] with each coordinate between 0 and 1",
        "match: must lie between 0 and 1",
        "reference_resolution: each side must be at least 1",
        "objects[0].children[0].components[0].anchor_max: needs anchor_min beside it",
        "objects[0].children[1].components[0].anchor_max: must not lie left of or below anchor_min",
        "objects[0].children[2].components[0].size: width and height must be 0 or more (less only on a "
        "stretched axis)",
        "objects[0].children[3].components[0].anchor_min: must be [x, y] with each coordinate between 0 and "
        "1",
    };
    // Joined into one text so that each message can be looked for on its own, whatever the order
    // of the problems.
    std::string all;
    for (const std::string& line : problems)
        all += line + "\n";
    for (const std::string& want : expected)
        EXPECT_NE(all.find(want), std::string::npos) << want << "\nin:\n" << all;
    // The position is that of the value, not its key: column 44 of the second row is the "[" of
    // [0, 1.5].
    EXPECT_NE(all.find("scenes/bad.json:2:44: objects[0].components[0].anchor_min"), std::string::npos)
        << all;
}

TEST(SceneAnchors, ADumpWritesAnchorsBackAndLeavesDefaultsOut) {
    SceneHarness h;
    h.scene("hud", kHud);
    ASSERT_TRUE(h.load("hud"));
    ProblemList problems;
    // Dumps the live world, so the text shows what the components hold, not what the file said.
    const std::string text = dump_scene_text(h.t.world, LayerNames{}, problems);
    EXPECT_NE(text.find(R"("anchor_min": [1, 1])"), std::string::npos) << text;
    // These values come from Dim and the canvas scaler, and each differs from what is used when
    // the key is left out.
    for (const char* written :
         {R"("anchor_max": [1, 1])", R"("safe_area": false)", R"("size": [0, -40])",
          R"("reference_resolution": [1920, 1080])", R"("match": 1)", R"("landscape": true)"})
        EXPECT_NE(text.find(written), std::string::npos) << written << "\n" << text;
    // Searched with its quotes, so the name is matched as a whole JSON text.
    const std::size_t old = text.find("\"Old\"");
    ASSERT_NE(old, std::string::npos);
    // Looks from the name to the first closing brace, which ends Old's RectTransform. Neither
    // anchor_min nor anchor_max may appear there, or loading the dump would turn an unanchored
    // object into an anchored one.
    EXPECT_EQ(text.substr(old, text.find('}', old) - old).find("anchor"), std::string::npos) << text;
}

}  // namespace
}  // namespace hw::scene_test

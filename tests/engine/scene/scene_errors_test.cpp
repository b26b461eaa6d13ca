// Broken scene files: every problem of a file reported at once with file, line, column and the
// path of the value; a scene with problems never loads and the running scene stays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

using Lines = std::vector<std::string>;

/// One broken scene "broken" (with extra content files) and every problem it must report.
struct BrokenCase {
    // Names the row in failure messages, since all rows run inside a single test.
    const char* what;
    // Stored as the scene file "broken". Columns in the expected lines count from 1 within this
    // text, so any inserted character shifts all that follow it on its line.
    std::string scene;
    // Further content as pairs of path and text. Paths are relative to the content root, for
    // example "templates/A.json".
    std::vector<std::pair<std::string, std::string>> files;
    // The complete list, compared for equality: a missing, extra or reordered line fails. In each
    // row the lines follow the order of their places in the file. A wrong value is marked at the
    // value, an unknown key at the key, and something absent at the opening brace of its entry:
    // font_size 0 is at column 93, the key "bold" at 96, and the entry without a class at 154.
    Lines problems;
};

// Most rows hold several mistakes, to show that one does not hide the next. Text that is not valid
// JSON is the exception: there is no tree to go through, so only the place where parsing stopped
// is reported. In the UTF-8 row, the byte E9 opens a longer sequence, and the closing quote after
// it, at column 28, is where the parser gives up.
TEST(SceneErrors, EachBrokenFileReportsExactlyItsProblems) {
    // Two limits apply to numbers. The type comes first: 3.5e38 lies beyond the largest float,
    // about 3.4028e38, and 2147483648 is one more than an int holds. Then comes sense: 3e38 fits a
    // float but exceeds the limit of 1000000 for a scale. A zero scale is an error only when a
    // collider sits on the object or below it, so Holder is blamed for the collider of its child
    // Ball. A template cycle is reported where it closes, in B, which places A again.
    const BrokenCase cases[] = {
        {"unknown script class and unknown field",
         R"({"objects": [{"name": "A", "scripts": [{"class": "Prob"}, {"class": "Probe", "cout": 1}]}]})",
         {},
         {R"(scenes/broken.json:1:50: objects[0].scripts[0].class: no script class named "Prob")",
          R"(scenes/broken.json:1:78: objects[0].scripts[1].cout: Probe has no field "cout")"}},
        {"wrong value types",
         R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "flag": 1, "count": 2.5, "label": 7, "offset": [1], "gear": "Neutral", "numbers": [1, "2"]}]}]})",
         {},
         {R"(scenes/broken.json:1:67: objects[0].scripts[0].flag: expected true or false, got 1)",
          R"(scenes/broken.json:1:79: objects[0].scripts[0].count: expected a whole number, got 2.5)",
          R"(scenes/broken.json:1:93: objects[0].scripts[0].label: expected a text, got 7)",
          R"(scenes/broken.json:1:106: objects[0].scripts[0].offset: expected [x, y], got a list of 1)",
          R"(scenes/broken.json:1:119: objects[0].scripts[0].gear: expected one of "Park", "Drive", "Reverse", got "Neutral")",
          R"(scenes/broken.json:1:145: objects[0].scripts[0].numbers[1]: expected a whole number, got a text)"}},
        {"numbers beyond their C++ type",
         R"({"objects": [{"name": "A", "position": [0, 1e39, 0], "scripts": [{"class": "Probe", "count": 1e20, "speed": -3.5e38, "numbers": [2147483648]}]}]})",
         {},
         {R"(scenes/broken.json:1:44: objects[0].position[1]: 1e39 is out of range for a float)",
          R"(scenes/broken.json:1:94: objects[0].scripts[0].count: 1e20 is out of range for an int (-2147483648 to 2147483647))",
          R"(scenes/broken.json:1:109: objects[0].scripts[0].speed: -3.5e38 is out of range for a float)",
          R"(scenes/broken.json:1:130: objects[0].scripts[0].numbers[0]: 2147483648 is out of range for an int (-2147483648 to 2147483647))"}},
        {"a list element that is not a number",
         R"({"objects": [{"name": "A", "position": ["NaN", 0, 0], "scale": [1, 1, null], "scripts": [{"class": "Probe", "offset": [1, true], "tint": [1, {}, 0]}]}]})",
         {},
         {R"(scenes/broken.json:1:41: objects[0].position[0]: expected a number, got the text "NaN")",
          R"(scenes/broken.json:1:71: objects[0].scale[2]: expected a number, got null)",
          R"(scenes/broken.json:1:123: objects[0].scripts[0].offset[1]: expected a number, got true)",
          R"(scenes/broken.json:1:142: objects[0].scripts[0].tint[1]: expected a number, got an object)"}},
        {"scales and collider sizes that can only be mistakes",
         R"({"objects": [{"name": "Flat", "scale": [1, 0, 1], "components": [{"class": "BoxCollider"}]}, {"name": "Holder", "scale": [0, 0, 0], "children": [{"name": "Ball", "components": [{"class": "SphereCollider", "radius": 1e7}]}]}, {"name": "Giant", "scale": [1, 3e38, 1]}, {"name": "Wall", "components": [{"class": "BoxCollider", "size": [1, 3.4e38, 1]}]}]})",
         {},
         {R"(scenes/broken.json:1:40: objects[0].scale: a scale factor of 0 leaves the BoxCollider at objects[0].components[0] without size; use a small factor instead)",
          R"(scenes/broken.json:1:122: objects[1].scale: a scale factor of 0 leaves the SphereCollider at objects[1].children[0].components[0] without size; use a small factor instead)",
          R"(scenes/broken.json:1:216: objects[1].children[0].components[0].radius: must lie within 1000000 either way)",
          R"(scenes/broken.json:1:253: objects[2].scale: a scale factor beyond 1000000 cannot be meant (a thousand kilometres per unit))",
          R"(scenes/broken.json:1:333: objects[3].components[0].size: every side must lie within 1000000 either way)"}},
        {"dangling and ambiguous references",
         "{\"objects\": [\n"
         "  {\"name\": \"Door\", \"children\": [{\"name\": \"Open\"}, {\"name\": \"Open\"}]},\n"
         "  {\"name\": \"Garage\", \"scripts\": [{\"class\": \"Probe\", \"other\": \"Door/Opn\", \"peer\": "
         "\"Door\",\n"
         "                                   \"others\": [\"Door/Open\"], \"caption\": \"Garage\"}]}]}",
         {},
         {R"(scenes/broken.json:3:62: objects[1].scripts[0].other: no object named "Door/Opn")",
          R"(scenes/broken.json:3:82: objects[1].scripts[0].peer: "Door" has no Probe)",
          R"(scenes/broken.json:4:47: objects[1].scripts[0].others[0]: 2 objects have the path "Door/Open")",
          R"(scenes/broken.json:4:72: objects[1].scripts[0].caption: "Garage" has no Text)"}},
        {"missing template and asset",
         R"({"sky": "Night", "objects": [{"template": "Cone"}, {"name": "A", "scripts": [{"class": "Probe", "other": {"template": "Coin"}, "look": "Red", "sound": "beep"}]}]})",
         {},
         {R"(scenes/broken.json:1:9: sky: no material named "Night")",
          R"(scenes/broken.json:1:43: objects[0].template: no template named "Cone" (no file templates/Cone.json))",
          R"(scenes/broken.json:1:106: objects[1].scripts[0].other: no template named "Coin" (no file templates/Coin.json))",
          R"(scenes/broken.json:1:136: objects[1].scripts[0].look: no material named "Red")",
          R"(scenes/broken.json:1:152: objects[1].scripts[0].sound: no audio clip named "beep")"}},
        {"required component absent",
         R"({"objects": [{"name": "Hero", "components": [{"class": "BoxCollider"}], "scripts": [{"class": "Walker"}]}]})",
         {},
         {R"(scenes/broken.json:1:85: objects[0].scripts[0]: Walker needs a CharacterController on its object "Hero")"}},
        {"malformed JSON names the parser's position",
         "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         {},
         {R"(scenes/broken.json:2:16: malformed JSON: syntax error while parsing object key - unexpected '}'; expected string literal)"}},
        {"invalid UTF-8",
         "{\"objects\": [{\"name\": \"Caf\xE9\"}]}",
         {},
         {R"(scenes/broken.json:1:28: malformed JSON: syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '"Caf\xe9"')"}},
        {"placement that is not a finite rotation, and keys of the wrong kind",
         R"({"objects": [{"name": "A/B", "rotation": [0, 0, 0, 0], "scale": "big", "layer": "Floor", "tag": "", "active": "yes", "colour": 1}], "camera": 1})",
         {},
         {R"(scenes/broken.json:1:23: objects[0].name: expected a name without '/' that is not empty, got a text)",
          R"(scenes/broken.json:1:42: objects[0].rotation: a rotation quaternion must not be zero)",
          R"(scenes/broken.json:1:65: objects[0].scale: expected [x, y, z], got a text)",
          R"(scenes/broken.json:1:81: objects[0].layer: no layer named "Floor")",
          R"(scenes/broken.json:1:97: objects[0].tag: expected a tag that is not empty, got a text)",
          R"(scenes/broken.json:1:111: objects[0].active: expected true or false, got a text)",
          R"(scenes/broken.json:1:118: objects[0].colour: unknown key "colour")",
          R"(scenes/broken.json:1:133: camera: unknown key "camera" (a scene has "objects" and "sky"))"}},
        {"components: unknown class, unknown and refused settings",
         R"({"objects": [{"name": "A", "components": [{"class": "Lamp"}, {"class": "Text", "font_size": 0, "bold": true}, {"class": "Camera", "field_of_view": 180}, {}]}]})",
         {},
         {R"(scenes/broken.json:1:53: objects[0].components[0].class: no component class named "Lamp")",
          R"(scenes/broken.json:1:93: objects[0].components[1].font_size: must be at least 1)",
          R"(scenes/broken.json:1:96: objects[0].components[1].bold: Text has no field "bold")",
          R"(scenes/broken.json:1:148: objects[0].components[2].field_of_view: must lie strictly between 0 and 180 degrees)",
          R"(scenes/broken.json:1:154: objects[0].components[3]: missing "class")"}},
        {"a reference cycle through placed templates",
         R"({"objects": [{"template": "A"}]})",
         {{"templates/A.json", R"({"object": {"children": [{"template": "B"}]}})"},
          {"templates/B.json",
           R"({"object": {"children": [{"name": "C", "children": [{"template": "A"}]}]}})"}},
         {R"(templates/B.json:1:66: object.children[0].children[0].template: template cycle: A -> B -> A)"}},
        {"problems inside a template are reported in the template's file",
         R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "other": {"template": "Coin"}}]}]})",
         {{"templates/Coin.json",
           R"({"object": {"name": "Coin", "scripts": [{"class": "Probe", "count": "ten", "other": "Coin/Shine"}]}})"}},
         {R"(templates/Coin.json:1:21: object.name: a template's root object is named after its file ("Coin"))",
          R"(templates/Coin.json:1:69: object.scripts[0].count: expected a whole number, got a text)",
          R"(templates/Coin.json:1:85: object.scripts[0].other: no object named "Coin/Shine")"}},
        {"a field whose type scene files cannot hold",
         R"({"objects": [{"name": "A", "scripts": [{"class": "Odd", "precise": 0.25, "plain": 1}]}]})",
         {},
         {R"(scenes/broken.json:1:68: objects[0].scripts[0].precise: the field's type (d) cannot be set from a scene file)"}},
        {"a script field under a name the entry keeps for itself",
         R"({"objects": [{"name": "A", "scripts": [{"class": "Switch", "enabled": true}]}]})",
         {},
         {R"(scenes/broken.json:1:40: objects[0].scripts[0]: Switch declares a field named "enabled", which scene files keep for the script entry itself)"}},
    };
    for (const BrokenCase& c : cases) {
        // Every row gets its own world and files, so a template stored for one row cannot satisfy
        // a reference in the next.
        SceneHarness h;
        h.scene("broken", c.scene);
        for (const auto& [path, text] : c.files)
            h.put(path, text);
        EXPECT_EQ(h.problems("broken"), c.problems) << c.what;
        // A real load has to agree with the problem list: it is refused, and no root object is
        // left behind, not even the sound ones of a partly broken scene.
        EXPECT_FALSE(h.load("broken")) << c.what;
        EXPECT_TRUE(h.t.world.scene_roots().empty()) << c.what;
    }
}

// The second file is broken in two places, and both must reach the log before the closing line
// that says the scene was not loaded.
TEST(SceneErrors, ASceneWithProblemsLeavesTheRunningSceneAndLogsEveryProblem) {
    SceneHarness h;
    h.scene("garage", R"({"objects": [{"name": "Car", "scripts": [{"class": "Probe"}]}]})");
    h.scene("broken",
            "{\"objects\": [{\"name\": \"A\", \"scripts\": [{\"class\": \"Probe\", \"count\": \"x\", "
            "\"other\": \"B\"}]},\n"
            "  {\"name\": \"C\"}]}");
    ASSERT_TRUE(h.load("garage"));
    GameObject* car = h.object("Car");
    // Drops what loading the garage may have logged, so the comparison below sees only messages of
    // the failed load.
    h.t.log->clear();
    EXPECT_FALSE(h.load("broken"));
    EXPECT_EQ(h.t.world.scene_name(), "garage");
    // The same pointer, not just the same name: a scene rebuilt from its file would also hold a
    // "Car", but not this one.
    EXPECT_EQ(h.object("Car"), car);
    EXPECT_EQ(h.t.world.scene_roots().size(), 1u);
    EXPECT_EQ(
        h.t.log->texts(LogLevel::kError),
        (Lines{R"(scenes/broken.json:1:68: objects[0].scripts[0].count: expected a whole number, got a text)",
               R"(scenes/broken.json:1:82: objects[0].scripts[0].other: no object named "B")",
               R"(Scene "broken" was not loaded; the current scene stays)"}));
    // Gives work put off to a later frame the chance to happen; the car must outlast that as well.
    h.t.frames(3);
    EXPECT_EQ(h.object("Car"), car);
}

// A sound can be present under the right name and still be useless. The check therefore decodes
// it, and the scene that asks for it is refused before the running one is touched.
TEST(SceneErrors, ASoundFileThatDoesNotDecodeIsACheckErrorAndTheRunningSceneStays) {
    const std::string good = test_sound_bytes();
    // The second case keeps just the first 44 bytes, the header. The source must be longer, or
    // cutting it would remove nothing and the case would test an intact file.
    ASSERT_GT(good.size(), 44u);
    struct Case {
        const char* what;
        std::string bytes;
        // The end of the expected message, after the part that names the clip and its file. The
        // two cases fail at different stages: one is not recognised as sound at all, the other has
        // a valid start but no samples.
        const char* why;
    };
    const Case cases[] = {
        {"random bytes", std::string("\x13\x37 not a sound file at all \xff\xfe", 30),
         "Format not recognised."},
        {"cut off after its header", good.substr(0, 44),
         "holds no sound (no sample frames; the file may be cut short)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness h;
        h.scene("menu", R"({"objects": [{"name": "Menu"}]})");
        h.scene(
            "music",
            R"({"objects": [{"name": "Speaker", "components": [{"class": "AudioSource", "clip": "music"}]}]})");
        h.put("audio/music.wav", c.bytes);
        // Something must be running first, otherwise there would be no scene whose survival could
        // be observed.
        ASSERT_TRUE(h.load("menu"));
        EXPECT_FALSE(h.load("music"));
        EXPECT_EQ(h.t.world.scene_name(), "menu");
        EXPECT_NE(h.object("Menu"), nullptr);
        EXPECT_EQ(
            h.problems("music"),
            (Lines{"scenes/music.json:1:82: objects[0].components[0].clip: audio clip \"music\" cannot be "
                   "decoded: audio/music.wav: " +
                   std::string(c.why)}));
    }
}

// The counterpart of the scale errors in the table above. A negative factor is accepted even with
// a collider on the object, and a zero factor is accepted when no collider lies below it, as for
// Hidden and its child Sign.
TEST(SceneErrors, ScalesThatMayBeMeantLoadWithAWarning) {
    SceneHarness h;
    // The second line's indentation is part of the raw string and counts towards the column: eight
    // spaces come first, which puts the scale at column 37. Indenting this text differently
    // changes the expected position.
    h.scene(
        "mirror",
        R"({"objects": [{"name": "Mirrored", "scale": [-1, 1, 1], "components": [{"class": "BoxCollider"}]},
        {"name": "Hidden", "scale": [0, 0, 0], "children": [{"name": "Sign"}]}]})");
    ASSERT_TRUE(h.load("mirror")) << ::testing::PrintToString(h.t.log->texts());
    EXPECT_EQ(
        h.t.log->texts(LogLevel::kWarning),
        (Lines{"scenes/mirror.json:1:44: objects[0].scale: a negative scale factor mirrors the object; it is "
               "kept",
               "scenes/mirror.json:2:37: objects[1].scale: a scale factor of 0 flattens the object and its "
               "children out of sight; it is kept"}));
    EXPECT_EQ(h.object("Mirrored")->local_scale(), (Vector3{-1, 1, 1}));
    // Warnings go to the log but are not problems, so they neither appear in this list nor stop
    // the load.
    EXPECT_TRUE(h.problems("mirror").empty());
}

TEST(SceneErrors, HugeAndDeepFilesAndTooManyObjectsAreRefusedWhole) {
    SceneHarness h;
    // The limit is 64 levels. With nothing but brackets on the line, the 65th opening bracket is
    // at column 65, which is the position expected below.
    h.scene("deep", std::string(100, '[') + std::string(100, ']'));
    // 9 << 20 is 9437184 bytes, above the limit of 8388608. The file is all spaces and so not
    // valid JSON either; the message about its size shows that this test comes before parsing.
    h.scene("huge", std::string(9u << 20, ' '));
    std::string many = R"({"objects": [)";
    // The comma is put before every entry but the first, since JSON allows none after the last.
    for (int i = 0; i < 40; ++i)
        many += std::string(i ? "," : "") + R"({"template": "Row"})";
    many += "]}";
    h.scene("many", many);
    std::string row = R"({"object": {"children": [)";
    // One row is a root and 3000 children, 3001 objects, so 40 of them would make 120040. Both
    // files stay small; only the expansion of the template passes the limit.
    for (int i = 0; i < 3000; ++i)
        row += std::string(i ? "," : "") + R"({"name": "Cone"})";
    row += "]}}";
    h.put("templates/Row.json", row);
    EXPECT_EQ(h.problems("deep"),
              (Lines{"scenes/deep.json:1:65: malformed JSON: nesting deeper than 64 levels"}));
    EXPECT_EQ(h.problems("huge"),
              (Lines{"scenes/huge.json: the file is larger than the limit of 8388608 bytes"}));
    // 33 full rows make 99033 objects and leave room for 967: the next root and its children 0 to
    // 965. Child 966 is number 100001 and is refused. Its column follows from the text: the first
    // child starts at 26 and each takes 17 characters with its comma, so 26 + 966 * 17 = 16448.
    EXPECT_EQ(
        h.problems("many"),
        (Lines{"templates/Row.json:1:16448: object.children[966]: the scene holds more than 100000 objects "
               "(templates included)"}));
    for (const char* name : {"deep", "huge", "many"}) {
        EXPECT_FALSE(h.load(name)) << name;
        // The three scenes share one world, so a count of zero also shows that no earlier refusal
        // left objects behind.
        EXPECT_EQ(h.t.world.object_count(), 0u) << name;
    }
}

// Brings about a failure that the check cannot foresee, by changing the world between check and
// build. The two steps are therefore called on the source directly instead of through a load.
TEST(SceneErrors, ABuildThatFailsAfterTheCheckRemovesTheTemplatesItMade) {
    SceneHarness h;
    h.put("templates/Gem.json", R"({"object": {"scripts": [{"class": "Probe"}]}})");
    h.scene(
        "vault",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "others": [{"template": "Gem"}, {"template": "Coin"}]}]}]})");
    // Coin exists only in the world and has no file. The check accepts the reference as long as
    // this template is there.
    GameObject& coin = h.t.world.create_template("Coin");
    FileSceneSource& source = h.source();
    h.t.world.set_build_list({"vault"});
    ASSERT_TRUE(source.check_scene(h.t.world, "vault"));
    h.t.world.destroy(coin);
    // Lets a frame pass so that Coin is really gone before the build looks for it.
    h.t.frames(1);
    {
        auto scope = h.t.world.build_scope();
        EXPECT_FALSE(source.build_scene(h.t.world, "vault"));
        // Gem comes first in the list and was made from its file before Coin failed. It is still
        // there right after the failure, because the clean-up is not immediate.
        EXPECT_NE(h.t.world.find_template("Gem"), nullptr);
    }
    EXPECT_EQ(
        h.t.log->texts(LogLevel::kError).back(),
        R"(scenes/vault.json:1:91: objects[0].scripts[0].others[1]: no template named "Coin" (no file templates/Coin.json))");
    // The build scope has ended above, and after one more frame the half-finished build has left
    // no template behind. Otherwise Gem would stay in a world whose scene was never built.
    h.t.frames(1);
    EXPECT_EQ(h.t.world.find_template("Gem"), nullptr);
}

}  // namespace
}  // namespace hw::scene_test

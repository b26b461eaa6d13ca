// The generated schema: every script class with its fields in declared order, their types and
// defaults; it accepts the scene files of the repository and refuses broken ones.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/scene_schema.h"
#include "json_schema_check.h"
#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

// Built from the source folder given at compile time, so the tests do not depend on the directory
// they are started in.
const std::filesystem::path kSceneFiles =
    std::filesystem::path(HARVELWIND_SOURCE_DIR) / "tests/engine/scene/scene_files";

// The schema is made from a script registry and layer names alone; no world is needed.
JsonValue test_schema() {
    ScriptRegistry registry;
    register_test_scripts(registry);
    return scene_schema(registry, LayerNames{});
}

JsonValue parsed(const std::string& text) {
    JsonParseResult result = parse_json(text);
    EXPECT_TRUE(result.ok()) << result.error << "\n" << text;
    // A failed parse has already marked the test as failed. The empty object only lets the caller
    // carry on, since a function that returns a value cannot use ASSERT.
    return result.ok() ? std::move(*result.value) : JsonValue::object();
}

// The result points into `schema`, so the schema must be kept in a variable for as long as the
// definition is used.
const JsonValue& definition(const JsonValue& schema, const std::string& name) {
    const JsonValue* found = schema.find("$defs")->find(name);
    EXPECT_NE(found, nullptr) << name;
    // Static so that the reference returned for a missing name stays valid after the call.
    static const JsonValue kEmpty = JsonValue::object();
    return found ? *found : kEmpty;
}

TEST(SceneSchema, ListsEveryScriptFieldInDeclaredOrderWithItsTypeAndDefault) {
    const JsonValue schema = test_schema();
    const JsonValue& probe = *definition(schema, "script.Probe").find("properties");
    std::vector<std::string> names;
    for (const auto& member : probe.members)
        names.push_back(member.key);
    // `class` and `enabled` come first although Probe does not declare them; they belong to every
    // script entry. The 20 names after them follow the order of the calls in Probe::fields(), so
    // moving a call there changes this list.
    EXPECT_EQ(names, (std::vector<std::string>{"class",   "enabled", "flag", "count", "speed", "label",
                                               "offset",  "target",  "turn", "tint",  "mask",  "ramp",
                                               "other",   "caption", "peer", "gear",  "look",  "sound",
                                               "numbers", "others",  "grid", "gears"}));
    struct Case {
        const char* field;
        const char* schema;
    };
    // The defaults are those of a newly made Probe: its `count = 3` and `speed = 1.5f` appear here
    // as 3 and 1.5. An int field also gets the 32-bit range as its bounds, and a Ref<Text> becomes
    // an object reference that names the component it needs. Lists repeat the schema of their
    // element, so `grid` is an array of arrays of numbers.
    const Case cases[] = {
        {"flag", R"({"type": "boolean", "default": true})"},
        {"count", R"({"type": "integer", "minimum": -2147483648, "maximum": 2147483647, "default": 3})"},
        {"speed", R"({"type": "number", "default": 1.5})"},
        {"label", R"({"type": "string", "default": "none"})"},
        {"offset", R"({"$ref": "#/$defs/vector2", "default": [1, 2]})"},
        {"turn", R"({"$ref": "#/$defs/rotation", "default": [0, 0, 0, 1]})"},
        {"mask", R"({"$ref": "#/$defs/layer_mask", "default": "Everything"})"},
        {"caption", R"({"$ref": "#/$defs/object_ref", "x-component": "Text", "default": null})"},
        {"peer", R"({"$ref": "#/$defs/object_ref", "x-component": "Probe", "default": null})"},
        {"gear", R"({"enum": ["Park", "Drive", "Reverse"], "default": "Park"})"},
        {"look", R"({"$ref": "#/$defs/asset_name", "x-asset": "material", "default": null})"},
        {"grid",
         R"({"type": "array", "items": {"type": "array", "items": {"type": "number"}}, "default": []})"},
        {"gears", R"({"type": "array", "items": {"enum": ["Park", "Drive", "Reverse"]}, "default": []})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(write_json(*probe.find(c.field)), write_json(parsed(c.schema))) << c.field;
    // Comes from Walker's RequiredComponents. The writer ends a document with a line break, hence
    // the \n.
    EXPECT_EQ(write_json(*definition(schema, "script.Walker").find("x-requires")),
              "[\"CharacterController\"]\n");
    // `precise` is a double, which scene files cannot hold. The field is still listed, but with a
    // `not` schema, and the refusal test below expects a value given for it to be turned down.
    EXPECT_NE(definition(schema, "script.Odd").find("properties")->find("precise")->find("not"), nullptr);
    // Built-in components have definitions with defaults as well, under `component.` instead of
    // `script.`.
    EXPECT_EQ(
        write_json(
            *definition(schema, "component.Text").find("properties")->find("font_size")->find("default")),
        "14\n");
}

TEST(SceneSchema, AcceptsEverySceneAndTemplateFileOfTheTestContent) {
    const JsonValue schema = test_schema();
    testing::SchemaCheck check(schema);
    int files = 0;
    // Each file in the two folders is checked, so a new one added there is covered without
    // touching this test.
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kSceneFiles / folder)) {
            std::ifstream stream(entry.path());
            std::stringstream text;
            text << stream.rdbuf();
            // Fresh for each file, so a message lists only that file's failures.
            std::vector<std::string> failures;
            EXPECT_TRUE(check.valid(parsed(text.str()), failures)) << entry.path() << "\n"
                                                                   << ::testing::PrintToString(failures);
            ++files;
        }
    }
    // Without this the test would pass with empty folders, having checked nothing.
    EXPECT_GE(files, 4);
}

TEST(SceneSchema, RefusesDocumentsTheLoaderRefuses) {
    const JsonValue schema = test_schema();
    testing::SchemaCheck check(schema);
    // The entries are near misses of valid documents: a class or field name with a letter missing,
    // 2.5 or 1e20 for an int whose largest value is 2147483647, a rotation of two numbers, an
    // object with neither name nor template.
    const char* refused[] = {
        R"({"objects": [{"name": "A", "scripts": [{"class": "Prob"}]}]})",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "cout": 1}]}]})",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "count": 2.5}]}]})",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "count": 1e20}]}]})",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "gear": "Neutral"}]}]})",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "other": 3}]}]})",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "tint": "red"}]}]})",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Odd", "precise": 1}]}]})",
        R"({"objects": [{"name": "A", "components": [{"class": "Lamp"}]}]})",
        R"({"objects": [{"name": "A", "components": [{"class": "Text", "bold": true}]}]})",
        R"({"objects": [{"name": "A/B"}]})",
        R"({"objects": [{"tag": "x"}]})",
        R"({"objects": [{"name": "A", "layer": 32}]})",
        R"({"objects": [{"name": "A", "rotation": [1, 2]}]})",
        R"({"object": {"name": "Coin"}})",
        R"({"objects": [], "camera": 1})",
    };
    for (const char* text : refused) {
        std::vector<std::string> failures;
        // parsed() fails the test on malformed JSON, so a refusal here is due to the schema and
        // not to a slip in the text. Only the verdict is checked, not the reasons collected in
        // `failures`.
        EXPECT_FALSE(check.valid(parsed(text), failures)) << text;
    }
    std::vector<std::string> failures;
    // The counterpart to the loop above, which a schema refusing everything would also pass. It
    // uses the other accepted spellings together: a template in place of a name, a layer by name,
    // a mask mixing a name and a number, a colour as hex text where "red" was refused, and a
    // reference to a template where the number 3 was refused.
    EXPECT_TRUE(
        check.valid(parsed(R"({"objects": [{"template": "Cone", "layer": "UI", "rotation": [0, 0, 0, 1],
        "scripts": [{"class": "Probe", "enabled": false, "mask": ["Default", 9], "tint": "#ffffff",
                     "other": {"template": "Coin"}, "grid": [[1]]}]}]})"),
                    failures))
        << ::testing::PrintToString(failures);
}

}  // namespace
}  // namespace hw::scene_test

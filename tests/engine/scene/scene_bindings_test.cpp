// Buttons bound to script operations in scene files: every broken call reported with its place,
// bound calls made on click (from templates too), dumps that load back the same calls, and the
// schema of calls.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_dump.h"
#include "engine/scene/scene_schema.h"
#include "json_schema_check.h"
#include "platform/ui/button.h"
#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

/// A garage selector with an operation of every argument kind; each writes what it got to the
/// log, prefixed with its object's path.
class Selector final : public Script {
public:
    void NextCar() { note("NextCar"); }
    void SetColor(int id) { note("SetColor " + std::to_string(id)); }
    void Volume(float level) { note("Volume " + std::to_string(level)); }
    void Mute(bool on) { note(on ? "Mute on" : "Mute off"); }
    void LoadScene(std::string_view name) { note("LoadScene " + std::string(name)); }
    // The reference may be empty, as when the file passes null; it is tested before path() is
    // called.
    void Toggle(ObjectRef target) { note("Toggle " + (target ? target->path() : std::string("none"))); }

    // Hands each operation's name and member function to whatever `o` is. The names are what
    // "call" must say in a scene file, and the parameter type decides the argument: int, float,
    // bool, text for string_view, object for ObjectRef, none for an empty list.
    template <class O>
    static void operations(O& o) {
        // The order matters to the tests: the error for an unknown operation and the schema both
        // list the operations as they are given here.
        o("NextCar", &Selector::NextCar);
        o("SetColor", &Selector::SetColor);
        o("Volume", &Selector::Volume);
        o("Mute", &Selector::Mute);
        o("LoadScene", &Selector::LoadScene);
        o("Toggle", &Selector::Toggle);
    }

private:
    // The path in front shows which object's script ran, which is how the template test tells two
    // copies of one menu apart.
    void note(const std::string& what) { world().log().info(game_object().path() + ": " + what); }
};

/// The scene harness with the selector registered.
struct BindingHarness : SceneHarness {
    // Registered in the constructor, before any scene is read, since a class that is not
    // registered is reported as a problem.
    BindingHarness() { t.world.scripts().add<Selector>("Selector"); }
};

/// A scene whose button "Canvas/Next" has `on_click` as its calls; "Garage" carries a Selector
/// and a Probe (a class without operations), "Lamp" carries nothing.
std::string scene_with(const std::string& on_click) {
    // All on one row, so a problem's position is always row 1 and the column follows from a plain
    // text search. Garage is objects[0], Lamp objects[1] and Canvas objects[2].
    return R"({"objects": [{"name": "Garage", "scripts": [{"class": "Selector"}, {"class": "Probe"}]}, )"
           R"({"name": "Lamp"}, {"name": "Canvas", "children": [{"name": "Next", "components": )"
           R"([{"class": "Button", "on_click": )" +
           on_click + "}]}]}]}";
}

/// One problem expected in the button's calls: the text it starts at (searched from the calls
/// on), the rest of the value path after "on_click", and the message.
struct Expected {
    // The first match counts, so the text must be long enough not to match earlier in the calls;
    // "3}" takes the brace along for that reason.
    const char* at;
    const char* path;
    std::string message;
};

// Builds the full problem text for one expectation, computing the column from the scene so that
// cases need no counted positions.
std::string problem_line(const std::string& scene, const Expected& e) {
    const std::size_t calls = scene.find("\"on_click\"");
    // Starts behind the key, because texts such as "Garage" and "{" also occur earlier in the
    // scene.
    const std::size_t at = scene.find(e.at, calls + std::string_view("\"on_click\": ").size());
    EXPECT_NE(at, std::string::npos) << e.at;
    // find counts from 0 and columns from 1, hence the + 1.
    return "scenes/broken.json:1:" + std::to_string(at + 1) +
           ": objects[2].children[0].components[0].on_click" + e.path + ": " + e.message;
}

TEST(SceneBindings, EachBrokenCallIsReportedWithItsPlaceAndTheSceneDoesNotLoad) {
    struct Case {
        const char* what;
        std::string on_click;
        std::vector<Expected> problems;
    };
    // In the order in which Selector registers them.
    const std::string selector_operations = "NextCar, SetColor, Volume, Mute, LoadScene, Toggle";
    // Most cases plant one fault. The empty call {} gives three problems, all at the same brace,
    // because a missing key has no place of its own. The last case has six calls with a bad
    // argument each, which shows that checking goes on after a broken call. Its 1e10 is a whole
    // number but does not fit an int, so it gets the range message instead of the type one.
    const Case cases[] = {
        {"calls that are not a list",
         R"({"object": "Garage", "script": "Selector", "call": "NextCar"})",
         {{"{", "", "expected a list of calls, got an object"}}},
        {"a call that is not an object",
         R"(["Garage"])",
         {{"\"Garage\"", "[0]", R"(expected a call {"object", "script", "call"}, got a text)"}}},
        {"unknown key",
         R"([{"object": "Garage", "script": "Selector", "call": "NextCar", "when": "now"}])",
         {{"\"when\"", "[0].when",
           R"(unknown key "when" (a call has "object", "script", "call" and "arg"))"}}},
        {"every required key missing",
         R"([{}])",
         {{"{", "[0]", R"(missing "object")"},
          {"{", "[0]", R"(missing "script")"},
          {"{", "[0]", R"(missing "call")"}}},
        {"object that is not there",
         R"([{"object": "Garage/Door", "script": "Selector", "call": "NextCar"}])",
         {{"\"Garage/Door\"", "[0].object", R"(no object named "Garage/Door")"}}},
        {"object that is not a path",
         R"([{"object": "", "script": "Selector", "call": "NextCar"}, {"object": 3, "script": "Selector", "call": "NextCar"}])",
         {{"\"\"", "[0].object", "expected an object path, got a text"},
          {"3", "[1].object", "expected an object path, got 3"}}},
        {"object without that script",
         R"([{"object": "Lamp", "script": "Selector", "call": "NextCar"}])",
         {{"\"Selector\"", "[0].script", R"("Lamp" has no Selector)"}}},
        {"unknown script class",
         R"([{"object": "Garage", "script": "Selecter", "call": "NextCar"}])",
         {{"\"Selecter\"", "[0].script", R"(no script class named "Selecter")"}}},
        {"unknown operation lists the class's operations",
         R"([{"object": "Garage", "script": "Selector", "call": "PrevCar"}])",
         {{"\"PrevCar\"", "[0].call",
           R"(Selector has no operation "PrevCar" (its operations: )" + selector_operations + ")"}}},
        {"class without operations",
         R"([{"object": "Garage", "script": "Probe", "call": "NextCar"}])",
         {{"\"NextCar\"", "[0].call", R"(Probe has no operation "NextCar" (it has none))"}}},
        {"argument missing",
         R"([{"object": "Garage", "script": "Selector", "call": "SetColor"}])",
         {{"{", "[0]", R"(Selector.SetColor takes an int argument; "arg" is missing)"}}},
        {"argument given to an operation without one",
         R"([{"object": "Garage", "script": "Selector", "call": "NextCar", "arg": 1}])",
         {{"1}", "[0].arg", "Selector.NextCar takes no argument"}}},
        {"arguments of the wrong type",
         R"([{"object": "Garage", "script": "Selector", "call": "SetColor", "arg": 2.5}, )"
         R"({"object": "Garage", "script": "Selector", "call": "Volume", "arg": "loud"}, )"
         R"({"object": "Garage", "script": "Selector", "call": "Mute", "arg": 0}, )"
         R"({"object": "Garage", "script": "Selector", "call": "LoadScene", "arg": 3}, )"
         R"({"object": "Garage", "script": "Selector", "call": "Toggle", "arg": "Canvas/Back"}, )"
         R"({"object": "Garage", "script": "Selector", "call": "SetColor", "arg": 1e10}])",
         {{"2.5", "[0].arg", "expected a whole number, got 2.5"},
          {"\"loud\"", "[1].arg", "expected a number, got a text"},
          {"0}", "[2].arg", "expected true or false, got 0"},
          {"3}", "[3].arg", "expected a text, got 3"},
          {"\"Canvas/Back\"", "[4].arg", R"(no object named "Canvas/Back")"},
          {"1e10", "[5].arg", "1e10 is out of range for an int (-2147483648 to 2147483647)"}}},
    };
    for (const Case& c : cases) {
        // A new harness each time, so no files or objects from the previous case are left.
        BindingHarness h;
        const std::string scene = scene_with(c.on_click);
        h.scene("broken", scene);
        std::vector<std::string> expected;
        for (const Expected& e : c.problems)
            expected.push_back(problem_line(scene, e));
        // Compares the whole list, so an extra problem or another order fails as well.
        EXPECT_EQ(h.problems("broken"), expected) << c.what;
        // Reporting is not enough: a scene with a broken call must not load at all.
        EXPECT_FALSE(h.load("broken")) << c.what;
    }
}

TEST(SceneBindings, ACallInATemplateNamesObjectsFromTheTemplatesRootOnly) {
    BindingHarness h;
    // The first call names the template's own root, "Menu", and is fine. The second names an
    // object of the scene that places the template.
    const std::string menu =
        R"({"object": {"scripts": [{"class": "Selector"}], "children": [{"name": "Next", "components": )"
        R"([{"class": "Button", "on_click": [{"object": "Menu", "script": "Selector", "call": "NextCar"}, )"
        R"({"object": "Garage", "script": "Selector", "call": "NextCar"}]}]}]}})";
    h.put("templates/Menu.json", menu);
    // Garage does exist here and has the script, so the problem below can only come from the rule
    // that a template sees nothing outside itself.
    h.scene("broken",
            R"({"objects": [{"name": "Garage", "scripts": [{"class": "Selector"}]}, {"template": "Menu"}]})");
    // The template is one row of text with a single "Garage", so its offset plus 1 is the column.
    const std::size_t at = menu.find("\"Garage\"") + 1;
    // The place is in the template's file, not in the scene, and the path starts at "object".
    // on_click[0] must not appear.
    EXPECT_EQ(
        h.problems("broken"),
        (std::vector<std::string>{"templates/Menu.json:1:" + std::to_string(at) +
                                  ": object.children[0].components[0].on_click[1].object: no object named "
                                  "\"Garage\""}));
}

/// A garage with a button of every argument kind and a menu template placed twice whose button
/// calls into its own copy.
void put_garage(SceneHarness& h) {
    // The root has no name of its own in this file and is called by the template's name, "Menu",
    // in both the call and its argument. The placed copies are named "Menu A" and "Menu B", so
    // these paths must be resolved against the copy, not by searching the scene for "Menu".
    h.put("templates/Menu.json",
          R"({"object": {"scripts": [{"class": "Selector"}], "children": [{"name": "Lid"}, {"name": "Next", )"
          R"("components": [{"class": "Button", "on_click": [{"object": "Menu", "script": "Selector", )"
          R"("call": "Toggle", "arg": "Menu/Lid"}]}]}]}})");
    // The calls cover each argument kind, with both an object and null for Toggle. Radio is
    // inactive on purpose: its calls must still be made. 0.25 is exact in binary, so it can be
    // compared as text after a dump.
    h.scene("garage", R"({"objects": [
        {"name": "Garage", "scripts": [{"class": "Selector"}]},
        {"name": "Radio", "active": false, "scripts": [{"class": "Selector"}]},
        {"name": "Door"},
        {"template": "Menu", "name": "Menu A"},
        {"template": "Menu", "name": "Menu B"},
        {"name": "Canvas", "children": [{"name": "Next", "components": [{"class": "Button", "on_click": [
            {"object": "Garage", "script": "Selector", "call": "NextCar"},
            {"object": "Garage", "script": "Selector", "call": "SetColor", "arg": 3},
            {"object": "Radio", "script": "Selector", "call": "Volume", "arg": 0.25},
            {"object": "Radio", "script": "Selector", "call": "Mute", "arg": false},
            {"object": "Garage", "script": "Selector", "call": "LoadScene", "arg": "music"},
            {"object": "Garage", "script": "Selector", "call": "Toggle", "arg": "Door"},
            {"object": "Garage", "script": "Selector", "call": "Toggle", "arg": null}]}]}]}]})");
}

/// The button on the scene object at `path`, or nullptr.
Button* button_at(SceneHarness& h, std::string_view path) {
    // A missing object and an object without a Button both give nullptr, so callers check just
    // once.
    GameObject* object = h.object(path);
    return object ? object->get_component<Button>() : nullptr;
}

TEST(SceneBindings, ALoadedButtonMakesItsCallsInOrderAndATemplatesButtonCallsIntoItsCopy) {
    BindingHarness h;
    put_garage(h);
    // Checked first so that a broken scene shows its problems rather than just a failed load.
    ASSERT_EQ(h.problems("garage"), std::vector<std::string>{});
    ASSERT_TRUE(h.load("garage"));
    // Drops anything logged while loading; what follows comes from the clicks alone.
    h.t.log->clear();

    // Menu B is clicked before Menu A, so a button that called into the first copy, or into the
    // other one, would show up in the log.
    for (const char* path : {"Canvas/Next", "Menu B/Next", "Menu A/Next"}) {
        Button* button = button_at(h, path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_TRUE(button->click()) << path;
    }
    // The calls of Canvas/Next appear in file order, followed by one from each menu. Volume is
    // compared through std::to_string, the same formatting that the script uses.
    EXPECT_EQ(h.t.log->texts(), (std::vector<std::string>{
                                    "Garage: NextCar",
                                    "Garage: SetColor 3",
                                    "Radio: Volume " + std::to_string(0.25f),
                                    "Radio: Mute off",
                                    "Garage: LoadScene music",
                                    "Garage: Toggle Door",
                                    "Garage: Toggle none",
                                    "Menu B: Toggle Menu B/Lid",
                                    "Menu A: Toggle Menu A/Lid",
                                }));
}

/// The calls of a button as comparable text: target path, script, operation and argument.
std::vector<std::string> calls_of(const Button& button) {
    // Turned into text because the object references of two worlds cannot be compared directly,
    // while their paths can.
    std::vector<std::string> calls;
    for (const ButtonCall& call : button.calls()) {
        // One branch for each kind the argument can hold. Texts get quotes and objects an "@", so
        // the text "3" and the number 3, or a text and an object of the same name, do not look
        // alike.
        std::string argument = std::visit(
            [](const auto& value) -> std::string {
                using V = std::decay_t<decltype(value)>;
                // No argument at all; an object argument that is empty shows as "@none" instead,
                // so the two stay apart.
                if constexpr (std::is_same_v<V, std::monostate>)
                    return "-";
                else if constexpr (std::is_same_v<V, std::string>)
                    return "\"" + value + "\"";
                else if constexpr (std::is_same_v<V, ObjectRef>)
                    return value ? "@" + value->path() : std::string("@none");
                else
                    return std::to_string(value);
            },
            call.argument);
        // The target may have been destroyed since the call was bound, so it is tested before its
        // path is read.
        calls.push_back((call.target ? call.target->path() : std::string("(gone)")) + " " + call.script +
                        "." + call.operation + " " + argument);
    }
    return calls;
}

TEST(SceneBindings, ADumpWritesTheCallsAndLoadsBackTheSameCalls) {
    BindingHarness h;
    put_garage(h);
    {
        // The scene is built straight into the world inside a build scope; the braces end that
        // scope before the dump is taken.
        auto scope = h.t.world.build_scope();
        ASSERT_TRUE(h.source().build_into(h.t.world, "garage").empty());
    }
    ProblemList problems;
    const std::string dumped = dump_scene_text(h.t.world, LayerNames{}, problems);
    // A call that could not be written would be listed here, and the comparison below would then
    // miss it.
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems.lines());
    // Checks the exact form of a call in the file: the order of the keys, and 0.25 without
    // rounding noise.
    EXPECT_NE(dumped.find(R"({"object": "Radio", "script": "Selector", "call": "Volume", "arg": 0.25})"),
              std::string::npos)
        << dumped;

    BindingHarness reloaded;
    // The second world starts with the same files, templates included, and gets the dump as one
    // more scene beside them.
    reloaded.files = h.files;
    reloaded.put("scenes/dumped.json", dumped);
    {
        auto scope = reloaded.t.world.build_scope();
        // The problems are compared as lines, so a failure prints what the loader objected to
        // together with the dumped text.
        ASSERT_EQ(reloaded.source().build_into(reloaded.t.world, "dumped").lines(),
                  std::vector<std::string>{})
            << dumped;
    }
    for (const char* path : {"Canvas/Next", "Menu A/Next", "Menu B/Next"}) {
        const Button* original = button_at(h, path);
        const Button* copy = button_at(reloaded, path);
        // Both pointers are dereferenced below, so the test stops here if either button is
        // missing.
        ASSERT_TRUE(original && copy) << path;
        // Two empty lists would also be equal; this makes sure that there was something to
        // compare.
        EXPECT_FALSE(original->calls().empty()) << path;
        EXPECT_EQ(calls_of(*copy), calls_of(*original)) << path;
    }
}

TEST(SceneBindings, ADumpLeavesOutACallWhoseObjectIsGoneAndSaysSo) {
    BindingHarness h;
    put_garage(h);
    ASSERT_TRUE(h.load("garage"));
    // Two of the calls on Canvas/Next, its third and fourth, are bound to Radio.
    h.t.world.destroy(h.object("Radio")->ref());
    // Lets a frame pass after the request to destroy, so that the object is gone when the world is
    // dumped.
    h.t.frames(1);
    ProblemList problems;
    const std::string dumped = dump_scene_text(h.t.world, LayerNames{}, problems);
    // Volume is called on Radio alone, so its absence shows the call was dropped; SetColor goes to
    // Garage and must stay.
    EXPECT_EQ(dumped.find("\"Volume\""), std::string::npos);
    EXPECT_NE(dumped.find("\"SetColor\""), std::string::npos);
    // The object index is that of the dump: with Radio gone, Canvas moves from objects[5] to
    // objects[4]. The call indices 2 and 3 still count in the button's own list, not in what was
    // written.
    EXPECT_EQ(problems.lines(),
              (std::vector<std::string>{
                  "dump: objects[4].children[0].components[0].on_click[2]: the object of the call to "
                  "Selector.Volume cannot be named in the file; the call is left out",
                  "dump: objects[4].children[0].components[0].on_click[3]: the object of the call to "
                  "Selector.Mute cannot be named in the file; the call is left out"}));
}

TEST(SceneBindings, TheSchemaListsEachClassesOperationsAndChecksCallsAgainstThem) {
    // The schema needs just the registered classes, so there is no world or scene in this test.
    ScriptRegistry registry;
    register_test_scripts(registry);
    registry.add<Selector>("Selector");
    const JsonValue schema = scene_schema(registry, LayerNames{});
    // Points into `schema`, which stays in place until the test ends.
    const JsonValue& defs = *schema.find("$defs");
    // Both sides go through write_json, so the line breaks and indentation of the expected text do
    // not matter.
    EXPECT_EQ(write_json(*defs.find("script.Selector")->find("x-operations")),
              write_json(*parse_json(R"([{"name": "NextCar", "argument": "none"},
                                         {"name": "SetColor", "argument": "int"},
                                         {"name": "Volume", "argument": "float"},
                                         {"name": "Mute", "argument": "bool"},
                                         {"name": "LoadScene", "argument": "text"},
                                         {"name": "Toggle", "argument": "object"}])")
                              .value));
    // A class without operations has no such key at all, rather than an empty list.
    EXPECT_EQ(defs.find("script.Probe")->find("x-operations"), nullptr);

    testing::SchemaCheck check(schema);
    struct Case {
        const char* on_click;
        bool valid;
    };
    // The schema knows classes, operations and argument types, but not which objects a scene has;
    // a missing object is for the loader to report. The refused calls have an unknown operation, a
    // class without operations, an argument too many, too few or of the wrong type, an unknown
    // key, and no object.
    const Case cases[] = {
        {R"([{"object": "Garage", "script": "Selector", "call": "NextCar"}])", true},
        {R"([{"object": "Garage", "script": "Selector", "call": "SetColor", "arg": 2},
             {"object": "Garage", "script": "Selector", "call": "Toggle", "arg": "Door"}])",
         true},
        {R"([{"object": "Garage", "script": "Selector", "call": "PrevCar"}])", false},
        {R"([{"object": "Garage", "script": "Probe", "call": "NextCar"}])", false},
        {R"([{"object": "Garage", "script": "Selector", "call": "NextCar", "arg": 1}])", false},
        {R"([{"object": "Garage", "script": "Selector", "call": "SetColor"}])", false},
        {R"([{"object": "Garage", "script": "Selector", "call": "SetColor", "arg": "red"}])", false},
        {R"([{"object": "Garage", "script": "Selector", "call": "LoadScene", "arg": "music", "when": 1}])",
         false},
        {R"([{"script": "Selector", "call": "NextCar"}])", false},
    };
    for (const Case& c : cases) {
        // Each call is checked inside a complete scene, so the rules for calls must be reached
        // through those for objects, children and components.
        JsonParseResult file = parse_json(scene_with(c.on_click));
        // Stops on a mistake in the case's own JSON, which would otherwise leave no value to
        // check.
        ASSERT_TRUE(file.ok()) << c.on_click;
        // New for each case, because the checker adds to the list without clearing it.
        std::vector<std::string> failures;
        EXPECT_EQ(check.valid(*file.value, failures), c.valid)
            << c.on_click << ::testing::PrintToString(failures);
    }
}

}  // namespace
}  // namespace hw::scene_test

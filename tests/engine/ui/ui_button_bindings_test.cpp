// Bound calls of buttons: declared operations and their argument kinds, calls made in order
// before the listeners, errors contained, targets that went away, and copies of templates.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/button.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// A base panel whose operation the derived class offers as its own.
class Panel : public Script {
public:
    void Show() { world().log().info(game_object().name() + ": Show"); }
};

/// A garage selector with one operation of every argument kind; each writes what it got to the
/// log, prefixed with its object's name.
class Selector final : public Panel {
public:
    void NextCar() { note("NextCar"); }
    void SetColor(int id) { note("SetColor " + std::to_string(id)); }
    // std::to_string writes a float with six decimals, so 0.5 is logged as "Volume 0.500000".
    void Volume(float level) { note("Volume " + std::to_string(level)); }
    void Mute(bool on) { note(on ? "Mute on" : "Mute off"); }
    // A string_view can't be joined to a string with +, so it is copied first. This and Rename are
    // both offered as taking a text, although their C++ parameter types differ.
    void LoadScene(std::string_view name) { note("LoadScene " + std::string(name)); }
    void Rename(const std::string& name) { note("Rename " + name); }
    // An empty reference is a valid argument and is logged as "none"; it must be tested before its
    // path is read.
    void Toggle(ObjectRef target) { note("Toggle " + (target ? target->path() : std::string("none"))); }
    // Shows that a const method with a result can be an operation; a click has no use for the 7.
    // It writes to the log directly because note is not const and can't be called from here.
    int Score() const {
        world().log().info(game_object().name() + ": Score");
        return 7;
    }
    void Break() { throw std::runtime_error("the garage door is stuck"); }

    template <class O>
    static void operations(O& o) {
        o("NextCar", &Selector::NextCar);
        o("SetColor", &Selector::SetColor);
        o("Volume", &Selector::Volume);
        o("Mute", &Selector::Mute);
        o("LoadScene", &Selector::LoadScene);
        o("Rename", &Selector::Rename);
        o("Toggle", &Selector::Toggle);
        o("Score", &Selector::Score);
        o("Break", &Selector::Break);
        // Show is inherited, so this expression has the type of a pointer to a member of Panel,
        // not of Selector. Whatever is passed as `o` must accept methods of a base class too.
        o("Show", &Selector::Show);
    }

private:
    void note(const std::string& what) { world().log().info(game_object().name() + ": " + what); }
};

/// A script that offers no operation.
class Quiet final : public Script {};

/// A script that lists one name twice.
class Twice final : public Script {
public:
    void Go() {}
    void Stop() {}
    template <class O>
    static void operations(O& o) {
        o("Go", &Twice::Go);
        // The second entry repeats the name but points to another method, so a lookup by "Go"
        // would be ambiguous.
        o("Go", &Twice::Stop);
    }
};

// Builds a call to a Selector on `target`. The class is given by name, which must be the one the
// test registered, and the object by reference handle, so a call can outlive its target. Leaving
// out `argument` means the call has none.
ButtonCall call(GameObject& target, std::string operation, OperationArgument argument = {}) {
    return ButtonCall{target.ref(), "Selector", std::move(operation), std::move(argument)};
}

TEST(ButtonBindings, AScriptClassListsItsOperationsInDeclaredOrderWithTheirArgumentKinds) {
    TestWorld t;
    const ScriptType& type = t.world.scripts().add<Selector>("Selector");
    std::vector<std::pair<std::string, ArgumentKind>> listed;
    for (const Operation& operation : type.operations)
        listed.emplace_back(operation.name, operation.argument);
    // Score counts as taking no argument: the kind describes the parameter and ignores the result.
    const std::vector<std::pair<std::string, ArgumentKind>> expected = {
        {"NextCar", ArgumentKind::kNone},   {"SetColor", ArgumentKind::kInt},
        {"Volume", ArgumentKind::kFloat},   {"Mute", ArgumentKind::kBool},
        {"LoadScene", ArgumentKind::kText}, {"Rename", ArgumentKind::kText},
        {"Toggle", ArgumentKind::kObject},  {"Score", ArgumentKind::kNone},
        {"Break", ArgumentKind::kNone},     {"Show", ArgumentKind::kNone},
    };
    EXPECT_EQ(listed, expected);
    // Comparing addresses shows that the lookup returns the entry in the list itself, not a copy.
    // The next line shows that case matters.
    EXPECT_EQ(type.find_operation("Volume"), &type.operations[2]);
    EXPECT_EQ(type.find_operation("volume"), nullptr);
    // Quiet has no `operations` at all, and registering it still works.
    EXPECT_TRUE(t.world.scripts().add<Quiet>("Quiet").operations.empty());
    // A repeated name is refused at registration, before any button could use it.
    EXPECT_THROW(t.world.scripts().add<Twice>("Twice"), std::logic_error);
}

TEST(ButtonBindings, AnOperationRefusesAnArgumentOfAnotherKind) {
    TestWorld t;
    t.world.scripts().add<Selector>("Selector");
    GameObject& garage = t.world.create_object("Garage");
    Selector& selector = garage.add_script<Selector>();
    const ScriptType& type = selector.script_type();
    struct Case {
        const char* operation;
        OperationArgument argument;
    };
    // Kinds must match exactly, without conversion: a float is refused where an int is wanted, and
    // an int where a float is. A surplus argument is refused like a missing one.
    const Case cases[] = {
        {"NextCar", 1},
        {"SetColor", {}},
        {"SetColor", 1.0f},
        {"Volume", 1},
        {"Mute", std::string("yes")},
        {"LoadScene", true},
        {"Toggle", std::string("Garage")},
    };
    // Calls the operation directly, without a button, so the exception reaches the test. A button
    // turns the same mismatch into a warning.
    for (const Case& c : cases)
        EXPECT_THROW(type.find_operation(c.operation)->invoke(selector, c.argument), std::invalid_argument)
            << c.operation;
    // Every method named above would have written to the log, so an empty log shows that the
    // argument is checked before the method runs.
    EXPECT_TRUE(t.log->texts().empty());
}

TEST(ButtonBindings, AClickMakesTheBoundCallsInOrderWithTheirArgumentsBeforeTheListeners) {
    TestWorld t;
    t.world.scripts().add<Selector>("Selector");
    GameObject& garage = t.world.create_object("Garage");
    garage.add_script<Selector>();
    GameObject& radio = t.world.create_object("Radio");
    radio.add_script<Selector>();
    // The target is switched off, yet its lines are expected below: a bound call doesn't ask
    // whether its target is active.
    radio.set_active(false);
    GameObject& door = t.world.create_object("Door");
    GameObject& next = t.world.create_object("Next");
    Button& button = next.add_component<Button>();
    // Added before any call but expected last in the log, so calls precede listeners whatever the
    // order of adding.
    button.add_listener([&] { t.world.log().info("listener"); });
    button.add_call(call(garage, "NextCar"));
    // The targets alternate, so the expected log would differ if calls were grouped by object.
    button.add_call(call(radio, "Volume", 0.5f));
    button.add_call(call(garage, "SetColor", 3));
    button.add_call(call(radio, "Mute", true));
    button.add_call(call(garage, "LoadScene", std::string("music")));
    button.add_call(call(garage, "Rename", std::string("Hatch")));
    button.add_call(call(garage, "Toggle", door.ref()));
    // An empty reference is still an argument of the object kind, unlike leaving the argument out,
    // so the call is made and logs "none".
    button.add_call(call(garage, "Toggle", ObjectRef()));
    button.add_call(call(radio, "Score"));
    button.add_call(call(garage, "Show"));

    ASSERT_TRUE(button.click());
    // The complete log is compared, so an unexpected warning or error would fail the test too.
    EXPECT_EQ(t.log->texts(), (std::vector<std::string>{
                                  "Garage: NextCar",
                                  "Radio: Volume " + std::to_string(0.5f),
                                  "Garage: SetColor 3",
                                  "Radio: Mute on",
                                  "Garage: LoadScene music",
                                  "Garage: Rename Hatch",
                                  "Garage: Toggle Door",
                                  "Garage: Toggle none",
                                  "Radio: Score",
                                  "Garage: Show",
                                  "listener",
                              }));
}

TEST(ButtonBindings, AThrowingOperationIsLoggedAsItsScriptsErrorAndTheOtherCallsStillRun) {
    TestWorld t;
    t.world.scripts().add<Selector>("Selector");
    GameObject& garage = t.world.create_object("Garage");
    garage.add_script<Selector>();
    Button& button = t.world.create_object("Next").add_component<Button>();
    // The throwing call comes first, so everything logged after it shows that the click went on.
    button.add_call(call(garage, "Break"));
    button.add_call(call(garage, "NextCar"));
    button.add_listener([&] { t.world.log().info("listener"); });

    ASSERT_TRUE(button.click());
    // The message names the script that threw and its object, not the button that was clicked.
    EXPECT_EQ(t.log->texts(LogLevel::kError),
              (std::vector<std::string>{"Selector on \"Garage\" in on_click: the garage door is stuck"}));
    EXPECT_EQ(t.log->texts(LogLevel::kInfo), (std::vector<std::string>{"Garage: NextCar", "listener"}));
}

TEST(ButtonBindings, ACallThatCannotBeMadeWarnsOnEveryClickAndTheOthersStillRun) {
    struct Case {
        const char* what;
        // A plain function pointer, which lambdas without captures convert to. The call can't be
        // stored in the table itself, because its objects exist only once the loop has built a
        // world for the case.
        ButtonCall (*broken)(GameObject& garage, GameObject& lamp);
        std::string warning;
    };
    // Calls are numbered from 1 in the warnings, and the broken one is added first. The last two
    // cases show that a wrong argument and a missing one get the same wording.
    const Case cases[] = {
        {"object without the script", [](GameObject&, GameObject& lamp) { return call(lamp, "NextCar"); },
         "Button on \"Next\" in on_click: \"Lamp\" has no Selector; call 1 (Selector.NextCar) skipped"},
        {"operation the class does not offer",
         [](GameObject& garage, GameObject&) { return call(garage, "PrevCar"); },
         "Button on \"Next\" in on_click: Selector has no operation \"PrevCar\"; call 1 (Selector.PrevCar) "
         "skipped"},
        {"argument of another kind",
         [](GameObject& garage, GameObject&) { return call(garage, "SetColor", std::string("red")); },
         "Button on \"Next\" in on_click: Selector.SetColor takes an int; call 1 (Selector.SetColor) "
         "skipped"},
        {"argument missing", [](GameObject& garage, GameObject&) { return call(garage, "LoadScene"); },
         "Button on \"Next\" in on_click: Selector.LoadScene takes a text; call 1 (Selector.LoadScene) "
         "skipped"},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps its log free of the earlier cases' messages.
        TestWorld t;
        t.world.scripts().add<Selector>("Selector");
        GameObject& garage = t.world.create_object("Garage");
        garage.add_script<Selector>();
        GameObject& lamp = t.world.create_object("Lamp");
        Button& button = t.world.create_object("Next").add_component<Button>();
        button.add_call(c.broken(garage, lamp));
        button.add_call(call(garage, "NextCar"));
        button.click();
        // The second click must repeat the warning; it isn't silenced after the first.
        button.click();
        EXPECT_EQ(t.log->texts(LogLevel::kWarning), (std::vector<std::string>{c.warning, c.warning}))
            << c.what;
        EXPECT_EQ(t.log->texts(LogLevel::kInfo),
                  (std::vector<std::string>{"Garage: NextCar", "Garage: NextCar"}))
            << c.what;
        EXPECT_TRUE(t.log->texts(LogLevel::kError).empty()) << c.what;
    }
}

TEST(ButtonBindings, ARemovedTargetWarnsOncePerClickAndNothingElseHappens) {
    TestWorld t;
    t.world.scripts().add<Selector>("Selector");
    GameObject& garage = t.world.create_object("Garage");
    garage.add_script<Selector>();
    Button& button = t.world.create_object("Next").add_component<Button>();
    button.add_call(call(garage, "NextCar"));
    t.world.destroy(garage.ref());
    // Destruction is requested above and has taken effect after a frame, which the next check
    // confirms. From here on `garage` must not be used.
    t.frames(1);
    ASSERT_EQ(t.world.find("Garage"), nullptr);

    // The click still counts as made, although its only call is skipped.
    EXPECT_TRUE(button.click());
    EXPECT_TRUE(button.click());
    const std::string gone =
        "Button on \"Next\" in on_click: the object of call 1 (Selector.NextCar) is gone; skipped";
    EXPECT_EQ(t.log->texts(), (std::vector<std::string>{gone, gone}));
    // The comparison above ignores levels, so this adds that both lines are warnings.
    EXPECT_EQ(t.log->texts(LogLevel::kWarning).size(), 2u);
}

TEST(ButtonBindings, ACopyOfATemplateCallsIntoTheCopyAndOutsideObjectsStayShared) {
    TestWorld t;
    t.world.scripts().add<Selector>("Selector");
    GameObject& lobby = t.world.create_object("Lobby");
    lobby.add_script<Selector>();
    GameObject& menu = t.world.create_template("Menu");
    menu.add_script<Selector>();
    GameObject& lid = t.world.create_template("Lid");
    lid.set_parent(&menu, false);
    GameObject& next = t.world.create_template("Next");
    next.set_parent(&menu, false);
    Button& original = next.add_component<Button>();
    // Both the target and the argument lie inside the template, so both have to be redirected in a
    // copy. The second call goes to an object outside it and must stay as it is.
    original.add_call(call(menu, "Toggle", lid.ref()));
    original.add_call(call(lobby, "NextCar"));

    GameObject& first = t.world.instantiate(menu.ref());
    // Copies are renamed so that the log tells them apart; log lines and paths are built from an
    // object's current name.
    first.set_name("First");
    GameObject& second = t.world.instantiate(menu.ref());
    second.set_name("Second");
    Button* copy = second.find_child("Next")->get_component<Button>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->calls().size(), 2u);
    // The call stored in the copy points to the copy's own root, found at the same place in the
    // tree as the template's.
    EXPECT_EQ(copy->calls()[0].target.get(), &second);
    EXPECT_EQ(copy->calls()[1].target.get(), &lobby);

    copy->click();
    first.find_child("Next")->get_component<Button>()->click();
    // "Second/Lid" shows that the object argument was redirected along with the target. Both
    // copies reach the same Lobby.
    EXPECT_EQ(t.log->texts(), (std::vector<std::string>{"Second: Toggle Second/Lid", "Lobby: NextCar",
                                                        "First: Toggle First/Lid", "Lobby: NextCar"}));
    // Making copies must leave the template's own calls alone, or later copies would point into an
    // earlier one.
    EXPECT_EQ(original.calls()[0].target.get(), &menu);
}

}  // namespace
}  // namespace hw

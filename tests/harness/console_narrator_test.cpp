// The narrator on a world built in code: panels shown and hidden (and which objects count as
// panels), coins, time scale, scene loads and a quit, each told once in order; and in a small level,
// the mission triggers taken, coins picked up, hits, and the wanted state.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "harness/interface_view.h"
#include "harness/narrator.h"
#include "harness/transcript.h"
#include "levels/Health.h"
#include "levels/khon.h"
#include "levels/timergame.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/progress_keys.h"
#include "support/test_world.h"

namespace hw {
namespace {

/// A canvas with a menu (a box inside it, a button and a label), a hidden finish panel, a deep
/// object, a notice outside the canvas and a world object.
void build_interface(World& world) {
    // The objects that the cases switch on start hidden, since the narrator speaks only of
    // changes. Menu and Box start visible so that they can be hidden.
    GameObject& canvas = world.create_object("Canvas");
    canvas.add_component<RectTransform>();
    GameObject& menu = world.create_object("Menu");
    menu.set_parent(&canvas);
    GameObject& box = world.create_object("Box");
    box.set_parent(&menu);
    // Deep sits one level below Box, the deepest object here whose hiding is told, so it marks the
    // depth at which the narrator falls silent.
    GameObject& deep = world.create_object("Deep");
    deep.set_parent(&box);
    deep.set_active(false);
    GameObject& play = world.create_object("Play");
    play.set_parent(&menu);
    play.add_component<Button>();
    play.set_active(false);
    GameObject& title = world.create_object("Title");
    title.set_parent(&canvas);
    title.add_component<Text>();
    title.set_active(false);
    GameObject& finish = world.create_object("Finish");
    finish.set_parent(&canvas);
    finish.set_active(false);
    // This notice and Tree/Branch both lie outside the canvas, yet only the notice is told when it
    // is shown. The pair fixes that difference.
    GameObject& notice = world.create_object("Mission Notice");
    notice.set_active(false);
    GameObject& tree = world.create_object("Tree");
    GameObject& branch = world.create_object("Branch");
    branch.set_parent(&tree);
    branch.set_active(false);
}

// Holds a world with the interface scene running and a narrator listening. Tests make their
// changes through `after`, which pairs each change with exactly one frame and hands back only the
// lines that this frame added.
struct NarratedWorld {
    NarratedWorld() : transcript(nullptr) {
        world.set_build_list({"interface", "other"});
        world.add_code_scene("interface", build_interface);
        world.add_code_scene("other", [](World& w) {
            GameObject& canvas = w.create_object("Hud");
            // This canvas has no RectTransform, unlike the one in the first scene; the interface
            // layer is what marks it.
            canvas.set_layer(kInterfaceLayer);
            w.create_object("Panel").set_parent(&canvas);
        });
        world.load_scene("interface");
        // The scene is loaded and stepped once, without any time passing, before the narrator
        // exists. What is visible by then becomes its starting state and is not told as news.
        world.step(0.0f);
        narrator = &world.add_service<Narrator>(std::make_unique<Narrator>(world, transcript));
    }
    /// Runs `change`, then one frame; returns what the narrator said.
    template <class Change>
    std::vector<std::string> after(Change change) {
        // The transcript keeps growing over the whole test, so its length is noted before the
        // change and only the lines beyond it are returned.
        const std::size_t before = transcript.lines().size();
        change();
        world.step(1.0f / 60.0f);
        return {transcript.lines().begin() + static_cast<long>(before), transcript.lines().end()};
    }
    // Looks for the root whose name begins the path and asks it for the rest: "Canvas/Menu/Box" is
    // found as the child "Menu/Box" of "Canvas". A path without a slash must equal a root's own
    // path.
    GameObject& at(const char* path) {
        for (GameObject* root : world.scene_roots()) {
            if (root->path() == path) return *root;
            const std::string name(path);
            // `rfind` from position 0 is a test for a prefix. The slash is part of that prefix, so
            // a root "Canvas" does not answer for "Canvas2/Menu".
            if (name.rfind(root->name() + "/", 0) == 0)
                if (GameObject* found = root->find_child(name.substr(root->name().size() + 1))) return *found;
        }
        // A mistyped path fails the test with its name instead of handing on a null object.
        throw std::runtime_error(std::string("no object ") + path);
    }

    World world;
    Transcript transcript;
    Narrator* narrator = nullptr;
};

using Lines = std::vector<std::string>;

/// A memory store whose writes can be made to stay unsaved, as on a full disk.
class RefusingStore final : public PreferenceStore {
public:
    std::int32_t get_int(std::string_view key) const override { return memory_.get_int(key); }
    void set_int(std::string_view key, std::int32_t value) override {
        // The value is stored even while the store refuses, so the game reads back what it wrote.
        // Refusing only adds the key to the unsaved ones.
        memory_.set_int(key, value);
        // A set keeps each key once, however often it is written while refusing.
        if (refusing) unsaved_.insert(std::string(key));
    }
    std::string get_string(std::string_view key) const override { return memory_.get_string(key); }
    void set_string(std::string_view key, std::string_view value) override {
        memory_.set_string(key, value);
        if (refusing) unsaved_.insert(std::string(key));
    }
    std::vector<std::string> unsaved_keys() const override { return {unsaved_.begin(), unsaved_.end()}; }
    // Returns true when nothing is left unsaved, which includes the case where nothing was
    // waiting. Once the store no longer refuses, a single call clears all waiting keys; writes do
    // not clear them.
    bool retry_unsaved() override {
        if (!refusing) unsaved_.clear();
        return unsaved_.empty();
    }
    bool refusing = false;

private:
    MemoryPreferenceStore memory_;
    std::set<std::string> unsaved_;
};

TEST(ConsoleNarrator, TellsOnceThatProgressIsNotSavedAndOnceThatItIsAgain) {
    NarratedWorld t;
    auto store = std::make_unique<RefusingStore>();
    // The reference is taken before the pointer is moved into the world. Moving a unique_ptr
    // leaves the object where it is, so the test can go on switching it.
    RefusingStore& refusing = *store;
    t.world.set_prefs(std::move(store));
    const Lines not_saved = {
        "   notice: your progress is not being saved right now; play on, the game keeps trying"};
    refusing.refusing = true;
    EXPECT_EQ(t.after([&] { t.world.prefs().set_int("CarID", 1); }), not_saved);
    // A second unsaved key in the same spell of trouble adds no second notice.
    EXPECT_EQ(t.after([&] { t.world.prefs().set_string("Level1", "On"); }), Lines{});
    refusing.refusing = false;
    // Clearing the flag alone leaves the keys unsaved. The retry is what empties the set, and with
    // it comes the good news.
    EXPECT_EQ(t.after([&] { t.world.prefs().retry_unsaved(); }),
              Lines{"   notice: your progress is being saved again"});
    EXPECT_EQ(t.after([&] { t.world.prefs().set_int("CarID", 2); }), Lines{});
    refusing.refusing = true;
    // The notice is told once per spell, not once per game: after a recovery, new trouble is told
    // again.
    EXPECT_EQ(t.after([&] { t.world.prefs().set_int("CarID", 3); }), not_saved);
}

TEST(ConsoleNarrator, StartsSilentAndTellsOnlyWhatChanges) {
    NarratedWorld t;
    EXPECT_TRUE(t.transcript.lines().empty());
    EXPECT_EQ(t.after([] {}), Lines{});
    // Three panels are up from the start, yet the transcript is empty, so the narrator took them
    // as given. Deep and Finish are hidden and therefore missing from the list.
    EXPECT_EQ(visible_panels(t.world), (Lines{"Canvas", "Canvas/Menu", "Canvas/Menu/Box"}));
}

// The switches are applied in order within a single frame. `told` is the complete output expected,
// so an empty list means that the narrator must stay silent.
struct SwitchCase {
    const char* what;
    std::vector<std::pair<const char*, bool>> switches;
    Lines told;
};

// Hiding the whole canvas gives one line, although Menu and Box vanish with it. A panel switched
// on and off again within the frame gives none, so what counts is the state the frame ends with.
TEST(ConsoleNarrator, TellsPanelsShownAndHiddenButNotTheirInsidesOrControls) {
    const std::vector<SwitchCase> cases = {
        {"a panel", {{"Canvas/Finish", true}}, {"   shows Canvas/Finish"}},
        {"swap",
         {{"Canvas/Menu", false}, {"Canvas/Finish", true}},
         {"   hides Canvas/Menu", "   shows Canvas/Finish"}},
        {"panel inside a panel", {{"Canvas/Menu/Box", false}}, {"   hides Canvas/Menu/Box"}},
        {"the canvas", {{"Canvas", false}}, {"   hides Canvas"}},
        {"too deep", {{"Canvas/Menu/Box/Deep", true}}, {}},
        {"a button", {{"Canvas/Menu/Play", true}}, {}},
        {"a label", {{"Canvas/Title", true}}, {}},
        {"a notice anywhere", {{"Mission Notice", true}}, {"   shows Mission Notice"}},
        {"a world object", {{"Tree/Branch", true}}, {}},
        {"on and off in one frame", {{"Canvas/Finish", true}, {"Canvas/Finish", false}}, {}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh world, so the switches of one cannot change the starting state of
        // the next.
        NarratedWorld t;
        EXPECT_EQ(t.after([&] {
            for (const auto& [path, on] : c.switches)
                t.at(path).set_active(on);
        }),
                  c.told);
    }
}

TEST(ConsoleNarrator, TellsCoinsTimeScaleScenesAndQuit) {
    NarratedWorld t;
    EXPECT_EQ(t.after([&] { progress::add_coins(t.world.prefs(), 500); }),
              (Lines{"   coins 0 -> 500 (+500)"}));
    EXPECT_EQ(t.after([&] { progress::add_coins(t.world.prefs(), -120); }),
              (Lines{"   coins 500 -> 380 (-120)"}));
    // Coins are compared from frame to frame: +20 and -20 within one frame end at 380 again, so
    // there is nothing to tell.
    EXPECT_EQ(t.after([&] {
        progress::add_coins(t.world.prefs(), 20);
        progress::add_coins(t.world.prefs(), -20);
    }),
              Lines{});
    // Time scale is told change by change, not by the frame's end: it goes from 1 to 0.05 and back
    // within one frame, and both steps are told. Setting 0.05 a second time is no change.
    EXPECT_EQ(t.after([&] {
        t.world.set_time_scale(0.05f);
        t.world.set_time_scale(0.05f);
        t.world.set_time_scale(1.0f);
    }),
              (Lines{"   time scale 1 -> 0.05", "   time scale 0.05 -> 1"}));
    // The old scene's panels go without a "hides" line, and Panel is not named because it appears
    // inside Hud, which is told.
    EXPECT_EQ(t.after([&] { t.world.load_scene("other"); }), (Lines{"== scene \"other\"", "   shows Hud"}));
    EXPECT_EQ(t.after([&] { t.world.request_quit(); }), (Lines{"   the game asks to quit"}));
    EXPECT_EQ(t.after([] {}), Lines{});
}

/// Stands in for a trigger script of the level: only its class name matters to the narrator.
template <int Kind>
class NamedMarker final : public Script {
public:
    // The markers carry no data, so there is nothing to visit.
    template <class V>
    void fields(V&) {}
};

/// A level: the player's car with its health and lives, a course of start, checkpoint and finish,
/// and a coin.
struct LevelWorld {
    LevelWorld() : transcript(nullptr) {
        // The number in the template makes four separate types, so that each can be registered
        // under its own class name. The names must keep exactly this spelling, because the
        // narrator goes by them.
        world.scripts().add<NamedMarker<0>>("checpointstart");
        world.scripts().add<NamedMarker<1>>("checpoint");
        world.scripts().add<NamedMarker<2>>("finishing");
        world.scripts().add<NamedMarker<3>>("coin");
        world.set_build_list({"level"});
        world.add_code_scene("level", [](World& w) {
            GameObject& car = w.create_object("Car");
            car.set_tag("Player");
            car.add_component<Rigidbody>();
            car.add_script<Health>();
            car.add_script<khon>();
            GameObject& course = w.create_object("Course");
            for (const char* name : {"Start", "Checkpoint", "Finish"})
                w.create_object(name).set_parent(&course);
            course.find_child("Start")->add_script<NamedMarker<0>>();
            course.find_child("Checkpoint")->add_script<NamedMarker<1>>();
            course.find_child("Finish")->add_script<NamedMarker<2>>();
            // The coin stands outside Course, so hiding the course does not touch it.
            GameObject& coin = w.create_object("Coin 1");
            coin.add_script<NamedMarker<3>>();
        });
        world.load_scene("level");
        world.step(0.0f);
        narrator = &world.add_service<Narrator>(std::make_unique<Narrator>(world, transcript));
        // One more frame runs with the narrator in place, so anything it says on first seeing the
        // level stays out of what `after` returns.
        world.step(1.0f / 60.0f);
    }
    template <class Change>
    Lines after(Change change) {
        const std::size_t before = transcript.lines().size();
        change();
        world.step(1.0f / 60.0f);
        return {transcript.lines().begin() + static_cast<long>(before), transcript.lines().end()};
    }
    // The result is dereferenced directly, so the path must name an object that the world can find
    // at that moment.
    GameObject& at(const char* path) { return *world.find(path); }
    // The component is looked up on every call instead of being kept, so after a scene load it
    // belongs to the new car.
    Health& health() { return *at("Car").get_component<Health>(); }
    khon& lives() { return *at("Car").get_component<khon>(); }

    World world;
    Transcript transcript;
    Narrator* narrator = nullptr;
};

TEST(ConsoleNarrator, TellsTriggersTakenCoinsPickedUpHitsAndTheWantedState) {
    LevelWorld t;
    EXPECT_EQ(t.after([&] { t.at("Course/Start").set_active(false); }),
              (Lines{"   start taken: Course/Start"}));
    EXPECT_EQ(t.after([&] { t.at("Course/Checkpoint").set_active(false); }),
              (Lines{"   checkpoint taken: Course/Checkpoint"}));
    // A trigger that is destroyed counts as taken just like one that is switched off, and the coin
    // below goes the same way.
    EXPECT_EQ(t.after([&] { t.world.destroy(t.at("Course/Finish").ref()); }),
              (Lines{"   finish taken: Course/Finish"}));
    EXPECT_EQ(t.after([&] { t.world.destroy(t.at("Coin 1").ref()); }), (Lines{"   coin picked up: Coin 1"}));
    EXPECT_EQ(t.after([&] { t.at("Course").set_active(false); }), Lines{})
        << "a course hidden as a whole was not taken";
    // The starting health is read from the component, so the expected line holds whatever value
    // the car begins with.
    const int full = t.health().CurrentHealth;
    EXPECT_EQ(t.after([&] { t.health().CurrentHealth -= 15; }),
              (Lines{"   hit: health " + std::to_string(full) + " -> " + std::to_string(full - 15)}));
    // Lives are told from `tedadbarkhord`, which starts at 3 here.
    EXPECT_EQ(t.after([&] { t.lives().tedadbarkhord = 2; }), (Lines{"   hit: lives 3 -> 2"}));
    EXPECT_EQ(t.after([&] { t.health().CurrentHealth += 15; }), Lines{}) << "healing is no hit";
    // The wanted state lives in the preferences: going from 0 to 1 is told as being wanted, and
    // going back to 0 as the fine being paid.
    EXPECT_EQ(t.after([&] { t.world.prefs().set_int(progress::kWantedKey, 1); }),
              (Lines{"   wanted: the police are after you"}));
    EXPECT_EQ(t.after([&] { t.world.prefs().set_int(progress::kWantedKey, 0); }),
              (Lines{"   fine paid: no longer wanted"}));
    const Lines reload = t.after([&] { t.world.load_scene("level"); });
    // The load tells lines of its own, so the output is searched for the word "taken" instead of
    // being compared as a whole.
    EXPECT_EQ(std::count_if(reload.begin(), reload.end(),
                            [](const std::string& line) { return line.find("taken") != std::string::npos; }),
              0)
        << "unloading the scene takes no trigger";
}

TEST(ConsoleNarrator, AClockRunningOutAfterTheLastCheckpointClosesTheFinishWithoutTakingIt) {
    LevelWorld t;
    // This takes the level's only checkpoint. Its line is covered by the test above, so the result
    // is dropped.
    t.after([&] { t.at("Course/Checkpoint").set_active(false); });
    GameObject& holder = t.world.create_object("Clock");
    timergame& clock = holder.add_script<timergame>();
    GameObject& finish = t.at("Course/Finish");
    clock.finish = finish;
    clock.timer = holder;
    // Every other object the clock refers to gets a stand-alone one of its own, so whatever the
    // clock switches there leaves the car and the course alone.
    for (ObjectRef* other : {&clock.gameover, &clock.levelschecpoin, &clock.thislevel, &clock.asli})
        *other = t.world.create_object("Other");
    clock.startText = t.world.create_object("Label").add_component<Text>();
    // 0.01 seconds is less than one frame of 1/60, about 0.0167, so the single frame below is
    // enough to run the clock out.
    clock.timeLeft = 0.01f;
    const Lines told = t.after([] {});
    // Without this check the test would also pass if the clock had never touched the finish, as
    // there would be no "finish taken" line then either.
    EXPECT_FALSE(finish.active_self()) << "the clock closed the open finish";
    EXPECT_NE(std::find(told.begin(), told.end(), "   time ran out: Clock"), told.end());
    EXPECT_EQ(
        std::count_if(told.begin(), told.end(),
                      [](const std::string& line) { return line.find("finish taken") != std::string::npos; }),
        0);

    // A fresh level, where start and checkpoint are still active and no clock runs. Here the
    // finish is switched off directly, and not a single line may follow.
    LevelWorld closed;
    EXPECT_EQ(closed.after([&] { closed.at("Course/Finish").set_active(false); }), Lines{})
        << "a finish switched off by anything but its own trigger is no finish";
}

}  // namespace
}  // namespace hw

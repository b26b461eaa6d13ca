/*
 * Gives console tests a complete small game without touching a saved store. TestContent serves two
 * scenes from memory and everything else from the bundled folder, and ConsoleWorld loads the first
 * scene through it, having registered the script names the scene refers to. Tests then send
 * command lines through run(), read the answers with said(), and look at InputProbe for what those
 * commands did to the game's input. The registrations and the scene source must come before the
 * scene is loaded.
 */
#pragma once
// The console's test world: a menu canvas, flat ground, the bundled hatchback, a few targets and a
// three-trigger course, with a probe of what the game's input reads each frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_sinks.h"
#include "engine/input/input_service.h"
#include "engine/install_services.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/settings/settings.h"
#include "harness/console_commands.h"
#include "harness/transcript.h"
#include "platform/input.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "platform/world.h"

namespace hw::console_test {

// Tests rely on these names and positions. The course runs through Start, Checkpoint and Finish at
// z 25, 55 and 85; the last two begin inactive and are switched on by the gate before them. The
// script names must match those registered in ConsoleWorld.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Canvas", "layer": "UI",
   "components": [{"class": "RectTransform", "size": [1280, 720], "pivot": [0, 0]}],
   "children": [
     {"name": "Menu", "children": [
       {"name": "Start", "position": [100, 100, 0],
        "components": [{"class": "RectTransform", "size": [200, 60], "pivot": [0, 0]}, {"class": "Button"}],
        "children": [{"name": "Label", "components": [{"class": "Text", "text": "Start race"}]}]},
       {"name": "Locked", "components": [{"class": "Button", "interactable": false},
                                         {"class": "Text", "text": "Locked"}]}]},
     {"name": "Finish", "active": false},
     {"name": "Coins", "components": [{"class": "Text", "text": "0"}]},
     {"name": "Volume", "components": [{"class": "Slider", "min_value": 0, "max_value": 2, "value": 1}]}]},
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "size": [600, 1, 600]}]},
  {"template": "Car Hatch", "name": "Car", "position": [0, 0.5, 0]},
  {"name": "Flag", "position": [0, 0, 40]},
  {"name": "Gate", "position": [-25, 2, 30],
   "components": [{"class": "BoxCollider", "is_trigger": true, "size": [10, 4, 10]}],
   "scripts": [{"class": "Test gate"}]},
  {"name": "Course", "children": [
    {"name": "Start", "position": [0, 2, 25],
     "components": [{"class": "BoxCollider", "is_trigger": true, "size": [10, 4, 2]}],
     "scripts": [{"class": "checpointstart", "next": "Course/Checkpoint"}]},
    {"name": "Checkpoint", "active": false, "position": [20, 2, 55],
     "components": [{"class": "BoxCollider", "is_trigger": true, "size": [10, 4, 2]}],
     "scripts": [{"class": "checpoint", "next": "Course/Finish"}]},
    {"name": "Finish", "active": false, "position": [0, 2, 85],
     "components": [{"class": "BoxCollider", "is_trigger": true, "size": [10, 4, 2]}],
     "scripts": [{"class": "finishing", "next": "Canvas/Finish"}]}]}
]})";

// The second entry of the build list: small, and without a car or a course, so that a change of
// scene is easy to tell.
constexpr const char* kNextScene = R"({"objects": [
  {"name": "Canvas", "layer": "UI", "children": [{"name": "Garage"}]}
]})";

/// A trigger of the test course: when the player's car enters it switches itself off and `next` on.
template <int Kind>
class TestGate final : public Script {
public:
    // The object to switch on, given as a path in the scene. "Test gate" names none and therefore
    // only switches itself off.
    ObjectRef next;

    // The name passed here is the key read from the scene's script entry, so it must stay "next"
    // as in kMenuScene.
    template <class V>
    void fields(V& v) {
        v("next", next);
    }
    void on_trigger_enter(Collider& other) {
        // The collider that enters may sit on a child of the car, so the tag is looked up on the
        // root object.
        if (!other.game_object().root().compare_tag("Player")) return;
        // Switching itself off makes the gate fire once; driving back through it does nothing
        // until something switches it on again.
        game_object().set_active(false);
        if (GameObject* shown = next.get()) shown->set_active(true);
    }
};

/// Records what the game's input reads each frame.
class InputProbe final : public Script {
public:
    // Runs once a frame. Counters and totals grow over the whole test, while the plain values hold
    // only the latest frame, so a key pressed and released between two checks shows up in the
    // counters alone.
    void update() {
        const Input* input = world().service<Input>();
        if (!input) return;
        key_w = input->get_key(KeyCode::kW);
        jump = input->get_button("Jump");
        mouse_right = input->get_mouse_button(1);
        key_d = input->get_key(KeyCode::kD);
        vertical = input->get_axis("Vertical");
        horizontal = input->get_axis("Horizontal");
        if (key_w) ++frames_with_w;
        if (key_w && key_d) ++frames_with_w_and_d;
        most_touches = std::max(most_touches, input->touch_count());
        if (input->touch_count() > 0 && input->touch(0).phase == TouchPhase::kMoved) ++frames_touch_moved;
        if (input->touch_count() > 0 && input->touch(0).phase == TouchPhase::kEnded) ++touch_ends;
        // Horizontal distance between the first two touches. It is left as it was when fewer than
        // two remain, so a test can still read it after the fingers have lifted.
        if (input->touch_count() >= 2)
            spread = std::abs(input->touch(1).position.x - input->touch(0).position.x);
        // Summed because the axis gives one frame's movement, which the next frame would
        // overwrite.
        mouse_x_total += input->get_axis("Mouse X");
        if (input->get_mouse_button(0)) ++frames_mouse_left;
        scroll_total += input->get_axis("Mouse ScrollWheel");
        mouse_position = input->mouse_position();
    }
    bool key_w = false;
    bool key_d = false;
    bool jump = false;
    bool mouse_right = false;
    float vertical = 0.0f;
    float horizontal = 0.0f;
    int frames_with_w = 0;
    int frames_with_w_and_d = 0;
    int most_touches = 0;
    int frames_touch_moved = 0;
    int touch_ends = 0;
    float spread = 0.0f;
    float mouse_x_total = 0.0f;
    int frames_mouse_left = 0;
    float scroll_total = 0.0f;
    Vector2 mouse_position;
};

/// The test scenes, over the bundled templates and materials.
class TestContent final : public ContentFiles {
public:
    TestContent() : disk_(std::filesystem::path(HARVELWIND_CONTENT_DIR)) {
        memory_.put("scenes/console test.json", kMenuScene);
        memory_.put("scenes/console next.json", kNextScene);
    }
    // Memory is asked first, so a test scene wins over a file of the same path; templates and
    // materials fall through to the disk.
    std::optional<std::string> read(const std::string& relative, std::size_t max_bytes,
                                    std::string& error) const override {
        if (memory_.exists(relative)) return memory_.read(relative, max_bytes, error);
        return disk_.read(relative, max_bytes, error);
    }
    bool exists(const std::string& relative) const override {
        return memory_.exists(relative) || disk_.exists(relative);
    }
    // Lists the disk alone: the two scenes held in memory can be read by name but do not appear
    // here.
    std::vector<std::string> list(const std::string& folder) const override { return disk_.list(folder); }

private:
    MemoryContentFiles memory_;
    DiskContentFiles disk_;
};

struct ConsoleWorld {
    ConsoleWorld() : world(TimeSettings{}, std::make_unique<MemoryPreferenceStore>()), transcript(nullptr) {
        // The sink is added before anything is loaded, so that whatever goes wrong while loading
        // can be printed by the check on the scene's name.
        log = std::make_shared<CaptureLogSink>();
        world.log().add_sink(log);
        world.set_build_list({"console test", "console next"});
        Settings settings;
        settings.build_list = world.build_list();
        install_services(world, settings, ServiceOptions{true, false});
        // One template, four types: the differing Kind lets each script name be registered with a
        // type of its own.
        world.scripts().add<TestGate<0>>("Test gate");
        world.scripts().add<TestGate<1>>("checpointstart");
        world.scripts().add<TestGate<2>>("checpoint");
        world.scripts().add<TestGate<3>>("finishing");
        world.add_scene_source(std::make_shared<FileSceneSource>(std::make_shared<TestContent>()));
        world.load_scene("console test");
        world.step(0.0f);
        // An ASSERT cannot be used here, since it returns from the enclosing function and a
        // constructor does not allow that.
        EXPECT_EQ(world.scene_name(), "console test") << ::testing::PrintToString(log->texts());
        // Held until the constructor ends, so it covers both the creation of the object and the
        // adding of its script.
        auto scope = world.build_scope();
        probe = &world.create_object("Probe").add_script<InputProbe>();
    }

    /// Runs `line` and returns its result; the transcript keeps what it said.
    CommandResult run(const std::string& line) { return console.run_line(line); }
    /// The transcript lines said since the last call.
    std::vector<std::string> said() {
        // Starts at the first line not yet handed out. With 5 lines seen and 8 in the transcript
        // it returns the last 3 and moves the mark to 8.
        std::vector<std::string> lines(transcript.lines().begin() + static_cast<long>(seen),
                                       transcript.lines().end());
        seen = transcript.lines().size();
        return lines;
    }
    // The path must name an object that has a Button; neither lookup is checked.
    Button& button(const char* path) { return *world.find(path)->get_component<Button>(); }

    World world;
    std::shared_ptr<CaptureLogSink> log;
    Transcript transcript;
    // Takes the world and the transcript, so it must stay declared below them: members are
    // initialized in the order of declaration.
    Console console{world, transcript};
    InputProbe* probe = nullptr;
    std::size_t seen = 0;
};

}  // namespace hw::console_test

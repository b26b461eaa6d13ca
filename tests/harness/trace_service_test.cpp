// The play trace: the lines a scene author reads for scene loads, objects switched, time scale
// changes and store writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/memory_preference_store.h"
#include "harness/trace.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Plays a little finish: on start it shows the finish panel, pays out, unlocks the next level
/// and slows the game down.
class FinishShow final : public Script {
public:
    // The order of these steps is the order of the trace lines the test expects, so moving one of
    // them changes the expected list as well.
    void start() {
        GameObject* panel = world().find("Canvas");
        if (panel == nullptr) return;
        panel->find_child("Finish")->set_active(true);
        world().set_time_scale(0.02f);
        PreferenceStore& store = world().prefs();
        // The test stores 500 beforehand, so this writes 500 + 1500 = 2000.
        store.set_int("AllScore", store.get_int("AllScore") + 1500);
        store.set_string("Level1", "On");
        game_object().set_active(false);
    }
};

/// A world with a two-scene build list whose second scene runs FinishShow, traced into `lines`.
struct TraceFixture : ::testing::Test {
    TraceFixture() {
        t.world.set_build_list({"start", "garage"});
        t.world.add_code_scene("start", [](World& w) { w.create_object("Logo"); });
        t.world.add_code_scene("garage", [](World& w) {
            GameObject& canvas = w.create_object("Canvas");
            GameObject& finish = w.create_object("Finish");
            finish.set_parent(&canvas, false);
            // Switched off while the scene is being built. The expected trace has no line for it:
            // the scene's "loaded" line is followed directly by the panel going on.
            finish.set_active(false);
            w.create_object("Mission 1").add_script<FinishShow>();
        });
        // The line arrives as a view, so it is copied into a string to outlive the call.
        install_trace(t.world, [this](std::string_view line) { lines.emplace_back(line); });
    }
    TestWorld t;
    std::vector<std::string> lines;
};

TEST_F(TraceFixture, OneLinePerEventInTheOrderTheyHappen) {
    // Written before any scene is loaded, and still traced: the trace covers the store from the
    // moment it is installed.
    t.world.prefs().set_int("AllScore", 500);
    t.world.load_scene("start");
    t.frames(1);
    t.world.load_scene("garage");
    // FinishShow starts within these frames and leaves the time scale at 0.02, which is why the
    // return to 1 below is a change worth a line.
    t.frames(2);
    t.world.set_time_scale(1.0f);

    EXPECT_EQ(lines, (std::vector<std::string>{
                         "trace: store AllScore = 500",
                         "trace: scene \"start\" loaded (index 0)",
                         "trace: scene \"garage\" loaded (index 1)",
                         "trace: on \"Canvas/Finish\"",
                         "trace: time scale 1 -> 0.02",
                         "trace: store AllScore = 2000",
                         "trace: store Level1 = \"On\"",
                         "trace: off \"Mission 1\"",
                         "trace: time scale 0.02 -> 1",
                     }));
    EXPECT_EQ(t.world.prefs().get_int("AllScore"), 2000) << "the traced store still stores";
}

// The trace follows an object's own switch, not whether it is visible: the lock goes off under a
// menu that is off already and still gets its line. The panel between them is never switched and
// gets none.
TEST_F(TraceFixture, SwitchInsideAnInactiveParentIsStillTracedByItsPath) {
    GameObject& menu = t.world.create_object("Menu \"main\"");
    GameObject& panel = t.world.create_object("Panel");
    panel.set_parent(&menu, false);
    GameObject& lock = t.world.create_object("Lock");
    lock.set_parent(&panel, false);
    menu.set_active(false);
    lock.set_active(false);
    // Once the lock is a root, its path is its bare name, so the next line reads "Lock" and not
    // the old full path. Quotes inside a name are escaped, as the menu's lines show.
    lock.set_parent(nullptr, false);
    lock.set_active(true);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "trace: off \"Menu \\\"main\\\"\"",
                         "trace: off \"Menu \\\"main\\\"/Panel/Lock\"",
                         "trace: on \"Lock\"",
                     }));
}

TEST(TraceText, NumbersAreTheShortestExactDecimal) {
    struct Case {
        float value;
        const char* text;
    };
    // The text is the shortest that reads back as the same float. One third needs eight digits,
    // 0.33333334, while 0.02 stays 0.02 although the float is not exactly that.
    const std::vector<Case> cases = {
        {1.0f, "1"},          {0.0f, "0"},    {0.02f, "0.02"}, {0.5f, "0.5"}, {1.0f / 3.0f, "0.33333334"},
        {2.5e-7f, "2.5e-07"}, {100.0f, "100"}};
    for (const Case& c : cases)
        EXPECT_EQ(trace_number(c.value), c.text);
}

TEST(TraceText, StoreWrapperReplacesTheStoreAndKeepsItsContent) {
    World world;
    world.prefs().set_string("not1", "1");
    std::vector<std::string> lines;
    // Installed after "not1" was stored: the old value must still be readable through the wrapper,
    // and only the later write to "Car2" gives a line. Reading gives none.
    trace_store_writes(world, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(world.prefs().get_string("not1"), "1");
    world.prefs().set_int("Car2", 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"trace: store Car2 = 3"}));
}

TEST(TraceText, FileOutputIsOneFlushedLinePerEvent) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // Lives in an inner block so that the world, and the trace writing to the file, are gone
        // before the file is closed.
        World world;
        install_trace(world, out);
        world.set_time_scale(0.0f);
        world.prefs().set_string("parking", "2");
        // C requires a reposition between writing to a stream and reading from it; this also
        // brings the reading back to the first line.
        std::rewind(out);
        char buffer[256] = {};
        const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, out);
        EXPECT_EQ(std::string(buffer, read), "trace: time scale 1 -> 0\ntrace: store parking = \"2\"\n");
    }
    std::fclose(out);
}

}  // namespace
}  // namespace hw

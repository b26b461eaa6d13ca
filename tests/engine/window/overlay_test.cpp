// The developer overlays: the inspector's field texts, and both overlays drawing on each context.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/view/framebuffer_read.h"
#include "engine/window/debug_overlay.h"
#include "engine/window/field_text.h"
#include "platform/game_object.h"
#include "platform/script.h"
#include "window_fixture.h"

namespace hw {
namespace {

/// A script with one field of each kind the inspector shows.
class Gauge final : public Script {
public:
    int laps = 3;
    float speed = 1.5f;
    bool on = true;
    std::string title = "Fuel";
    Vector3 offset{1.0f, 2.0f, 3.0f};
    ObjectRef target;
    // The vector comes last because it takes a line of its own plus one for each element, which
    // would shift the line numbers of fields listed after it.
    std::vector<int> marks{4, 5};

    template <class V>
    void fields(V& v) {
        v("laps", laps);
        v("speed", speed);
        v("on", on);
        v("title", title);
        v("offset", offset);
        v("target", target);
        v("marks", marks);
    }
};

TEST(FieldTexts, ListTheFieldsInDeclaredOrderWithLiveValues) {
    testing::TestWorld t;
    t.world.scripts().add<Gauge>("Gauge");
    GameObject& car = t.world.create_object("Car");
    GameObject& wheel = t.world.create_object("Wheel");
    // The parent gives the wheel its path, which is why the reference reads "Car/Wheel" and not
    // just "Wheel".
    wheel.set_parent(&car);
    Gauge& gauge = t.world.create_object("Dash").add_script<Gauge>();
    gauge.target = wheel;
    using Lines = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(window::field_texts(gauge), (Lines{{"laps", "3"},
                                                 {"speed", "1.5"},
                                                 {"on", "true"},
                                                 {"title", "\"Fuel\""},
                                                 {"offset", "(1, 2, 3)"},
                                                 {"target", "Car/Wheel"},
                                                 {"marks", "[2 items]"},
                                                 {"marks[0]", "4"},
                                                 {"marks[1]", "5"}}));
    gauge.laps = 4;
    // The gauge's reference is left as it is while its target goes away, and a frame runs before
    // it is read. The text must tell such a lost target, "(removed)", from a reference that was
    // never set, "none".
    t.world.destroy(wheel);
    t.frames(1);
    const Lines later = window::field_texts(gauge);
    EXPECT_EQ(later[0].second, "4") << "read live";
    EXPECT_EQ(later[5].second, "(removed)");
    gauge.target = ObjectRef();
    EXPECT_EQ(window::field_texts(gauge)[5].second, "none");
}

/// The same window with the overlays on.
struct OverlayTest : testing::WindowTest, ::testing::WithParamInterface<bool> {
    window::ViewConfig view_config() override {
        window::ViewConfig config = WindowTest::view_config();
        config.overlays = true;
        // The suite's parameter picks the context: false for desktop OpenGL, true for OpenGL ES.
        config.window.gles = GetParam();
        return config;
    }
};

TEST_P(OverlayTest, StatisticsAndInspectorDrawOverTheGame) {
    ASSERT_TRUE(view->overlay().ready());
    GameObject& root = t.world.create_object("Garage");
    t.world.create_object("Door").set_parent(&root);
    // The comma operator presents first and reads after, so this is the picture without overlays
    // that the last check compares against.
    const std::vector<std::uint8_t> plain = (view->present(), view::read_framebuffer(320, 180));
    // The key events are only queued here. The window takes them in the next frame(), so the
    // overlays' state is checked after it.
    push(key(SDL_KEYDOWN, SDLK_F3));
    push(key(SDL_KEYDOWN, SDLK_F1));
    frame();
    EXPECT_TRUE(view->overlay().stats_shown());
    EXPECT_TRUE(view->overlay().inspector_shown());
    EXPECT_FALSE(input->get_key(KeyCode::kF1)) << "the overlay keys are the window's";
    for (int i = 0; i < 3; ++i)
        frame();
    // The overlays are drawn after the frame is read for screenshots, so read what is shown.
    EXPECT_NE(view::read_framebuffer(320, 180), plain);
}

INSTANTIATE_TEST_SUITE_P(Contexts, OverlayTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& context) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the version is written without its dot.
                             return context.param ? "OpenGlEs3" : "OpenGl33Core";
                         });

}  // namespace
}  // namespace hw

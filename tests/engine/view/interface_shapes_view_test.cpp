// The bundled scenes drawn on screens of three shapes (16:9, a phone's 20:9 and 4:3): properties
// of the pictures that a player sees at once, not whole-image comparisons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/ui_service.h"
#include "engine/view/framebuffer_read.h"
#include "engine/view/gl_test_context.h"
#include "engine/view/mesh_library.h"
#include "engine/view/png_writer.h"
#include "engine/view/scene_renderer.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/bundled_game.h"

namespace hw::testing {
namespace {

// Loads a bundled scene at a given screen size, shows or hides parts of its interface, draws it
// and checks both the layout rectangles and the pixels. ShapedScene holds the context, the game
// and the last picture; a test checks ok(), plays a moment, sets up what is visible, calls draw
// and only then counts or reads pixels. Rectangles and pixel coordinates both start at the bottom
// left, so a rectangle from the layout can be used directly to search the picture. The tests run
// once per entry of the shape table.
struct Shape {
    const char* name;
    int width, height;
};

// The ratios are about 1.78, 2.22 and 1.33. The names end up in test names and picture file names,
// so they hold only letters and digits.
constexpr Shape kShapes[] = {{"16x9", 640, 360}, {"20x9", 800, 360}, {"4x3", 640, 480}};

struct Pixel {
    int r, g, b;
};

/// One bundled scene on one screen shape, drawn into a picture of that size.
class ShapedScene {
public:
    ShapedScene(const Shape& shape, const char* scene)
        : shape_(shape), context_(false, shape.width, shape.height) {
        // A constructor cannot use ASSERT, so a failure just leaves loaded_ false, and each test
        // has to check ok() before anything else. The game is not loaded when the context failed.
        if (!context_.ok() || !game_.load(scene)) return;
        ui_ = game_.world->service<UiService>();
        // The interface is laid out for the same size as the framebuffer; otherwise its rectangles
        // would not match the pixels of the picture.
        if (ui_) ui_->set_screen_size({static_cast<float>(shape.width), static_cast<float>(shape.height)});
        loaded_ = ui_ != nullptr;
    }

    bool ok() const { return loaded_; }
    BundledGame& game() { return game_; }
    /// The object at `path` from a root, shown or hidden.
    GameObject* find(std::string_view path) {
        // "Canvas/Asli/Pause" splits into the root "Canvas" and the child path "Asli/Pause". With
        // no slash the whole path is the root's name. The first root with that name decides the
        // result.
        const std::size_t slash = path.find('/');
        const std::string_view root_name = path.substr(0, slash);
        for (GameObject* root : game_.world->scene_roots())
            if (root && root->name() == root_name)
                return slash == std::string_view::npos ? root : root->find_child(path.substr(slash + 1));
        return nullptr;
    }
    /// Shows or hides an object of the scene.
    void show(std::string_view path, bool on = true) {
        // A path that finds nothing is passed over silently, so a renamed object shows up only in
        // later checks.
        if (GameObject* object = find(path)) object->set_active(on);
    }
    /// The object's rectangle on the screen (pixels, origin bottom-left).
    ScreenRect rect(std::string_view path) {
        GameObject* object = find(path);
        const RectTransform* r = object ? object->get_component<RectTransform>() : nullptr;
        return r ? r->screen_rect() : ScreenRect{};
    }

    /// Draws the scene as it is now.
    void draw(const std::string& label) {
        view::MeshLibrary meshes((bundled_content() / "models").string(), &game_.world->log());
        TestFramebuffer framebuffer(shape_.width, shape_.height);
        ASSERT_TRUE(framebuffer.complete());
        // Made anew for every draw, so a second picture of the same scene does not lean on state
        // the first renderer kept.
        view::SceneRenderer renderer(*game_.world, meshes, {});
        std::string error;
        ASSERT_TRUE(renderer.init(error)) << error;
        framebuffer.bind();
        renderer.draw(shape_.width, shape_.height);
        picture_ = view::read_framebuffer(shape_.width, shape_.height);
        if (const char* folder = std::getenv("HARVELWIND_VIEW_TEST_PNG"))
            view::write_png(std::string(folder) + "/" + label + "-" + shape_.name + ".png", shape_.width,
                            shape_.height, picture_, error);
    }
    /// The pixel at (x, y) from the bottom-left corner, as the interface counts.
    Pixel at(int x, int y) const {
        // The picture's rows run from the top down while y counts up. In a 640 by 360 picture, (0,
        // 0) is row 359 and byte 919040. There is no range check: the caller keeps x and y inside
        // the picture, and draw must have filled it.
        const int row = shape_.height - 1 - y;
        const std::size_t i =
            (static_cast<std::size_t>(row) * shape_.width + static_cast<std::size_t>(x)) * 4;
        return {picture_[i], picture_[i + 1], picture_[i + 2]};
    }
    /// Pixels inside `r` for which `wanted` holds.
    template <class Wanted>
    int count(const ScreenRect& r, Wanted wanted) const {
        int n = 0;
        // Edges are cut down to whole pixels and the far edge is left out: x = 10.6 with width 5
        // covers columns 10 to 14. Parts of the rectangle outside the picture are skipped, which
        // keeps at() within range.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (x >= 0 && y >= 0 && x < shape_.width && y < shape_.height && wanted(at(x, y))) ++n;
        return n;
    }
    const Shape& shape() const { return shape_; }

private:
    Shape shape_;
    // Declared before game_, so the context exists before the game loads and is destroyed after
    // it.
    GlTestContext context_;
    BundledGame game_;
    // Borrowed from the game's world, not owned.
    UiService* ui_ = nullptr;
    bool loaded_ = false;
    std::vector<std::uint8_t> picture_;
};

// The slack applies to each channel separately and includes its limits: a wanted red of 46 accepts
// 22 to 70.
bool near(Pixel p, int r, int g, int b, int slack = 24) {
    return std::abs(p.r - r) <= slack && std::abs(p.g - g) <= slack && std::abs(p.b - b) <= slack;
}

// Finds the near-white pixels of label text. Blended letter edges may fall below the limit, so the
// tests ask only for some such pixels, not an exact number.
bool bright(Pixel p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

// Rectangles that merely share an edge do not overlap: one from 0 to 10 and one starting at 10
// give false.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Touching the screen's edge is allowed, but a rectangle of no width counts as off the screen
// wherever it lies.
bool on_screen(const ScreenRect& r, const Shape& s) {
    return r.width > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= s.width && r.y + r.height <= s.height;
}

class InterfaceShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(InterfaceShapes, StartScreenButtonsStandApartWithTheirLabelsDrawn) {
    ShapedScene s(GetParam(), "start");
    ASSERT_TRUE(s.ok());
    s.game().play(0.1f);
    s.draw("start");
    const ScreenRect start = s.rect("Canvas/Start"), menu = s.rect("Canvas/Main menu");
    ASSERT_TRUE(on_screen(start, s.shape()) && on_screen(menu, s.shape()));
    EXPECT_FALSE(overlap(start, menu)) << "Start and Main menu read as one block";
    const auto green = [](Pixel p) { return near(p, 0x2e, 0x7d, 0x32); };
    // A third of the area is enough, since the label covers part of the green.
    EXPECT_GT(s.count(start, green), static_cast<int>(start.width * start.height / 3));
    EXPECT_GT(s.count(menu, green), static_cast<int>(menu.width * menu.height / 3));
    // The strip between the buttons, with Start above Main menu, trimmed by 1.5 pixels at both
    // ends to keep clear of blended edges. If the menu's top is at 140 and Start's bottom at 160,
    // it runs from 141.5 to 158.5.
    const ScreenRect gap{start.x, menu.y + menu.height + 1.5f, start.width,
                         start.y - (menu.y + menu.height) - 3.0f};
    // A strip with no height holds no pixels, so the count of zero below would pass without
    // proving anything.
    ASSERT_GT(gap.height, 2.0f);
    EXPECT_EQ(s.count(gap, green), 0) << "the two green buttons touch";
    EXPECT_GT(s.count(start, bright), 0) << "Start's label is drawn";
}

TEST_P(InterfaceShapes, DrivingViewKeepsPauseInTheTopRightCornerAndTheTimeButtonsTopLeft) {
    ShapedScene s(GetParam(), "DemoGlobalMap");
    ASSERT_TRUE(s.ok());
    s.game().play(0.1f);
    // These are roots of their own, hidden so that they cannot cover the HUD in the picture.
    s.show("Intro", false);
    s.show("Notice", false);
    s.show("Canvas/Asli");
    s.draw("driving");
    const Shape& shape = s.shape();
    const ScreenRect pause = s.rect("Canvas/Asli/Pause"), slow = s.rect("Canvas/Asli/Slow motion");
    ASSERT_TRUE(on_screen(pause, shape) && on_screen(slow, shape));
    // True for screens wider than 19:9. 800 by 360 gives 7200 against 6840 and passes; 640 by 360
    // gives 5760 and does not.
    if (shape.width * 9 > shape.height * 19) {
        EXPECT_GE(pause.x, shape.width * 0.9f)
            << "on a phone's wide screen Pause lies in the right-hand tenth";
    }
    // y counts from the bottom, so the top edge of the button must lie in the upper tenth of the
    // screen.
    EXPECT_GE(pause.y + pause.height, shape.height * 0.9f);
    EXPECT_LE(slow.x, shape.width * 0.05f);
    EXPECT_GE(slow.y + slow.height, shape.height * 0.9f);
    EXPECT_GT(s.count(pause, bright), 0) << "Pause's label is drawn";
    EXPECT_GT(s.count(slow, bright), 0) << "Slow motion's label is drawn";
    const ScreenRect video = s.rect("Canvas/Asli/Free coins loading");
    EXPECT_TRUE(on_screen(video, shape)) << "the coin video's place is cut off";
    // Pause is taken to be 72 canvas units tall, which gives the scale: at 48 pixels, 250 units
    // come to about 167 pixels. Changing the button's height in the scene means changing the 72
    // here.
    const float steering_top = 250.0f * pause.height / 72.0f;  // the pedals' top, 250 canvas units up
    EXPECT_GT(video.y, steering_top) << "the coin video sits where the thumb reaches for the steering";
}

TEST_P(InterfaceShapes, ShopDrawsTheCarsCardBesideTheCarAndAFreeCarReadsFree) {
    ShapedScene s(GetParam(), "shope");
    ASSERT_TRUE(s.ok());
    s.game().play(0.2f);
    s.draw("shop");
    // The card hangs under the car and not under the Canvas root, so it is reached through the
    // car's tag.
    GameObject* car = s.game().world->find_with_tag("Player");
    ASSERT_NE(car, nullptr);
    GameObject* name = car->find_child("Card/Name");
    ASSERT_NE(name, nullptr);
    const ScreenRect card = name->get_component<RectTransform>()->screen_rect();
    ASSERT_TRUE(on_screen(card, s.shape())) << "the car's card is off the screen";
    EXPECT_GT(s.count(card, bright), 10) << "the car's name is not drawn";
    const GameObject* value = s.find("Canvas/Shop/For sale/Price/Value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->get_component<Text>()->text(), "Free");
    EXPECT_FALSE(overlap(s.rect("Canvas/Shop/For sale/Not owned"), s.rect("Canvas/Shop/Buy")));
}

TEST_P(InterfaceShapes, ParkingLevelShowsNoOpaqueFlashBarOverItsHud) {
    ShapedScene s(GetParam(), "park-levels");
    ASSERT_TRUE(s.ok());
    s.game().play(0.1f);
    s.show("Canvas/Asli");
    s.show("Canvas/Flash");
    s.draw("parking");
    const Shape& shape = s.shape();
    const ScreenRect band{0, shape.height * 0.85f, static_cast<float>(shape.width), shape.height * 0.15f};
    // Low red is what tells cyan from white, so the bright labels in the band are not counted.
    const auto cyan = [](Pixel p) { return p.r < 140 && p.g > 200 && p.b > 200; };
    // At most a twentieth of the band may be cyan. At 640 by 360 the band is 54 pixels high, 34560
    // pixels in all, and the count must stay below 1728.
    EXPECT_LT(s.count(band, cyan), static_cast<int>(band.width * band.height / 20))
        << "a cyan bar over the top";
    const ScreenRect pause = s.rect("Canvas/Asli/Pause");
    ASSERT_TRUE(on_screen(pause, shape));
    EXPECT_GT(s.count(pause, bright), 0) << "Pause's label shows through the flash";
    if (shape.width * 9 > shape.height * 19) {
        EXPECT_GE(pause.x, shape.width * 0.9f);
    }
}

TEST_P(InterfaceShapes, APanelDimsTheWholeScreenAndCentresItsBoxOverTheHud) {
    ShapedScene s(GetParam(), "DemoGlobalMap");
    ASSERT_TRUE(s.ok());
    s.game().play(0.1f);
    s.show("Intro", false);
    s.show("Notice", false);
    s.show("Canvas/Asli");
    s.draw("hud");
    const Shape& shape = s.shape();
    const auto brightness = [&](int x, int y) {
        const Pixel p = s.at(x, y);
        return p.r + p.g + p.b;
    };
    // Each point lies two pixels in from both edges: 637 is as far from the last column, 639, as 2
    // is from column 0.
    const int corners[][2] = {
        {2, 2}, {shape.width - 3, 2}, {2, shape.height - 3}, {shape.width - 3, shape.height - 3}};
    // Read before the second draw, which replaces the picture.
    int before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = brightness(corners[i][0], corners[i][1]);
    s.show("Canvas/Pause menu");
    s.draw("pause-menu");
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(brightness(corners[i][0], corners[i][1]), before[i]) << "corner " << i << " is not dimmed";
    const ScreenRect box = s.rect("Canvas/Pause menu/Box");
    EXPECT_NEAR(box.x + box.width / 2, shape.width / 2.0f, 1.0f);
    EXPECT_NEAR(box.y + box.height / 2, shape.height / 2.0f, 1.0f);
    for (const char* button : {"Resume", "Restart", "Garage", "Pay fine"}) {
        const ScreenRect r = s.rect(std::string("Canvas/Pause menu/") + button);
        EXPECT_TRUE(r.x >= box.x && r.y >= box.y && r.x + r.width <= box.x + box.width &&
                    r.y + r.height <= box.y + box.height)
            << button << " lies outside the panel's box";
        EXPECT_GT(s.count(r, bright), 0) << button << "'s label is drawn";
    }
    const ScreenRect pause = s.rect("Canvas/Asli/Pause");
    UiService* ui = s.game().world->service<UiService>();
    // The pause menu is still shown here. A hit on any object at this point fails the check, not
    // just one on Pause itself.
    EXPECT_EQ(ui->click_at({pause.x + pause.width / 2, pause.y + pause.height / 2}), nullptr)
        << "the HUD's Pause takes taps through the pause menu";
}

TEST_P(InterfaceShapes, ParkingFinishAndParkingMenuButtonsStandApartOnTheirBoxes) {
    ShapedScene s(GetParam(), "park-levels");
    ASSERT_TRUE(s.ok());
    s.game().play(0.1f);
    s.show("Canvas/Finish");
    s.draw("parking-finish");
    const ScreenRect restart = s.rect("Canvas/Finish/Restart"), garage = s.rect("Canvas/Finish/Garage");
    EXPECT_FALSE(overlap(restart, garage)) << "Restart and Garage overlap";
    EXPECT_GT(s.count(restart, bright), 0);
    EXPECT_GT(s.count(garage, bright), 0);
    // Two pixels to the right of Restart, just above its bottom edge, where the panel's box should
    // show instead of the lot. The sum of the channels must stay below 360, a mean of 120.
    const Pixel behind =
        s.at(static_cast<int>(restart.x + restart.width + 2), static_cast<int>(restart.y + 2));
    EXPECT_LT(behind.r + behind.g + behind.b, 3 * 120) << "white text on the white lot: the panel has no box";

    // Building this scene makes its own GL context current, so everything drawn for `s` has to be
    // finished by now.
    ShapedScene menu(GetParam(), "maine menu");
    ASSERT_TRUE(menu.ok());
    menu.game().play(0.1f);
    menu.show("Canvas/Parking menu");
    menu.draw("parking-menu");
    const ScreenRect box = menu.rect("Canvas/Parking menu/Box");
    ASSERT_TRUE(on_screen(box, menu.shape()));
    for (int n = 1; n <= 10; ++n) {
        const ScreenRect level = menu.rect("Canvas/Parking menu/Parking " + std::to_string(n));
        EXPECT_TRUE(on_screen(level, menu.shape())) << "Parking " << n;
        // Starting at n + 1 compares each of the 45 pairs once and never a button with itself.
        for (int m = n + 1; m <= 10; ++m)
            EXPECT_FALSE(overlap(level, menu.rect("Canvas/Parking menu/Parking " + std::to_string(m))))
                << "Parking " << n << " and " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, InterfaceShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace hw::testing

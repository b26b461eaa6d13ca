// The interface over the 3D view: rectangles scaled from the reference screen, text, button
// states, slider fills, draw order, the world-space bars, and the window-to-screen mapping.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/ui_service.h"
#include "engine/view/render_fixture.h"
#include "engine/view/screen_mapping.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw::testing {
namespace {

// Widgets are laid out on a reference screen of 1280 x 720 whose y runs upwards, drawn into a
// window of 160 x 90 pixels, and judged by single pixels whose y runs downwards. The scale is 1/8,
// so the reference point (640, 360) is pixel (80, 45) in all these tests. Most of them build a
// canvas, add widgets, draw and then read pixels or the error log. The mapping tests check the
// same conversion by itself and against the buttons that clicks reach.
int brightness(const Rgba& p) {
    return p.r + p.g + p.b;
}

TEST(UiRenderer, ImageCoversExactlyItsRectangleScaledToTheWindow) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    GameObject& canvas = f.canvas();
    // 320 x 160 reference pixels centred at (640, 360): window columns 60..99, rows 35..54 at 1/8 scale.
    f.widget(canvas, Vector2{640, 360}, Vector2{320, 160}).add_component<Image>().set_color(Color::kRed);
    const Picture p = f.draw();
    struct Case {
        int x, y;
        bool inside;
    };
    // Each of the four outside points steps one pixel over a different edge, so a rectangle
    // shifted or grown by a pixel fails.
    for (const Case c : {Case{60, 35, true}, Case{99, 54, true}, Case{80, 45, true}, Case{59, 35, false},
                         Case{100, 54, false}, Case{60, 34, false}, Case{99, 55, false}}) {
        const Rgba px = p.at(c.x, c.y);
        if (c.inside)
            EXPECT_EQ(px.r, 255) << c.x << "," << c.y;
        else
            EXPECT_EQ(px.r, 0) << c.x << "," << c.y;
    }
}

TEST(UiRenderer, PivotPlacesTheRectangle) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    GameObject& canvas = f.canvas();
    // Pivot at the top-right corner: the rectangle lies left of and below (80, 80).
    f.widget(canvas, Vector2{80, 80}, Vector2{80, 80}, Vector2{1, 1})
        .add_component<Image>()
        .set_color(Color::kGreen);
    const Picture p = f.draw();
    // The rectangle runs from 0 to 80 on both reference axes, which is columns 0 to 9 and the
    // bottom ten rows, 80 to 89. The other two points lie just to its right and just above it.
    EXPECT_EQ(p.at(5, 84).g, 255);
    EXPECT_EQ(p.at(11, 84).g, 0);
    EXPECT_EQ(p.at(5, 79).g, 0);
}

TEST(UiRenderer, TextDrawsInItsColourInsideItsRectangle) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    GameObject& canvas = f.canvas();
    // The label spans 320 to 960 across and 240 to 480 up, which is columns 40 to 119 and rows 30
    // to 59, the bounds used in the count below.
    GameObject& label = f.widget(canvas, Vector2{640, 360}, Vector2{640, 240});
    Text& text = label.add_component<Text>("Harvelwind");
    text.set_font_size(96);
    text.set_color(Color::kYellow);
    const Picture p = f.draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const Rgba px = p.at(x, y);
            if (px.r == 0 && px.g == 0) continue;
            EXPECT_EQ(px.b, 0) << "text is yellow";
            // Smoothed glyph edges are darker yellow, so red and green need only match each other,
            // not reach 255.
            EXPECT_NEAR(px.r, px.g, 1);
            if (x >= 40 && x < 120 && y >= 30 && y < 60)
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outside, 0);
}

TEST(UiRenderer, UnreadableFontIsOneErrorAndTextIsSkipped) {
    RenderFixture f(false, "/nonexistent/font.ttf");
    ASSERT_RENDERER_READY(f);
    GameObject& canvas = f.canvas();
    f.widget(canvas, Vector2{640, 360}, Vector2{640, 240}).add_component<Text>("Pause").set_font_size(96);
    f.widget(canvas, Vector2{100, 100}, Vector2{80, 80}).add_component<Image>().set_color(Color::kBlue);
    const Picture p = f.draw();
    // A second frame shows that the font error is not logged again for each draw.
    f.draw();
    EXPECT_EQ(f.tw.log->count(LogLevel::kError), 1u);
    EXPECT_TRUE(f.tw.log->contains("/nonexistent/font.ttf"));
    EXPECT_EQ(brightness(p.at(80, 45)), 0) << "no text without a font";
    // The image is centred at (100, 100), which is 12.5 columns from the left and 77.5 rows from
    // the top.
    EXPECT_EQ(p.at(12, 77).b, 255) << "images still draw";
}

TEST(UiRenderer, ButtonFaceTakesTheTintOfItsState) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    GameObject& canvas = f.canvas();
    GameObject& face = f.widget(canvas, Vector2{640, 360}, Vector2{320, 160});
    face.add_component<Image>();
    Button& button = face.add_component<Button>();
    ButtonColors colors;
    colors.normal = Color::kWhite;
    colors.highlighted = Color::kYellow;
    colors.pressed = Color::kRed;
    colors.disabled = Color{0.78f, 0.78f, 0.78f, 0.5f};
    button.set_colors(colors);
    UiService& ui = *f.tw.world.service<UiService>();
    // The face covers 480 to 800 across and 280 to 440 up, so the first point is its centre and
    // the second lies well outside.
    const Vector2 on{640, 360}, off{10, 10};
    struct Case {
        const char* state;
        Vector2 pointer;
        bool down, interactable;
        Rgba expected;
    };
    // Disabled: 0.78 grey at half alpha over the black background.
    const Case cases[] = {
        {"normal", off, false, true, {255, 255, 255, 255}},
        {"highlighted", on, false, true, {255, 255, 0, 255}},
        {"pressed", on, true, true, {255, 0, 0, 255}},
        {"disabled", on, false, false, {100, 100, 100, 255}},
    };
    for (const Case& c : cases) {
        // The press and hover of the case before would otherwise carry over, above all the press
        // that is never released.
        ui.pointer_cancelled();
        button.set_interactable(c.interactable);
        ui.pointer_moved(c.pointer);
        if (c.down) ui.pointer_down(c.pointer);
        const Rgba px = f.draw().at(80, 45);
        EXPECT_NEAR(px.r, c.expected.r, 2) << c.state;
        EXPECT_NEAR(px.g, c.expected.g, 2) << c.state;
        EXPECT_NEAR(px.b, c.expected.b, 2) << c.state;
    }
}

TEST(UiRenderer, SliderShowsItsValueAsAFill) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    GameObject& canvas = f.canvas();
    GameObject& bar = f.widget(canvas, Vector2{640, 360}, Vector2{640, 80});
    Slider& slider = bar.add_component<Slider>();
    GameObject& fill = f.widget(bar, Vector2{640, 360}, Vector2{640, 80});
    Image& fill_image = fill.add_component<Image>();
    fill_image.set_color(Color::kGreen);
    // The fill is laid out at the bar's full size; from here on the slider's value decides how
    // much of it shows.
    slider.set_fill(Ref<Graphic>(&fill_image));
    slider.set_value(0.5f);
    // The bar spans columns 40..119; half of it is green, the handle sits at 74..85.
    const Picture half = f.draw();
    // Columns 45 and 72 lie left of the handle and 90 right of it, so the handle's own pixels
    // cannot be taken for fill.
    EXPECT_EQ(half.at(45, 45).g, 255);
    EXPECT_EQ(half.at(72, 45).g, 255);
    EXPECT_LT(half.at(90, 45).g, 60);
    EXPECT_GT(brightness(half.at(80, 45)), 600) << "the handle";
    slider.set_value(1.0f);
    // Column 100 lies in the half that was empty at 0.5.
    EXPECT_EQ(f.draw().at(100, 45).g, 255);
}

TEST(UiRenderer, LaterObjectsDrawOverEarlierOnes) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    GameObject& canvas = f.canvas();
    GameObject& back = f.widget(canvas, Vector2{640, 360}, Vector2{320, 160});
    back.add_component<Image>().set_color(Color::kRed);
    // The green square is a child of the red one and covers columns 75 to 84, so column 70 still
    // shows plain red.
    f.widget(back, Vector2{640, 360}, Vector2{80, 80}).add_component<Image>().set_color(Color::kGreen);
    f.widget(canvas, Vector2{800, 360}, Vector2{80, 80})
        .add_component<Image>()
        .set_color(Color{0, 0, 1, 0.5f});
    const Picture p = f.draw();
    EXPECT_EQ(p.at(80, 45).g, 255) << "a child covers its parent";
    EXPECT_EQ(p.at(70, 45).r, 255);
    // Red ends at column 99 and blue starts at column 95, so this pixel lies in both. Half of 255
    // from each gives about 128.
    const Rgba blended = p.at(97, 45);
    EXPECT_NEAR(blended.r, 128, 2) << "half-transparent blue over red";
    EXPECT_NEAR(blended.b, 128, 2);
}

TEST(UiRenderer, BarOnAWorldObjectIsDrawnInTheScene) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    f.camera(Vector3{0, 0, 0});
    GameObject& car = f.tw.world.create_object("Car");
    car.set_position(Vector3{0, 0, 4});
    GameObject& bar = f.tw.world.create_object("Health bar");
    // With false the bar does not keep its old world position, so it lands on the car, 4 m in
    // front of the camera.
    bar.set_parent(&car, false);
    // There is no canvas above this object, so its size is in metres of the world and not in
    // reference pixels.
    bar.add_component<RectTransform>().set_size(Vector2{2.0f, 0.5f});
    bar.add_component<Image>().set_color(Color::kGreen);
    const Picture p = f.draw();
    EXPECT_EQ(p.at(80, 45).g, 255);
    EXPECT_LT(p.at(80, 20).g, 100) << "0.5 m tall at 4 m covers a band, not the screen";
}

TEST(ScreenMapping, MapsWindowPixelsToTheReferenceScreenAndBack) {
    struct Case {
        Vector2 window, window_point, screen_point;
    };
    // The screen keeps its shape and is centred. A window of 1600 x 720 has (1600 - 1280) / 2 =
    // 160 spare columns on each side, and one of 1280 x 1000 has 140 spare rows above and below,
    // so its row 860 is the bottom of the screen.
    const Case cases[] = {
        {{1280, 720}, {0, 0}, {0, 720}},         // top-left corner of an exact window
        {{1280, 720}, {640, 360}, {640, 360}},   // centre
        {{640, 360}, {640, 0}, {1280, 720}},     // half size: top-right
        {{1600, 720}, {160, 720}, {0, 0}},       // wider window: bars left and right
        {{1280, 1000}, {0, 860}, {0, 0}},        // taller window: bars above and below
        {{1280, 1000}, {640, 500}, {640, 360}},  // centre stays the centre
    };
    for (const Case& c : cases) {
        const view::ScreenMapping mapping{c.window, {1280, 720}};
        const Vector2 screen = mapping.window_to_screen(c.window_point);
        EXPECT_NEAR(screen.x, c.screen_point.x, 1e-3f);
        EXPECT_NEAR(screen.y, c.screen_point.y, 1e-3f);
        // Going back must return the starting window point, so the two directions have to use the
        // same scale and margins.
        const Vector2 back = mapping.screen_to_window(screen);
        EXPECT_NEAR(back.x, c.window_point.x, 1e-3f);
        EXPECT_NEAR(back.y, c.window_point.y, 1e-3f);
    }
    // No width and a negative height leave no usable scale to divide by; the result must still be
    // a finite number.
    const view::ScreenMapping degenerate{{0, -5}, {1280, 720}};
    EXPECT_TRUE(std::isfinite(degenerate.window_to_screen(Vector2{0, 0}).x));
}

TEST(ScreenMapping, AClickAtADrawnButtonsPixelsHitsIt) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    GameObject& canvas = f.canvas();
    GameObject& face = f.widget(canvas, Vector2{1140, 650}, Vector2{120, 56});
    face.add_component<Image>().set_color(Color::kRed);
    Button& button = face.add_component<Button>();
    // The picture is taken before the first click, so whatever a click changes in the button
    // cannot alter the pixels compared.
    const Picture p = f.draw();
    const view::ScreenMapping mapping{{RenderFixture::kWidth, RenderFixture::kHeight}, {1280, 720}};
    int clicked_inside = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool red = p.at(x, y).r == 255;
            // The pixel's centre is tested, not its corner. The button's top is at 678: row 5 has
            // its centre at 720 - 44 = 676, inside, but its corner at 680, outside.
            const Vector2 screen = mapping.window_to_screen(Vector2{x + 0.5f, y + 0.5f});
            const bool hit = f.tw.world.service<UiService>()->click_at(screen) == &button;
            EXPECT_EQ(red, hit) << x << "," << y;
            clicked_inside += hit ? 1 : 0;
        }
    // The button covers 15 columns and 7 rows of pixel centres, about 105 hits. Without this
    // check, a picture with no red and a button that is never hit would also agree.
    EXPECT_GT(clicked_inside, 50);
}

}  // namespace
}  // namespace hw::testing

namespace hw::testing {
namespace {

TEST(UiRenderer, RawImagesShowTheirPictureAndABadOneThePlaceholderWithOneLine) {
    RenderFixture f;
    ASSERT_RENDERER_READY(f);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("harvelwind-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Every byte starts at 255 and the loop sets only red, green and blue, so the picture stays
    // opaque.
    std::vector<std::uint8_t> stripes(8 * 8 * 4, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* px = &stripes[static_cast<std::size_t>((y * 8 + x) * 4)];
            px[0] = y < 4 ? 255 : 0;  // top half red, bottom half blue
            px[1] = 0;
            px[2] = y < 4 ? 0 : 255;
        }
    std::string error;
    ASSERT_TRUE(view::write_png((folder / "stripes.png").string(), 8, 8, stripes, error)) << error;
    std::ofstream(folder / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n this is not a picture";
    f.renderer = std::make_unique<view::SceneRenderer>(f.tw.world, f.meshes,
                                                       view::RenderOptions{false, "", folder.string()});
    ASSERT_TRUE(f.renderer->init(error)) << error;

    GameObject& canvas = f.canvas();
    // Each picture 160 x 160 reference pixels: 20 x 20 window pixels at 1/8 scale.
    struct Shown {
        const char* name;
        float x;
        bool readable;
    };
    // One picture is good. The others are a file that does not exist, one that cannot be decoded,
    // a path that leads out of the folder, and a web address.
    const Shown shown[] = {{"stripes.png", 160, true},
                           {"missing.png", 400, false},
                           {"broken.png", 640, false},
                           {"../stripes.png", 880, false},
                           {"https://ads.example/banner.png", 1120, false}};
    for (const Shown& s : shown)
        f.widget(canvas, Vector2{s.x, 360}, Vector2{160, 160}).add_component<RawImage>().set_texture(s.name);
    // Drawing twice gives a repeated error the chance to show in the log count.
    f.draw();
    const Picture p = f.draw();
    for (const Shown& s : shown) {
        const int column = static_cast<int>(s.x / 8.0f);
        // Each picture fills rows 35 to 54, so 39 and 51 lie well inside its upper and lower
        // halves, away from the blend where the colours meet.
        const Rgba top = p.at(column, 45 - 6), bottom = p.at(column, 45 + 6);
        if (s.readable) {
            EXPECT_GT(top.r, 200) << s.name << ": its top half is red";
            EXPECT_LT(top.b, 40) << s.name;
            EXPECT_GT(bottom.b, 200) << s.name << ": its bottom half is blue";
            EXPECT_LT(bottom.r, 40) << s.name;
        } else {
            EXPECT_EQ(top.r, top.g) << s.name << ": the grey placeholder";
            EXPECT_EQ(top.g, top.b) << s.name;
            // The background is black, which would also have equal channels; the brightness shows
            // that something was drawn.
            EXPECT_GT(top.r, 100) << s.name;
        }
        std::size_t lines = 0;
        // The opening quote is part of the search, so a line about "../stripes.png" is not counted
        // for "stripes.png".
        for (const std::string& line : f.tw.log->texts(LogLevel::kError))
            if (line.find(std::string("\"") + s.name + "\"") != std::string::npos) ++lines;
        // A web address shows the placeholder like the other bad names, but without an error line.
        const bool address = std::string(s.name).find("://") != std::string::npos;
        EXPECT_EQ(lines, s.readable || address ? 0u : 1u) << s.name << ": one line however many frames";
    }
    // The renderer was given this folder to read from, so it goes first.
    f.renderer.reset();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hw::testing

// The loading screen's loader: rectangle sizes from the header text, the pivots and the sweep.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/moveAnimation.h"
#include "flow/register_flow_scripts.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Checks the script that sizes two rectangles from the header text and sweeps its object from
// target2 to target1, over and over. The Loader fixture builds the pieces, wires the script's
// references and can leave parts out; the tests then step frames and compare position, pivot,
// sizes and logged errors. Start gives the rectangles a first size from the width and height
// fields, and every update that has a header replaces it. The frame time is exact in binary, so at
// speed 160 a step is exactly 20 units and positions along one axis can be compared without
// tolerance.
constexpr float kFrame = 0.125f;
// The pivot of target2's rectangle after a frame that ends on the way; the one below follows a
// frame in which the loader arrived and was put back.
constexpr Vector2 kSweepPivot{1.0f, 0.0f};
constexpr Vector2 kRestartPivot{0.0f, 0.0f};

/// The loader's pieces: a header label, "textObj" with a rectangle, the two sweep points and the
/// loader itself (starting on target2).
struct Loader {
    // With the defaults the sweep is 100 units along x, which takes five frames of 20.
    struct Options {
        std::string header = "Loading";
        Vector3 target1{100.0f, 0.0f, 0.0f};
        Vector3 target2{0.0f, 0.0f, 0.0f};
        float speed = 160.0f;  // 20 units per frame of kFrame
        bool with_header = true;
        bool with_text_object = true;
        bool target2_is_rectangle = true;
    };

    explicit Loader(const Options& options) {
        register_flow_scripts(t.world.scripts());
        auto scope = t.world.build_scope();
        header = t.world.create_object("Header").add_component<Text>(options.header);
        // Without this object the script's lookup by name in start fails, and text_rect stays
        // unset.
        if (options.with_text_object)
            text_rect = t.world.create_object("textObj").add_component<RectTransform>();
        GameObject& end = t.world.create_object("Target1");
        end.set_position(options.target1);
        GameObject& begin = t.world.create_object("Target2");
        begin.set_position(options.target2);
        if (options.target2_is_rectangle) target2_rect = begin.add_component<RectTransform>();
        GameObject& self = t.world.create_object("Loader");
        self.set_position(options.target2);
        loader = self;
        script = self.add_script<moveAnimation>();
        // Left out, the reference stays unset and each update stops with an error before it
        // resizes anything.
        if (options.with_header) script->headerText = header;
        script->target1 = end;
        script->target2 = begin;
        script->speed = options.speed;
    }

    Vector3 position() const { return loader->position(); }

    TestWorld t;
    Ref<Text> header;
    Ref<RectTransform> text_rect;
    Ref<RectTransform> target2_rect;
    ObjectRef loader;
    Ref<moveAnimation> script;
};

// The width counts UTF-16 units, not bytes or characters: "Loading" gives 7 * 11 = 77, while the
// single emoji is a surrogate pair and gives 2 * 11 = 22. The header text itself must reach myText
// unchanged.
TEST(MoveAnimation, BothRectanglesAreElevenUnitsWidePerUtf16UnitOfTheHeaderAndFortyThreeHigh) {
    struct Case {
        const char* header;
        float width;
    };
    const Case cases[] = {
        {"", 0.0f},
        {"Loading", 77.0f},
        {"\xD8\xAF\xD8\xB1 \xD8\xAD\xD8\xA7\xD9\x84 "
         "\xD8\xA8\xD8\xA7\xD8\xB1\xDA\xAF\xD8\xB0\xD8\xA7\xD8\xB1\xDB\x8C",
         165.0f},                         // "در حال بارگذاری": 15 characters, 28 bytes
        {"\xF0\x9F\x9A\x97", 22.0f},      // one car emoji beyond the BMP: a surrogate pair
        {"GO \xF0\x9F\x9A\x97!", 66.0f},  // 3 + 2 + 1 units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        Loader::Options options;
        options.header = c.header;
        Loader l(options);
        l.t.frames(1, kFrame);
        EXPECT_EQ(l.script->myText, c.header);
        EXPECT_EQ(l.text_rect->size(), (Vector2{c.width, 43.0f}));
        EXPECT_EQ(l.target2_rect->size(), (Vector2{c.width, 43.0f}));
    }
}

TEST(MoveAnimation, WidthsFollowTheHeaderEveryFrameWithTheConfiguredHeight) {
    Loader l(Loader::Options{});
    l.script->height = 50.0f;
    l.t.frames(1, kFrame);
    EXPECT_EQ(l.text_rect->size(), (Vector2{77.0f, 50.0f}));
    // The new text is picked up by the next update: four units make 4 * 11 = 44, and the height
    // keeps the 50 set on the script.
    l.header->set_text("Wait");
    l.t.frames(1, kFrame);
    EXPECT_EQ(l.script->myText, "Wait");
    EXPECT_EQ(l.text_rect->size(), (Vector2{44.0f, 50.0f}));
    EXPECT_EQ(l.target2_rect->size(), (Vector2{44.0f, 50.0f}));
}

TEST(MoveAnimation, SceneStartFindsTextObjAndGivesBothRectanglesTheStartingSize) {
    // Without a header label every frame stops before resizing, so the sizes of the scene start
    // stay visible.
    Loader::Options options;
    options.with_header = false;
    Loader l(options);
    // Set before the first frame, so start already uses it. The 120 would be lost in the first
    // update if there were a header.
    l.script->width = 120.0f;
    l.t.frames(2, kFrame);
    EXPECT_EQ(l.script->textObject.get(), &l.text_rect->game_object());
    EXPECT_EQ(l.script->rTransform.get(), l.text_rect.get());
    EXPECT_EQ(l.script->rTransform2.get(), l.target2_rect.get());
    EXPECT_EQ(l.text_rect->size(), (Vector2{120.0f, 43.0f}));
    EXPECT_EQ(l.target2_rect->size(), (Vector2{120.0f, 43.0f}));
    // Two frames give two equal errors: start succeeds, and a failed update does not keep the next
    // one from running.
    EXPECT_EQ(
        l.t.log->texts(LogLevel::kError),
        (std::vector<std::string>(2, "moveAnimation on \"Loader\" in update: unset component reference")));
}

// Each row is the state after one frame. The fifth step reaches x = 100, but the loader is put
// back within that frame, so 100 is never seen from outside; the sixth row shows the sweep
// beginning again.
TEST(MoveAnimation, SweepsFromTarget2ToTarget1AtSpeedAndJumpsBackOnArrival) {
    Loader l(Loader::Options{});
    struct Frame {
        float x;
        Vector2 pivot;
    };
    const Frame frames[] = {
        {20.0f, kSweepPivot},
        {40.0f, kSweepPivot},
        {60.0f, kSweepPivot},
        {80.0f, kSweepPivot},
        {0.0f, kRestartPivot},  // lands on target1 and is put back on target2 in the
                                // same frame
        {20.0f, kSweepPivot},
    };
    for (const auto& f : frames) {
        l.t.frames(1, kFrame);
        SCOPED_TRACE(l.t.world.frame_count());
        EXPECT_EQ(l.position(), (Vector3{f.x, 0.0f, 0.0f}));
        EXPECT_EQ(l.target2_rect->pivot(), f.pivot);
    }
}

TEST(MoveAnimation, AStepLongerThanTheRemainingDistanceLandsOnTarget1AndRestartsInTheSameFrame) {
    Loader::Options options;
    options.target1 = {3.0f, 4.0f, 0.0f};  // 5 away, the frame's step is 20
    options.target2 = {-1.0f, 2.0f, 7.0f};
    Loader l(options);
    // Moved to the origin, the loader is sqrt(9 + 16) = 5 from target1, so a step of 20 would
    // overshoot. It then has to stand on target2 in all three coordinates, with nothing of the
    // surplus step carried over.
    l.loader->set_position({0.0f, 0.0f, 0.0f});
    l.t.frames(1, kFrame);
    EXPECT_EQ(l.position(), options.target2);
    EXPECT_EQ(l.target2_rect->pivot(), kRestartPivot);
}

// The direction is (0.6, 0, 0.8), so a step of 20 adds 12 to x and 16 to z. After two steps 10
// units remain, less than a step, and the third frame arrives and restarts. The tolerance covers
// rounding in the direction.
TEST(MoveAnimation, MovesAlongTheStraightLineAtAnyAngle) {
    Loader::Options options;
    options.target1 = {30.0f, 0.0f, 40.0f};  // 50 away: 20, then 40, then arrival
    Loader l(options);
    l.t.frames(1, kFrame);
    EXPECT_NEAR(l.position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(l.position().z, 16.0f, 1e-4f);
    l.t.frames(1, kFrame);
    EXPECT_NEAR(l.position().x, 24.0f, 1e-4f);
    EXPECT_NEAR(l.position().z, 32.0f, 1e-4f);
    l.t.frames(1, kFrame);
    EXPECT_EQ(l.position(), options.target2);
}

TEST(MoveAnimation, WithBothTargetsOnOnePointTheLoaderStaysAndEveryFrameEndsOnTheRestartPivot) {
    Loader::Options options;
    options.target1 = {5.0f, 5.0f, 0.0f};
    options.target2 = options.target1;
    Loader l(options);
    for (int i = 0; i < 3; ++i) {
        // Overwritten before each frame, so finding the restart pivot afterwards proves that this
        // frame set it. The position check would also catch a NaN from dividing by the zero
        // distance.
        l.target2_rect->set_pivot({0.5f, 0.5f});
        l.t.frames(1, kFrame);
        EXPECT_EQ(l.position(), options.target1);
        EXPECT_EQ(l.target2_rect->pivot(), kRestartPivot);
    }
}

// Two frames reach x = 40. With no game time passing the step is 0, and since the loader has not
// arrived, the sweep pivot stays too.
TEST(MoveAnimation, StoppedTimeHoldsTheLoaderWhereItIs) {
    Loader l(Loader::Options{});
    l.t.frames(2, kFrame);
    l.t.world.set_time_scale(0.0f);
    l.t.frames(10, kFrame);
    EXPECT_EQ(l.position(), (Vector3{40.0f, 0.0f, 0.0f}));
    EXPECT_EQ(l.target2_rect->pivot(), kSweepPivot);
}

TEST(MoveAnimation, MissingSceneObjectsAreLoggedAndTheLoaderStandsStill) {
    struct Case {
        const char* name;
        bool with_text_object;
        bool target2_is_rectangle;
        const char* first_error;
    };
    const Case cases[] = {
        {"no textObj", false, true, "moveAnimation on \"Loader\" in start: unset object reference"},
        {"target2 without rectangle", true, false,
         "moveAnimation on \"Loader\" in start: unset component reference"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loader::Options options;
        options.with_text_object = c.with_text_object;
        options.target2_is_rectangle = c.target2_is_rectangle;
        Loader l(options);
        l.t.frames(3, kFrame);
        EXPECT_EQ(l.position(), options.target2);
        const auto errors = l.t.log->texts(LogLevel::kError);
        ASSERT_FALSE(errors.empty());
        // Only the first error is fixed, because it names what start missed; later frames may add
        // errors of their own.
        EXPECT_EQ(errors.front(), c.first_error);
    }
}

}  // namespace
}  // namespace hw

// The graphics-quality buttons: the level a click puts in force and the highlight that follows it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/install_render.h"
#include "engine/ui/install_ui.h"
#include "garage/HR_GraphicsLevel.h"
#include "platform/render/quality_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

// Clicks quality buttons and checks two effects that come at different times: the level changes
// within the click, while the highlight moves only when a repeated check runs. The first check
// shows 1 s after the start and the next one 3 s later, which at 0.25 s a frame means frames 5 and
// 17. kFace is the authored colour the buttons return to, and it has to differ from kHighlight or
// highlighted() could not tell the two apart.
constexpr Color kFace{0.3f, 0.3f, 0.8f, 1.0f};
constexpr graphicsLevel kLevels[] = {graphicsLevel::Low, graphicsLevel::Medium, graphicsLevel::High,
                                     graphicsLevel::veryHigh};

/// One quality button per level, faces in kFace, in a world starting at quality `start_level`;
/// frames of 0.25 s.
struct QualityFixture {
    explicit QualityFixture(int start_level) {
        QualityLevels levels;
        // The starting level has to be set before install_render receives the levels, since the
        // tests expect it to be in force from the first frame.
        levels.default_level = start_level;
        install_render(t.world, levels);
        install_ui(t.world);
        auto scope = t.world.build_scope();
        for (graphicsLevel level : kLevels) {
            GameObject& object = t.world.create_object("Quality " + std::string(enum_name(level)));
            // The image and the button are both added before the script, which looks for them in
            // its awake.
            object.add_component<Image>().set_color(kFace);
            Button& button = object.add_component<Button>();
            HR_GraphicsLevel& script = object.add_script<HR_GraphicsLevel>();
            script._graphicsLevel = level;
            button.add_listener(script, &HR_GraphicsLevel::OnClick);
            buttons.push_back(&script);
        }
    }
    QualitySettings& quality() { return *t.world.service<QualitySettings>(); }
    /// Which buttons are highlighted, in level order.
    std::vector<bool> highlighted() const {
        std::vector<bool> out;
        // A button counts as highlighted only if its image has exactly the highlight colour, and
        // the results follow the order of kLevels.
        for (HR_GraphicsLevel* b : buttons)
            out.push_back(b->button->image()->color() == HR_GraphicsLevel::kHighlight);
        return out;
    }
    void frames(int count) { t.frames(count, 0.25f); }

    TestWorld t;
    std::vector<HR_GraphicsLevel*> buttons;
};

TEST(GraphicsLevel, FindsItsButtonAndKeepsTheAuthoredColour) {
    QualityFixture f(2);
    // The fixture assigns neither button nor defButtonColor, so the script must have filled in
    // both itself, and before any frame has run.
    for (HR_GraphicsLevel* b : f.buttons) {
        EXPECT_EQ(b->button.get(), b->game_object().get_component<Button>());
        EXPECT_EQ(b->defButtonColor, kFace);
    }
}

TEST(GraphicsLevel, TheLevelInForceIsHighlightedOneSecondAfterTheStart) {
    struct Case {
        int level;
        std::vector<bool> highlighted;
    };
    // Level 3 is the odd row: veryHigh is in force, yet no button lights up, not even its own.
    const Case cases[] = {
        {0, {true, false, false, false}},
        {1, {false, true, false, false}},
        {2, {false, false, true, false}},
        {3, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        QualityFixture f(c.level);
        // The first frame starts the scripts at time 0, so four frames reach 0.75 s and the fifth
        // reaches 1 s.
        f.frames(4);
        EXPECT_EQ(f.highlighted(), std::vector<bool>(4, false)) << c.level << " at 0.75 s";
        f.frames(1);
        EXPECT_EQ(f.highlighted(), c.highlighted) << c.level << " at 1 s";
        for (std::size_t i = 0; i < f.buttons.size(); ++i) {
            // A button that is not highlighted must show its authored colour, not just some colour
            // other than the highlight.
            if (!c.highlighted[i]) {
                EXPECT_EQ(f.buttons[i]->button->image()->color(), kFace) << c.level << " " << i;
            }
        }
    }
}

TEST(GraphicsLevel, AClickSwitchesAtOnceAndTheHighlightFollowsWithinThreeSeconds) {
    QualityFixture f(2);
    // Five frames reach the check at 1 s, so the next is due at 4 s. After the click, 11 frames
    // get to 3.75 s and the twelfth gets to 4 s.
    f.frames(5);
    ASSERT_EQ(f.highlighted(), (std::vector<bool>{false, false, true, false}));
    ASSERT_TRUE(f.buttons[0]->button->click());
    EXPECT_EQ(f.quality().current_level(), 0);
    EXPECT_TRUE(f.quality().last_change_applied_expensive());
    f.frames(11);
    EXPECT_EQ(f.highlighted(), (std::vector<bool>{false, false, true, false}))
        << "the old button until the check";
    f.frames(1);
    EXPECT_EQ(f.highlighted(), (std::vector<bool>{true, false, false, false})) << "3 s after the last check";

    ASSERT_TRUE(f.buttons[3]->button->click());
    EXPECT_EQ(f.quality().current_level(), 3);
    // Another 3 s bring the next check, which takes the highlight off the first button and gives
    // it to no other.
    f.frames(12);
    EXPECT_EQ(f.highlighted(), std::vector<bool>(4, false)) << "veryHigh is never highlighted";
}

TEST(GraphicsLevel, ALevelOutsideZeroToThreeIsIgnored) {
    QualityFixture f(1);
    // The casts produce values that no enumerator has, one just past each end of the range 0 to 3.
    f.buttons[0]->_graphicsLevel = static_cast<graphicsLevel>(4);
    f.buttons[1]->_graphicsLevel = static_cast<graphicsLevel>(-1);
    f.buttons[0]->OnClick();
    f.buttons[1]->OnClick();
    EXPECT_EQ(f.quality().current_level(), 1);
    EXPECT_TRUE(f.t.log->lines().empty());
}

TEST(GraphicsLevel, AButtonWithoutAnImageIsReportedOnce) {
    TestWorld t;
    install_render(t.world);
    t.world.scripts().add<HR_GraphicsLevel>("HR_GraphicsLevel");
    GameObject& object = t.world.create_object("Bare");
    object.add_component<Button>();
    object.add_script<HR_GraphicsLevel>();
    // No frame is run before this: the error is logged while the script is being added, as "in
    // awake" says.
    EXPECT_EQ(t.log->texts(LogLevel::kError),
              std::vector<std::string>{
                  "HR_GraphicsLevel on \"Bare\" in awake: the button on \"Bare\" has no image"});
}

}  // namespace
}  // namespace hw

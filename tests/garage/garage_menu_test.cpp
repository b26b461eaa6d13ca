// The garage's navigation buttons: the order of their steps and the scenes they load.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/install_ui.h"
#include "garage/garagemenu.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Sits on the loading cover and notes, each time the cover is switched on, how often the click
/// had been played by then, so the order of the two steps shows.
class CoverProbe final : public Component {
public:
    explicit CoverProbe(const AudioSource& click, std::vector<std::uint64_t>& plays_at_cover)
        : click_(click), plays_at_cover_(plays_at_cover) {}
    void on_active_changed(bool active) override {
        if (active) plays_at_cover_.push_back(click_.play_count());
    }
    // A copy refers to the same click and the same vector as its source, so both have to outlive
    // every copy.
    std::unique_ptr<Component> clone(const CloneContext&) const override {
        return std::make_unique<CoverProbe>(click_, plays_at_cover_);
    }

private:
    const AudioSource& click_;
    std::vector<std::uint64_t>& plays_at_cover_;
};

/// The garage with its four buttons; "shope" and "maine menu" are empty scenes.
struct MenuFixture {
    // The scenes are registered first and loaded afterwards. A load takes effect on a later frame,
    // so the frames run here make sure the garage and its pointers exist before a test uses them.
    // The garage lambda captures this, so the fixture must stay at one address.
    MenuFixture() {
        install_ui(t.world);
        t.world.set_build_list({"garage", "shope", "maine menu"});
        t.world.add_code_scene("garage", [this](World& w) { build_garage(w); });
        t.world.add_code_scene("shope", [](World&) {});
        t.world.add_code_scene("maine menu", [](World&) {});
        t.world.load_scene("garage");
        t.frames(2);
    }
    void build_garage(World& w) {
        GameObject& canvas = w.create_object("Canvas");
        // Each button becomes a child of Canvas, which is why the cases address them by paths such
        // as "Canvas/Shop1".
        auto button = [&](const char* name) -> Ref<Button> {
            GameObject& made = w.create_object(name);
            made.set_parent(&canvas);
            return made.add_component<Button>();
        };
        click = &w.create_object("Click").add_component<AudioSource>();
        GameObject& loading = w.create_object("Loading");
        // The cover goes inactive before the probe is added, so the switch the probe notes is the
        // one a button makes and not part of the setup.
        loading.set_active(false);
        loading.add_component<CoverProbe>(*click, plays_at_cover);
        cover = loading;
        garagemenu& menu = w.create_object("GarageMenu").add_script<garagemenu>();
        menu.shope = button("Shop1");
        menu.shope2 = button("Shop2");
        menu.shope3 = button("Shop3");
        menu.back = button("Back");
        menu.loading = loading;
        menu.click = click;
    }
    // Declared before t and so destroyed after it: the probe inside the world holds a reference to
    // this vector.
    std::vector<std::uint64_t> plays_at_cover;
    AudioSource* click = nullptr;
    ObjectRef cover;
    TestWorld t;
};

TEST(GarageMenu, ButtonsLoadTheirScenesWithTheCoverAndClickInOrder) {
    struct Case {
        const char* button;
        const char* scene;
        std::uint64_t plays_when_cover_shows;  ///< 0: cover first, 1: click first
    };
    const Case cases[] = {
        {"Canvas/Shop1", "shope", 0},
        {"Canvas/Shop2", "shope", 0},
        {"Canvas/Shop3", "shope", 0},
        {"Canvas/Back", "maine menu", 1},
    };
    for (const Case& c : cases) {
        // Each button gets a new fixture, because a click leaves the garage and raises the play
        // count.
        MenuFixture f;
        ASSERT_EQ(f.t.world.scene_name(), "garage");
        ASSERT_TRUE(f.t.world.service<UiService>()->click(c.button)) << c.button;
        // Comparing the whole vector also proves that the cover came on exactly once. For Back the
        // click plays first and the probe notes 1; for a shop button the cover comes first and it
        // notes 0, although the count ends at 1 either way.
        EXPECT_EQ(f.plays_at_cover, std::vector<std::uint64_t>{c.plays_when_cover_shows}) << c.button;
        EXPECT_EQ(f.click->play_count(), 1u) << c.button;
        EXPECT_TRUE(f.cover->active_self()) << c.button;
        EXPECT_EQ(f.t.world.scene_name(), "garage") << c.button << ": the load applies next frame";
        // One frame applies the load. The fixture's click pointer belongs to the garage scene, so
        // it is read before this point and not after.
        f.t.frames(1);
        EXPECT_EQ(f.t.world.scene_name(), c.scene) << c.button;
        EXPECT_TRUE(f.t.log->lines().empty()) << c.button;
    }
}

}  // namespace
}  // namespace hw

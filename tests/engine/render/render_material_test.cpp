// Material instances: recolouring one renderer never recolours another or the shared asset.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/install_render.h"
#include "platform/render/assets.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "support/test_world.h"

namespace hw {
namespace {

using testing::TestWorld;

/// Two renderers sharing the "Wall" asset on two slots with "Glass".
struct TwoWalls {
    // Comes before the renderers because their initialisers create objects in this world, and
    // members are initialised in declaration order.
    TestWorld t;
    std::shared_ptr<Material> wall = std::make_shared<Material>("Wall", Color::kGrey);
    std::shared_ptr<Material> glass = std::make_shared<Material>("Glass", Color::kCyan);
    // The world owns the component; this reference stays usable as long as `t` lives and the
    // object is not destroyed.
    Renderer& left = t.world.create_object("Left").add_component<MeshRenderer>();
    Renderer& right = t.world.create_object("Right").add_component<MeshRenderer>();

    TwoWalls() {
        left.set_shared_materials({wall, glass});
        right.set_shared_materials({wall, glass});
    }
};

TEST(RenderMaterial, EachRendererRecoloursItsOwnInstance) {
    TwoWalls w;
    // The first call copies the asset in slot 0, puts the copy in the slot and adds " (Instance)"
    // to its name.
    std::shared_ptr<Material> mine = w.left.material();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, w.wall);
    EXPECT_EQ(mine->name(), "Wall (Instance)");
    mine->set_color(Color::kGrey.with_alpha(0.15f));

    EXPECT_EQ(w.wall->color(), Color::kGrey) << "the shared asset is unchanged";
    // This call also makes the right renderer's instance, copied from the untouched grey asset
    // rather than from the left's faded copy.
    EXPECT_EQ(w.right.material()->color(), Color::kGrey) << "the other renderer gets a fresh copy";
    EXPECT_EQ(w.left.material(), mine) << "the instance is made once";
    EXPECT_EQ(w.left.shared_material(), mine) << "once made, the instance is what the renderer draws";
    // Holds whichever argument is evaluated first, since the right renderer's instance already
    // exists by now.
    EXPECT_EQ(w.right.shared_material(), w.right.material());
}

TEST(RenderMaterial, EverySlotGetsItsOwnInstance) {
    TwoWalls w;
    auto mats = w.left.materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], w.wall);
    EXPECT_NE(mats[1], w.glass);
    EXPECT_EQ(mats[0], w.left.material()) << "slot 0 shares the instance of material()";
    // The vector holds pointers to the renderer's own instances, so these changes reach what it
    // draws without being set back.
    for (auto& m : mats)
        m->set_color(m->color().with_alpha(0.5f));
    // Compares pointers slot by slot, so a second call that made new copies would fail here.
    EXPECT_EQ(w.left.materials(), mats);
    EXPECT_FLOAT_EQ(w.right.materials()[1]->color().a, 1.0f);
    EXPECT_FLOAT_EQ(w.glass->color().a, 1.0f);
}

TEST(RenderMaterial, EmptySlotsReadAsNone) {
    TestWorld t;
    Renderer& bare = t.world.create_object("Bare").add_component<MeshRenderer>();
    EXPECT_EQ(bare.material(), nullptr);
    EXPECT_TRUE(bare.materials().empty());
    auto wall = std::make_shared<Material>("Wall");
    // An empty slot keeps its place: the wall's instance must come back at index 1, not move up to
    // 0.
    bare.set_shared_materials({nullptr, wall});
    auto mats = bare.materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[0], nullptr);
    EXPECT_NE(mats[1], wall);
}

TEST(RenderMaterial, AssigningTheSharedMaterialDropsTheInstance) {
    TwoWalls w;
    auto before = w.left.material();
    // Replaces what slot 0 holds, so the next material() call has to copy again, this time from
    // the glass.
    w.left.set_shared_material(w.glass);
    EXPECT_EQ(w.left.shared_material(), w.glass);
    auto after = w.left.material();
    // `before` still holds the old instance, so its address cannot be reused and the pointers
    // really tell two materials apart.
    EXPECT_NE(after, before);
    EXPECT_NE(after, w.glass);
    EXPECT_EQ(after->name(), "Glass (Instance)");
}

TEST(RenderMaterial, ACopyStartsFromTheOriginalsMaterialsWithoutAnInstance) {
    TwoWalls w;
    // Makes the left's instance first, so the object is copied while its slot already holds a red
    // instance rather than the asset.
    w.left.material()->set_color(Color::kRed);
    GameObject& copy = w.t.world.instantiate(w.left.game_object().ref());
    Renderer* copied = copy.get_component<Renderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->shared_material(), w.left.material()) << "the copy draws what the original drew";
    // The copy makes its own instance here, from the red material it shared until now, and only
    // that one turns blue.
    copied->material()->set_color(Color::kBlue);
    EXPECT_EQ(w.left.material()->color(), Color::kRed) << "recolouring the copy leaves the original alone";
}

TEST(RenderMaterial, NamedColourPropertiesAndTheAssetRegistry) {
    TestWorld t;
    // Must come first: the Assets service fetched below is dereferenced without a check.
    install_render(t.world);
    Assets& assets = *t.world.service<Assets>();
    auto red = assets.add_material("Car red", Color::kRed);
    red->set_color("_EmissionColor", Color::kYellow);
    EXPECT_EQ(assets.material("Car red"), red);
    EXPECT_EQ(assets.material("Car blue"), nullptr);
    EXPECT_EQ(red->color("_EmissionColor"), Color::kYellow);
    EXPECT_EQ(red->color(Material::kMainColor), Color::kRed);
    EXPECT_FALSE(red->has_color("_SpecColor"));
    // A colour that was never set reads as white, so has_color is the way to tell unset from
    // white.
    EXPECT_EQ(red->color("_SpecColor"), Color::kWhite);

    auto& sprite = t.world.create_object("bigCircle").add_component<SpriteRenderer>();
    sprite.set_shared_material(red);
    // The tint is stored on the sprite renderer, not written through to the material it shares.
    sprite.set_color(Color::kCyan);
    EXPECT_EQ(red->color(), Color::kRed) << "a sprite's tint is its own";
    EXPECT_EQ(sprite.game_object().get_component<Renderer>(), &sprite) << "a sprite renderer is a renderer";
}

}  // namespace
}  // namespace hw

// The scene format, one small scene per feature: objects and placement, every field type,
// references (forward, to components, to templates), templates placed in a scene, components,
// assets, and the order in which a load fills and wakes things.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/material_library.h"
#include "platform/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/camera.h"
#include "platform/physics/all.h"
#include "platform/render/assets.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scene_test_support.h"

namespace hw::scene_test {
namespace {

// Checks each axis on its own with an absolute tolerance of 1e-5, since a position carried through
// a rotation picks up float rounding that an exact comparison would reject. The checks don't stop
// the test, so one run reports each axis that is off.
void expect_near(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(SceneFormat, ObjectsTakeNameTagLayerActiveFlagAndPlacementWithChildrenInFileOrder) {
    SceneHarness h;
    h.scene("yard", R"({"objects": [
        {"name": "Gate", "tag": "finish", "layer": "Water", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "scale": [2, 2, 2], "children": [
            {"name": "Left", "layer": 9, "position": [1, 0, 0]},
            {"name": "Right", "active": false, "rotation": [0, 0, 0.7071068, 0.7071068]}]},
        {"name": "Empty"}]})");
    // A failed load ends the test here, before the objects are dereferenced, and the log is
    // printed with the failure so that the reason is visible.
    ASSERT_TRUE(h.load("yard")) << ::testing::PrintToString(h.t.log->texts());
    const auto roots = h.t.world.scene_roots();
    ASSERT_EQ(roots.size(), 2u);
    GameObject& gate = *roots[0];
    EXPECT_EQ(gate.name(), "Gate");
    EXPECT_EQ(gate.tag(), "finish");
    // The layer is given by name in the file and comes out as its index, 4. The child "Left" gives
    // the number 9 directly, so both spellings are covered.
    EXPECT_EQ(gate.layer(), 4);
    expect_near(gate.local_position(), {1, 2, 3});
    EXPECT_TRUE(approximately_equal(gate.local_rotation(), Quaternion::euler(0, 90, 0)));
    expect_near(gate.local_scale(), {2, 2, 2});
    ASSERT_EQ(gate.children().size(), 2u);
    EXPECT_EQ(gate.children()[0]->name(), "Left");
    EXPECT_EQ(gate.children()[0]->layer(), 9);
    // World position, so the parent's whole placement takes part: (1, 0, 0) scaled by 2 is (2, 0,
    // 0), the 90 degree turn about y makes it (0, 0, -2), and adding the parent's (1, 2, 3) gives
    // (1, 2, 1).
    expect_near(gate.children()[0]->position(), {1, 2, 1});
    EXPECT_FALSE(gate.children()[1]->active_self());
    // A rotation of three numbers is read as Euler angles in degrees, one of four numbers as a
    // quaternion in x, y, z, w order. Here 0.7071068 is both the sine and the cosine of 45
    // degrees, which makes a 90 degree turn about the forward axis.
    EXPECT_TRUE(approximately_equal(gate.children()[1]->local_rotation(),
                                    Quaternion::angle_axis(90, Vector3::kForward)));
    // "Empty" gives nothing but a name, so these are the values an object gets when the file is
    // silent.
    EXPECT_EQ(roots[1]->tag(), "Untagged");
    EXPECT_EQ(roots[1]->layer(), 0);
    EXPECT_EQ(h.t.world.find("Gate/Left"), gate.children()[0]);
}

TEST(SceneFormat, FieldsOfEveryTypeAreReadAndUnmentionedOnesKeepTheirDefaults) {
    SceneHarness h;
    h.put("materials.json", R"({"materials": [{"name": "Chrome", "color": [0.8, 0.8, 0.9]}]})");
    // The script asks for "horn", without the folder or the extension. Both this file and the
    // materials must be in place before the load that looks them up.
    h.put("audio/horn.wav", test_sound_bytes());
    h.scene("garage", R"({"objects": [
        {"name": "Car", "scripts": [{"class": "Probe", "flag": false, "count": -42, "speed": 0.25,
            "label": "caf\u00e9", "offset": [3, 4], "target": [5, 6, 7], "turn": [0, 180, 0],
            "tint": "#ff800040", "mask": ["Default", "UI", 9], "gear": "Reverse", "look": "Chrome", "sound": "horn",
            "ramp": {"colors": [{"color": [0, 0, 1], "time": 1}, {"color": [1, 0, 0], "time": 0}],
                     "alphas": [{"alpha": 0.5, "time": 0.5}]},
            "numbers": [1, -2, 3.0], "grid": [[1.5], [], [2, 3]], "gears": ["Drive", "Park"]}]},
        {"name": "Plain", "scripts": [{"class": "Probe"}]}]})");
    ASSERT_TRUE(h.load("garage")) << ::testing::PrintToString(h.t.log->texts());
    const Probe& probe = *h.object("Car")->get_component<Probe>();
    EXPECT_FALSE(probe.flag);
    EXPECT_EQ(probe.count, -42);
    EXPECT_EQ(probe.speed, 0.25f);
    EXPECT_EQ(probe.label, "caf\xC3\xA9");
    EXPECT_EQ(probe.offset, (Vector2{3, 4}));
    EXPECT_EQ(probe.target, (Vector3{5, 6, 7}));
    EXPECT_TRUE(approximately_equal(probe.turn, Quaternion::euler(0, 180, 0)));
    // Eight hex digits are red, green, blue and alpha, each byte divided by 255: ff is 1, 80 is
    // 128/255, 00 is 0 and 40 is 64/255.
    EXPECT_EQ(probe.tint, (Color{1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}));
    // A mask may mix names and numbers: "Default" is layer 0, "UI" is layer 5, and 9 stands for
    // itself.
    EXPECT_EQ(probe.mask, LayerMask::from_layers({0, 5, 9}));
    EXPECT_EQ(probe.gear, Gear::kReverse);
    ASSERT_NE(probe.look, nullptr);
    EXPECT_EQ(probe.look->name(), "Chrome");
    // Pointer equality: the field holds the very material that Assets hands out, not a copy of it.
    EXPECT_EQ(probe.look, h.t.world.service<Assets>()->material("Chrome"));
    ASSERT_NE(probe.sound, nullptr);
    EXPECT_EQ(probe.sound->name, "horn");
    ASSERT_EQ(probe.ramp.color_keys().size(), 2u);
    // The file lists blue at time 1 before red at time 0. Finding red first shows that the keys
    // end up ordered by time, not by their place in the file.
    EXPECT_EQ(probe.ramp.color_keys()[0].color, Color::kRed);
    EXPECT_EQ(probe.ramp.evaluate(0.5f).a, 0.5f);
    // The 3.0 in the file is accepted for an int, as it has no fractional part to lose.
    EXPECT_EQ(probe.numbers, (std::vector<int>{1, -2, 3}));
    // Rows may differ in length, and the empty middle row must survive as a row; dropping it would
    // move {2, 3} to index 1.
    EXPECT_EQ(probe.grid, (std::vector<std::vector<float>>{{1.5f}, {}, {2, 3}}));
    EXPECT_EQ(probe.gears, (std::vector<Gear>{Gear::kDrive, Gear::kPark}));

    const Probe& plain = *h.object("Plain")->get_component<Probe>();
    // The expected values come from a default-constructed Probe rather than from literals, so
    // changing a default in the class doesn't break this test.
    const Probe fresh;
    EXPECT_EQ(plain.flag, fresh.flag);
    EXPECT_EQ(plain.count, fresh.count);
    EXPECT_EQ(plain.label, fresh.label);
    EXPECT_EQ(plain.offset, fresh.offset);
    EXPECT_EQ(plain.mask, fresh.mask);
    EXPECT_EQ(plain.gear, fresh.gear);
    EXPECT_FALSE(plain.other.is_set());
    EXPECT_EQ(plain.look, nullptr);
}

TEST(SceneFormat, ReferencesReachObjectsAndComponentsAnywhereInTheFileForwardOrBack) {
    SceneHarness h;
    // "First" points at objects that appear later in the file, so its references can't be settled
    // while it is being read. Paths start at a scene root and use slashes between the levels.
    h.scene("hud", R"({"objects": [
        {"name": "First", "scripts": [{"class": "Probe", "other": "Canvas/Panel/Coins", "caption": "Canvas/Panel/Coins",
                                        "peer": "Second", "others": ["Second", null, "First"]}]},
        {"name": "Canvas", "children": [{"name": "Panel", "children": [
            {"name": "Coins", "components": [{"class": "Text", "text": "0"}]}]}]},
        {"name": "Second", "scripts": [{"class": "Probe", "peer": "First"}]}]})");
    ASSERT_TRUE(h.load("hud")) << ::testing::PrintToString(h.t.log->texts());
    GameObject* coins = h.object("Canvas/Panel/Coins");
    const Probe& first = *h.object("First")->get_component<Probe>();
    const Probe& second = *h.object("Second")->get_component<Probe>();
    EXPECT_EQ(first.other.get(), coins);
    // The same path as for "other" gives a different result here: the type of the field decides
    // whether the object itself or its Text component is stored.
    EXPECT_EQ(first.caption.get(), coins->get_component<Text>());
    EXPECT_EQ(first.peer.get(), &second);
    EXPECT_EQ(second.peer.get(), &first);
    ASSERT_EQ(first.others.size(), 3u);
    EXPECT_EQ(first.others[0].get(), h.object("Second"));
    // A null in a list leaves an unset entry in its place, so that "First" stays at index 2.
    EXPECT_FALSE(first.others[1].is_set());
    EXPECT_EQ(first.others[2].get(), h.object("First"));
}

TEST(SceneFormat, EveryFieldIsInBeforeTheFirstAwakeRuns) {
    SceneHarness h;
    // The two active announcers point at each other, so whichever wakes first needs the other to
    // exist and its own link to be filled in already.
    h.scene("wake", R"({"objects": [
        {"name": "A", "scripts": [{"class": "Announcer", "value": 1, "next": "B"}]},
        {"name": "B", "scripts": [{"class": "Announcer", "value": 2, "next": "A"}]},
        {"name": "Off", "active": false, "scripts": [{"class": "Announcer", "value": 3}]}]})");
    ASSERT_TRUE(h.load("wake"));
    // A wakes first and can already name B, though B comes after it in the file. The list holds
    // exactly two lines, which also shows that the inactive object has not been woken.
    EXPECT_EQ(h.t.log->texts(LogLevel::kInfo),
              (std::vector<std::string>{"awake A 1 next B", "awake B 2 next A"}));
    // Awake is held back until activation, and the value 3 read during the load is still there
    // when it runs. "next none" is the announcer's output for a link the file never set.
    h.object("Off")->set_active(true);
    EXPECT_EQ(h.t.log->texts(LogLevel::kInfo).back(), "awake Off 3 next none");
}

TEST(SceneFormat, DisabledScriptsLoadSwitchedOff) {
    SceneHarness h;
    h.scene(
        "off",
        R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "enabled": false}, {"class": "Probe"}]}]})");
    ASSERT_TRUE(h.load("off"));
    // Two scripts of one class on one object stay separate and come back in file order. The first
    // is switched off by the file, the second relies on the default.
    const auto probes = h.object("A")->get_components<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_FALSE(probes[0]->enabled());
    EXPECT_TRUE(probes[1]->enabled());
}

TEST(SceneFormat, TemplateReferencesLoadTheTemplateOnceIntoTemplateSpace) {
    SceneHarness h;
    // The template's root has no "name", so it is called after its file, and paths inside the
    // template start at that name: "Coin/Shine" is its own child, and "Coin" its own root.
    h.put("templates/Coin.json",
          R"({"object": {"tag": "coin", "components": [{"class": "SphereCollider", "is_trigger": true}],
        "scripts": [{"class": "Probe", "other": "Coin/Shine", "peer": "Coin", "look": null}],
        "children": [{"name": "Shine", "components": [{"class": "Text", "text": "*"}]}]}})");
    // Three fields ask for the same template, one of them inside a list. They must all lead to a
    // single loaded object, not to one apiece.
    h.scene("field", R"({"objects": [
        {"name": "Spawner", "scripts": [{"class": "Probe", "other": {"template": "Coin"}, "peer": {"template": "Coin"},
                                          "others": [{"template": "Coin"}]}]}]})");
    ASSERT_TRUE(h.load("field")) << ::testing::PrintToString(h.t.log->texts());
    GameObject* coin = h.t.world.find_template("Coin");
    ASSERT_NE(coin, nullptr);
    // Template space is separate from the scene: the spawner is the only root and an ordinary find
    // doesn't see the coin, which is reached through find_template.
    EXPECT_EQ(h.t.world.scene_roots().size(), 1u);
    EXPECT_EQ(h.t.world.find("Coin"), nullptr);
    const Probe& spawner = *h.object("Spawner")->get_component<Probe>();
    EXPECT_EQ(spawner.other.get(), coin);
    EXPECT_EQ(spawner.others[0].get(), coin);
    EXPECT_EQ(spawner.peer.get(), coin->get_component<Probe>());
    EXPECT_EQ(coin->tag(), "coin");
    EXPECT_EQ(coin->get_component<Probe>()->other.get(), coin->find_child("Shine"));

    GameObject& copy = h.t.world.instantiate(spawner.other, Vector3{4, 0, 0}, Quaternion::kIdentity);
    // A reference that stays within the template is redirected when it is copied, so the copy
    // points at its own "Shine" and not at the template's.
    EXPECT_EQ(copy.get_component<Probe>()->other.get(), copy.find_child("Shine"));
    EXPECT_TRUE(copy.get_component<SphereCollider>()->is_trigger());

    // Loading the scene again builds a new Spawner, which is why it is looked up afresh here,
    // while the template stays the same object as after the first load.
    ASSERT_TRUE(h.load("field"));
    EXPECT_EQ(h.object("Spawner")->get_component<Probe>()->other.get(), coin);
}

TEST(SceneFormat, TemplatesReferringToEachOtherLoadWithoutEndlessRecursion) {
    SceneHarness h;
    // Egg refers to Hen and Hen refers back to Egg. The loader has to know a template by name
    // before it follows that template's references, or the two would load each other without end.
    h.put("templates/Egg.json",
          R"({"object": {"scripts": [{"class": "Probe", "other": {"template": "Hen"}}]}})");
    h.put("templates/Hen.json",
          R"({"object": {"scripts": [{"class": "Probe", "other": {"template": "Egg"}}]}})");
    h.scene(
        "farm",
        R"({"objects": [{"name": "Farm", "scripts": [{"class": "Probe", "other": {"template": "Egg"}}]}]})");
    ASSERT_TRUE(h.load("farm")) << ::testing::PrintToString(h.t.log->texts());
    GameObject* egg = h.t.world.find_template("Egg");
    GameObject* hen = h.t.world.find_template("Hen");
    // Both pointers are dereferenced below, so a missing template must stop the test here.
    ASSERT_TRUE(egg && hen);
    EXPECT_EQ(egg->get_component<Probe>()->other.get(), hen);
    EXPECT_EQ(hen->get_component<Probe>()->other.get(), egg);
}

TEST(SceneFormat, PlacedTemplatesAreExpandedWithOverridesAndTheirOwnReferences) {
    SceneHarness h;
    h.put("templates/Cone.json", R"({"object": {"tag": "enemy", "position": [0, 1, 0],
        "scripts": [{"class": "Probe", "other": "Cone/Tip", "label": "cone"}],
        "children": [{"name": "Tip", "components": [{"class": "Text", "text": "^"}]}]}})");
    // "template" as a key of an object places a copy in the scene, unlike the same key in a
    // field's value, which refers to the template. The first cone changes nothing; the second
    // overrides name, position and active flag, and adds a script and a child.
    h.scene("course", R"({"objects": [
        {"name": "Cones", "children": [
            {"template": "Cone"},
            {"template": "Cone", "name": "Cone 2", "position": [5, 0, 0], "active": false,
             "scripts": [{"class": "Probe", "other": "Cones/Cone/Tip"}], "children": [{"name": "Flag"}]}]},
        {"name": "Judge", "scripts": [{"class": "Probe", "caption": "Cones/Cone 2/Tip", "other": "Cones/Cone 2/Flag"}]}]})");
    ASSERT_TRUE(h.load("course")) << ::testing::PrintToString(h.t.log->texts());
    GameObject* first = h.object("Cones/Cone");
    GameObject* second = h.object("Cones/Cone 2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->tag(), "enemy");
    // Without an override the position written in the template holds; the second cone's [5, 0, 0]
    // replaces it as a whole, so its y is 0 and not 1.
    expect_near(first->local_position(), {0, 1, 0});
    expect_near(second->local_position(), {5, 0, 0});
    EXPECT_FALSE(second->active_self());
    EXPECT_EQ(first->get_component<Probe>()->other.get(), first->find_child("Tip"));
    const auto second_probes = second->get_components<Probe>();
    // Scripts given at the placement are added to those of the template rather than replacing
    // them, with the template's own first.
    ASSERT_EQ(second_probes.size(), 2u);
    // The template wrote "Cone/Tip", and this copy is now called "Cone 2". The path still finds
    // the copy's own tip, because it is resolved within the template and not against names in the
    // scene.
    EXPECT_EQ(second_probes[0]->other.get(), second->find_child("Tip"));
    EXPECT_EQ(second_probes[0]->label, "cone");
    // This script was written in the scene, so its path starts at the scene's roots and reaches
    // into the other cone.
    EXPECT_EQ(second_probes[1]->other.get(), first->find_child("Tip"));
    // Children follow the same rule as scripts: "Tip" from the template comes first, then "Flag"
    // from the scene.
    ASSERT_EQ(second->children().size(), 2u);
    EXPECT_EQ(second->children()[1]->name(), "Flag");
    const Probe& judge = *h.object("Judge")->get_component<Probe>();
    // Objects in the scene can refer to parts that exist only once the template is expanded,
    // through the name the placement gave it.
    EXPECT_EQ(judge.caption.get(), second->find_child("Tip")->get_component<Text>());
    EXPECT_EQ(judge.other.get(), second->find_child("Flag"));
    // Placing a template doesn't put one into template space; that takes a reference such as
    // {"template": "Cone"}.
    EXPECT_EQ(h.t.world.find_template("Cone"), nullptr);
}

TEST(SceneFormat, EngineComponentsTakeTheirSettings) {
    SceneHarness h;
    // "color" sets a material's main colour, while "colors" sets colours by property name.
    h.put(
        "materials.json",
        R"({"materials": [{"name": "Red", "color": [1, 0, 0]}, {"name": "Glass", "colors": {"_Tint": "#00ff00"}}]})");
    h.put("audio/click.ogg", test_sound_bytes());
    h.scene("parts", R"({"objects": [
        {"name": "Box", "components": [{"class": "BoxCollider", "center": [0, 1, 0], "size": [2, 3, 4], "is_trigger": true, "enabled": false},
                                        {"class": "Rigidbody", "mass": 5, "is_kinematic": true, "use_gravity": false, "drag": 0.5}]},
        {"name": "Ball", "components": [{"class": "SphereCollider", "radius": 2}, {"class": "CapsuleCollider", "axis": "X", "height": 4, "radius": 1}]},
        {"name": "Ground", "components": [{"class": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]}]},
        {"name": "Hero", "components": [{"class": "CharacterController", "radius": 0.3, "height": 1.7, "center": [0, 0.85, 0], "slope_limit": 60, "step_offset": 0.4, "skin_width": 0.05},
                                         {"class": "Animation", "clips": ["idle", "run"], "lengths": [2], "wrap_modes": ["Once", "PingPong"]}]},
        {"name": "UI", "components": [{"class": "RectTransform", "size": [300, 50], "pivot": [0, 1]},
                                       {"class": "Text", "text": "Coins", "font_size": 32, "color": [1, 1, 0]},
                                       {"class": "Slider", "min_value": 10, "max_value": 20, "whole_numbers": true, "value": 15.4, "fill": "Face"}]},
        {"name": "Face", "components": [{"class": "Image", "sprite": "round", "fill_amount": 0.25}, {"class": "Button", "interactable": false, "target_graphic": "Face", "pressed_color": [0, 0, 0]}]},
        {"name": "Ad", "components": [{"class": "RawImage", "texture": "ad.png", "color": [1, 1, 1, 0.5]}]},
        {"name": "Body", "components": [{"class": "MeshRenderer", "mesh": "car", "materials": ["Red", null, "Glass"], "enabled": false}]},
        {"name": "Sprite", "components": [{"class": "SpriteRenderer", "sprite": "dot", "color": [0, 0, 1]}]},
        {"name": "Eye", "tag": "MainCamera", "components": [{"class": "Camera", "field_of_view": 40, "near_clip_plane": 2000, "far_clip_plane": 5000}]},
        {"name": "Speaker", "components": [{"class": "AudioSource", "clip": "click", "volume": 0.5, "loop": true, "play_on_awake": true}]}]})");
    ASSERT_TRUE(h.load("parts")) << ::testing::PrintToString(h.t.log->texts());
    // A load can succeed and still log warnings, so this is checked separately: none of the
    // settings above may draw one.
    EXPECT_TRUE(h.t.log->texts(LogLevel::kWarning).empty()) << ::testing::PrintToString(h.t.log->texts());
    const BoxCollider& box = *h.object("Box")->get_component<BoxCollider>();
    EXPECT_EQ(box.center(), (Vector3{0, 1, 0}));
    EXPECT_EQ(box.size(), (Vector3{2, 3, 4}));
    EXPECT_TRUE(box.is_trigger());
    EXPECT_FALSE(box.enabled());
    const Rigidbody& body = *h.object("Box")->get_component<Rigidbody>();
    EXPECT_EQ(body.mass(), 5.0f);
    EXPECT_TRUE(body.is_kinematic());
    EXPECT_FALSE(body.use_gravity());
    EXPECT_EQ(body.drag(), 0.5f);
    EXPECT_EQ(h.object("Ball")->get_component<SphereCollider>()->radius(), 2.0f);
    EXPECT_EQ(h.object("Ball")->get_component<CapsuleCollider>()->axis(), CapsuleAxis::kX);
    EXPECT_EQ(h.object("Ground")->get_component<MeshCollider>()->mesh().indices,
              (std::vector<std::uint32_t>{0, 2, 1}));
    const CharacterController& mover = *h.object("Hero")->get_component<CharacterController>();
    EXPECT_EQ(mover.radius(), 0.3f);
    EXPECT_EQ(mover.slope_limit(), 60.0f);
    EXPECT_EQ(mover.skin_width(), 0.05f);
    const Animation& animation = *h.object("Hero")->get_component<Animation>();
    ASSERT_EQ(animation.clip_count(), 2u);
    // Lengths and wrap modes are matched to clips by position. There is one length for two clips,
    // so "idle" gets 2 and "run" falls back to 1.
    EXPECT_EQ(animation.state("idle")->length(), 2.0f);
    EXPECT_EQ(animation.state("idle")->wrap_mode(), WrapMode::kOnce);
    EXPECT_EQ(animation.state("run")->length(), 1.0f);
    EXPECT_EQ(animation.state("run")->wrap_mode(), WrapMode::kPingPong);
    EXPECT_EQ(h.object("UI")->get_component<RectTransform>()->size(), (Vector2{300, 50}));
    EXPECT_EQ(h.object("UI")->get_component<Text>()->font_size(), 32);
    const Slider& slider = *h.object("UI")->get_component<Slider>();
    // 15.4 lies between 10 and 20 and is rounded to 15 by whole_numbers, so the limits and that
    // flag must be in force when the value is settled.
    EXPECT_EQ(slider.value(), 15.0f);
    EXPECT_EQ(slider.fill().get(), h.object("Face")->get_component<Image>());
    const Button& button = *h.object("Face")->get_component<Button>();
    EXPECT_FALSE(button.interactable());
    // "Face" names the object the button itself sits on, and the field picks out its Image, not
    // the Button.
    EXPECT_EQ(button.target_graphic().get(), h.object("Face")->get_component<Image>());
    EXPECT_EQ(button.colors().pressed, Color::kBlack);
    EXPECT_EQ(h.object("Face")->get_component<Image>()->fill_amount(), 0.25f);
    EXPECT_EQ(h.object("Ad")->get_component<RawImage>()->texture(), "ad.png");
    const MeshRenderer& renderer = *h.object("Body")->get_component<MeshRenderer>();
    ASSERT_EQ(renderer.material_count(), 3u);
    EXPECT_EQ(renderer.shared_materials()[0]->color(), Color::kRed);
    // A null material keeps its slot, so "Glass" remains at index 2; closing the gap would shift
    // the materials that follow.
    EXPECT_EQ(renderer.shared_materials()[1], nullptr);
    EXPECT_EQ(renderer.shared_materials()[2]->color("_Tint"), Color::kGreen);
    EXPECT_FALSE(renderer.enabled());
    EXPECT_EQ(h.object("Sprite")->get_component<SpriteRenderer>()->color(), Color::kBlue);
    const Camera& camera = *h.object("Eye")->get_component<Camera>();
    // Both distances must arrive exactly as written. Checking one plane against an outdated value
    // of the other while the settings are applied could alter it.
    EXPECT_EQ(camera.near_clip_plane(), 2000.0f);
    EXPECT_EQ(camera.far_clip_plane(), 5000.0f);
    // The camera is found through the "MainCamera" tag given to its object in the file.
    EXPECT_EQ(main_camera(h.t.world), &camera);
    const AudioSource& speaker = *h.object("Speaker")->get_component<AudioSource>();
    EXPECT_EQ(speaker.clip_name(), "click");
    EXPECT_EQ(speaker.volume(), 0.5f);
    EXPECT_TRUE(speaker.loop());
    // Playing on awake starts the clip once during the load; a count of 2 would mean it had been
    // started again.
    EXPECT_EQ(speaker.play_count(), 1u);
}

TEST(SceneFormat, TheSkyIsSetFromTheSceneAndMaterialsAreSharedThroughAssets) {
    SceneHarness h;
    h.put("materials.json", R"({"materials": [{"name": "Dusk", "color": [1, 0.5, 0]}]})");
    // This material is added from code and "Dusk" comes from the file, yet scripts refer to both
    // by name in the same way.
    h.t.world.service<Assets>()->add_material("Chalk", Color::kWhite);
    h.scene("evening", R"({"sky": "Dusk", "objects": [
        {"name": "A", "scripts": [{"class": "Probe", "look": "Dusk"}]},
        {"name": "B", "scripts": [{"class": "Probe", "look": "Chalk"}]}]})");
    h.scene("night", R"({"sky": null, "objects": []})");
    ASSERT_TRUE(h.load("evening")) << ::testing::PrintToString(h.t.log->texts());
    const auto* settings = h.t.world.service<RenderSettings>();
    ASSERT_NE(settings->skybox(), nullptr);
    // The sky and the script's field share one material object, so a change made through either
    // would show in both.
    EXPECT_EQ(settings->skybox(), h.object("A")->get_component<Probe>()->look);
    EXPECT_EQ(h.object("B")->get_component<Probe>()->look, h.t.world.service<Assets>()->material("Chalk"));
    ASSERT_TRUE(h.load("night"));
    // The null sky of the second scene clears the one the first scene set, through the same
    // settings object fetched before that load.
    EXPECT_EQ(settings->skybox(), nullptr);
}

TEST(SceneFormat, AScriptWithItsRequiredComponentLoads) {
    SceneHarness h;
    // The required component stands in the "components" list of the same object, and the script's
    // whole number 4 is read into a float field.
    h.scene("walk", R"({"objects": [{"name": "Hero", "components": [{"class": "CharacterController"}],
                                     "scripts": [{"class": "Walker", "pace": 4}]}]})");
    ASSERT_TRUE(h.load("walk")) << ::testing::PrintToString(h.t.log->texts());
    EXPECT_EQ(h.object("Hero")->get_component<Walker>()->pace, 4.0f);
}

TEST(SceneFormat, ScenesComeOnlyFromTheBuildListAndSafeNames) {
    SceneHarness h;
    h.scene("menu", R"({"objects": [{"name": "Title"}]})");
    // Stored beside materials.json rather than registered as a scene, so a file really exists for
    // the names below to be refused.
    h.put("secret.json", R"({"objects": [{"name": "Leak"}]})");
    FileSceneSource& source = h.source();
    EXPECT_TRUE(source.has_scene("menu"));
    EXPECT_FALSE(source.has_scene("../secret"));
    // Starting with the name of a real scene doesn't help: a parent step anywhere in the name
    // rules it out.
    EXPECT_FALSE(source.has_scene("menu/../../secret"));
    EXPECT_FALSE(source.has_scene(""));
    EXPECT_FALSE(source.has_scene(".hidden"));
    // This replaces the build list, with two effects: the refused name is now listed and still
    // must not load, and "menu" is no longer listed, which the last check relies on.
    h.t.world.set_build_list({"../secret"});
    h.t.world.load_scene("../secret");
    // A frame is run so that a load put off until then would show itself; checking the roots
    // straight after the request would prove less.
    h.t.frames(1);
    EXPECT_TRUE(h.t.world.scene_roots().empty());
    // The file for "menu" exists, as has_scene showed, but being on the build list is a separate
    // condition and the error names it.
    EXPECT_FALSE(source.check_scene(h.t.world, "menu"));
    EXPECT_EQ(h.t.log->texts(LogLevel::kError).back(), "scene \"menu\" is not in the build list");
}

}  // namespace
}  // namespace hw::scene_test

namespace hw::scene_test {
namespace {

TEST(SceneFormat, MaterialsCarryTheirSurfacePictureAndABadTilingIsAProblem) {
    SceneHarness h;
    h.put("materials.json", R"({"materials": [
        {"name": "Road", "color": "#3b3b3f", "texture": "road.png", "texture_tile": [0, 12], "texture_bare_ends": 7},
        {"name": "Wall", "texture": "windows.png", "texture_tile": [4, 3.5], "texture_sides_only": true}]})");
    h.scene("street", R"({"objects": [{"name": "A", "scripts": [{"class": "Probe", "look": "Road"}]},
                                       {"name": "B", "scripts": [{"class": "Probe", "look": "Wall"}]}]})");
    ASSERT_TRUE(h.load("street")) << ::testing::PrintToString(h.t.log->texts());
    const SurfaceTexture& road = h.object("A")->get_component<Probe>()->look->texture();
    EXPECT_EQ(road.file, "road.png");
    // The two tiling numbers are u and then v. A zero is accepted and kept as it is, in contrast
    // to the negative value further down.
    EXPECT_EQ(road.tile_u, 0.0f);
    EXPECT_EQ(road.tile_v, 12.0f);
    EXPECT_EQ(road.bare_ends, 7.0f);
    // "Road" leaves out texture_sides_only, so this is the default; "Wall" turns it on.
    EXPECT_FALSE(road.sides_only);
    const SurfaceTexture& wall = h.object("B")->get_component<Probe>()->look->texture();
    EXPECT_TRUE(wall.sides_only);
    EXPECT_EQ(wall.tile_v, 3.5f);

    ProblemList problems;
    // The parser is called directly with text, so this half needs no world or scene. Problems are
    // gathered in the list, and the first one doesn't keep the second material from being
    // examined.
    MaterialLibrary::parse(
        R"({"materials": [{"name": "Road", "texture": "road.png", "texture_tile": [-1, 12]},
                          {"name": "Kerb", "texture_bare_ends": -2}]})",
        "materials.json", JsonLimits{}, problems);
    const std::vector<std::string> lines = problems.lines();
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    // Each problem names the place by a zero-based index and key. The tiling of -1 belongs to
    // material 0, and the bare ends of -2 to material 1.
    EXPECT_NE(lines[0].find("materials[0].texture_tile"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("materials[1].texture_bare_ends"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace hw::scene_test

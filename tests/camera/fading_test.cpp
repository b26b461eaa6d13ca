// Fading: the character's own renderers as the camera comes near, occluders in style TopDown and
// their restore pass.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "camera_test_world.h"

namespace hw::testing {
namespace {

/// A hero at the origin with a "Body" child drawn by one renderer of two material slots.
struct HeroWithBody {
    // The references point into the CameraWorld passed to hero_with_body and must not be used once
    // that world is gone.
    GameObject& hero;
    MeshRenderer& body;
};

HeroWithBody hero_with_body(CameraWorld& w, Color color) {
    GameObject& hero = w.hero();
    GameObject& body = w.t.world.create_object("Body");
    body.set_parent(&hero, false);
    return {hero, w.paint(body, {color, color})};
}

// A row's expected alpha is the effective camera distance minus fadeDistance, limited to the range
// 0 to 1. The rows rely on a fadeDistance of 1.5, which the test does not set itself: 2.0 gives
// 0.5, and 2.5 gives 1.
struct ProximityCase {
    const char* name;
    float distance;
    float wall_face_z;  ///< a wall behind the hero pulling the camera in; 0 for none
    bool fade_objects;
    float start_alpha;
    float expected;
};

TEST(ProximityFading, AlphaFollowsTheCameraDistanceOverTheUnitBeyondFadeDistance) {
    const ProximityCase cases[] = {
        {"one unit beyond fadeDistance or more: opaque", 2.5f, 0.0f, true, 1.0f, 1.0f},
        {"half way through the unit", 2.0f, 0.0f, true, 1.0f, 0.5f},
        {"at fadeDistance: transparent", 1.5f, 0.0f, true, 1.0f, 0.0f},
        {"nearer than fadeDistance: transparent", 1.0f, 0.0f, true, 1.0f, 0.0f},
        {"a negative distance: transparent", -0.5f, 0.0f, true, 1.0f, 0.0f},
        {"the pulled-in distance counts, not the wanted one", 5.0f, -1.9f, true, 1.0f, 0.2f},
        {"fadeObjects off forces opaque whatever the scene set", 1.0f, 0.0f, false, 0.3f, 1.0f},
    };
    for (const ProximityCase& c : cases) {
        CameraWorld w;
        const HeroWithBody parts = hero_with_body(w, Color{0.2f, 0.4f, 0.6f, c.start_alpha});
        GameObject& hero = parts.hero;
        MeshRenderer& body = parts.body;
        // Taken before the camera first runs. The reads below go through materials(), which must
        // hold the renderer's own copies: in the last row the slots end at alpha 1 while this
        // asset stays at 0.3.
        const std::shared_ptr<Material> asset = body.shared_materials().front();
        // Zero stands for no wall. With the face at -1.9 the camera stops 0.2 in front of it, at
        // 1.7, and 1.7 - 1.5 gives the expected 0.2 although the wanted distance is 5.
        if (c.wall_face_z != 0.0f) w.wall_at("Wall", c.wall_face_z);
        w.camera<SimpleRpgCamera>(&hero, [&](SimpleRpgCamera& s) {
            s.distance = c.distance;
            // Lies below the -0.5 of the negative row, so that the lower distance limit does not
            // replace that value.
            s.minDistance = -1.0f;
            s.fadeObjects = c.fade_objects;
            s.objectsToFade = {Ref<Renderer>(body)};
        });
        w.steps(3);
        for (std::size_t slot = 0; slot < 2; ++slot) {
            const Color color = body.materials()[slot]->color();
            EXPECT_NEAR(color.a, c.expected, 1e-4f) << c.name << ", slot " << slot;
            EXPECT_EQ(color.r, 0.2f) << c.name;
            EXPECT_EQ(color.g, 0.4f) << c.name;
            EXPECT_EQ(color.b, 0.6f) << c.name;
        }
        EXPECT_EQ(asset->color().a, c.start_alpha) << c.name << ": the shared asset is not faded";
    }
}

// Both unusable entries stand before the body in the list, so the body reaching 0.5 shows that the
// loop goes on past them. The empty error log shows that a missing renderer counts as normal
// input.
TEST(ProximityFading, MissingRenderersAreSkippedAndTheTouchCameraFadesAlike) {
    CameraWorld w;
    const HeroWithBody parts = hero_with_body(w, Color::kWhite);
    GameObject& hero = parts.hero;
    MeshRenderer& body = parts.body;
    GameObject& cloak = w.t.world.create_object("Cloak");
    MeshRenderer& cloak_renderer = w.paint(cloak, {Color::kWhite});
    const std::vector<Ref<Renderer>> list = {Ref<Renderer>(), Ref<Renderer>(cloak_renderer),
                                             Ref<Renderer>(body)};
    auto& desktop = w.camera<SimpleRpgCamera>(&hero, [&](SimpleRpgCamera& s) {
        s.distance = 2.0f;
        s.objectsToFade = list;
    });
    w.steps();
    // Destruction takes effect at the end of a frame, so the next step still finds the cloak and
    // the two after it meet a reference to a removed renderer.
    w.t.world.destroy(cloak.ref());
    w.steps(3);
    EXPECT_FLOAT_EQ(alpha_of(body), 0.5f);
    EXPECT_TRUE(w.t.log->texts(LogLevel::kError).empty());

    // Otherwise both cameras would write the alpha of the same body: the desktop one 2.0 - 1.5 =
    // 0.5, the touch one 2.25 - 1.5 = 0.75.
    desktop.set_enabled(false);
    w.camera<MobileSimpleRpgCamera>(&hero, [&](MobileSimpleRpgCamera& s) {
        s.distance = 2.25f;
        s.objectsToFade = list;
    });
    w.steps();
    EXPECT_FLOAT_EQ(alpha_of(body), 0.75f);
}

TEST(ProximityFading, WithoutATargetNothingFades) {
    CameraWorld w;
    const HeroWithBody parts = hero_with_body(w, Color{1.0f, 1.0f, 1.0f, 0.3f});
    MeshRenderer& body = parts.body;
    w.camera<SimpleRpgCamera>(nullptr, [&](SimpleRpgCamera& s) {
        // Five units would mean fully opaque if the pass ran, so an alpha still at 0.3 shows that
        // it was skipped.
        s.distance = 5.0f;
        s.objectsToFade = {Ref<Renderer>(body)};
    });
    w.steps(3);
    EXPECT_FLOAT_EQ(alpha_of(body), 0.3f);
}

/// One step of fading out with the defaults: the fraction 10 × 0.02 of the way from 1 to 0.15.
constexpr float kOnceFaded = 1.0f + (0.15f - 1.0f) * 0.2f;

/// A TopDown camera at distance 5 behind a hero at the origin; the camera object starts where
/// the first step puts it, so that the first occluder ray already points at it.
template <class Cam>
Cam& top_down(CameraWorld& w, GameObject& hero, const std::function<void(Cam&)>& setup = {}) {
    return w.camera<Cam>(&hero,
                         [&](Cam& s) {
                             s.collisionStyle = CameraCollisionStyle::TopDown;
                             // Calling an empty std::function throws, and the default argument is
                             // empty. The setup runs after the style is set and can therefore
                             // override it.
                             if (setup) setup(s);
                         },
                         {0.0f, 0.0f, -5.0f});
}

struct OccluderCase {
    const char* name;
    float face_z;
    int layer;
    bool faded;
};

// The ray starts at the target and runs on past the camera up to maxDistance, so the wall at -7
// fades although the camera stands at -5. The test leaves maxDistance at its default and needs it
// to lie between 7 and 10.5.
TEST(OccluderFading, WhatTheRayFromTheTargetMeetsWithinMaxDistanceFades) {
    const OccluderCase cases[] = {
        {"a wall between hero and camera", -2.0f, 0, true},
        {"a wall behind the camera within maxDistance", -7.0f, 0, true},
        {"a wall beyond maxDistance", -10.5f, 0, false},
        {"a wall on a layer outside collisionLayers", -2.0f, 4, false},
    };
    for (const OccluderCase& c : cases) {
        CameraWorld w;
        GameObject& hero = w.hero();
        GameObject& wall = w.wall_at("Wall", c.face_z, c.layer);
        auto& cam = top_down<SimpleRpgCamera>(
            w, hero, [](SimpleRpgCamera& s) { s.collisionLayers = LayerMask::from_layers({0}); });
        w.steps();
        EXPECT_FLOAT_EQ(alpha_of(wall), c.faded ? kOnceFaded : 1.0f) << c.name;
        EXPECT_FLOAT_EQ(cam.distance, 5.0f) << c.name << ": TopDown leaves the distance alone";
    }
}

// The faces lie at -2, -3, -4 and -6 along one ray, with an extra fence panel near -2.5, so hits
// beyond the nearest one must be processed too. Fading is applied per hit, through the first
// renderer on the hit object itself.
TEST(OccluderFading, EveryMaterialFadesAndARendererHitTwiceFadesTwice) {
    CameraWorld w;
    GameObject& hero = w.hero();
    GameObject& glass = w.wall_at("Glass", -2.0f);
    w.paint(glass, {Color::kWhite});  // a second renderer on the object is not the one faded
    GameObject& screen = w.box("Screen", {0.0f, 0.0f, -3.05f}, {4.0f, 4.0f, 0.1f});
    w.paint(screen, {Color::kWhite, Color::kRed});
    GameObject& fence = w.box("Fence", {0.0f, 0.0f, -4.05f}, {4.0f, 4.0f, 0.1f});
    auto& second_panel = fence.add_component<BoxCollider>();  // a second collider, at z = -2.55
    second_panel.set_center({0.0f, 0.0f, 1.5f});
    second_panel.set_size({4.0f, 4.0f, 0.1f});
    w.paint(fence, {Color::kWhite});
    GameObject& post = w.box("Post", {0.0f, 0.0f, -6.05f}, {4.0f, 4.0f, 0.1f});
    GameObject& post_look = w.t.world.create_object("Look");
    post_look.set_parent(&post, false);
    w.paint(post_look, {Color::kWhite});
    top_down<SimpleRpgCamera>(w, hero);
    w.steps();

    EXPECT_FLOAT_EQ(alpha_of(glass), kOnceFaded);
    EXPECT_FLOAT_EQ(alpha_of(*glass.get_components<Renderer>()[1]), 1.0f);
    EXPECT_FLOAT_EQ(alpha_of(screen, 0), kOnceFaded) << "every material of the renderer";
    EXPECT_FLOAT_EQ(alpha_of(screen, 1), kOnceFaded);
    EXPECT_EQ(screen.get_component<Renderer>()->materials()[1]->color().r, 1.0f) << "colour kept";
    EXPECT_EQ(screen.get_component<Renderer>()->materials()[1]->color().g, 0.0f);
    // The first collider brings the fence to 0.83, the second to 0.83 + (0.15 - 0.83) × 0.2 =
    // 0.694, both within a single step.
    EXPECT_FLOAT_EQ(alpha_of(fence), kOnceFaded + (0.15f - kOnceFaded) * 0.2f) << "two hits, two fadings";
    EXPECT_FLOAT_EQ(alpha_of(post_look), 1.0f) << "a renderer on a child of the hit object is not faded";
}

TEST(OccluderFading, TheTouchCameraFadesAndRestoresToo) {
    CameraWorld w;
    GameObject& hero = w.hero();
    GameObject& wall = w.wall_at("Wall", -2.0f);
    top_down<MobileSimpleRpgCamera>(w, hero);
    w.steps();
    EXPECT_FLOAT_EQ(alpha_of(wall), kOnceFaded);
    // Turning off the collider takes the wall out of the ray but keeps its renderer and material,
    // whose recovery can then be watched.
    wall.get_component<BoxCollider>()->set_enabled(false);
    w.input.begin_touch(1, {100, 100});
    w.steps();
    float previous = alpha_of(wall);
    // Eleven restore frames, the landing frame included, bring 0.83 only to about 0.985, so the
    // alpha can still rise strictly in each of them.
    for (int frame = 0; frame < 10; ++frame) {
        w.input.move_touch(1, {110.0f + 10.0f * static_cast<float>(frame), 100});
        w.steps();
        ASSERT_GT(alpha_of(wall), previous) << "frame " << frame << ": the restore pass runs during drags";
        previous = alpha_of(wall);
    }
}

/// Alphas of the near and far walls after each frame.
struct Alphas {
    float near_alpha;
    float far_alpha;
};

// Near is hit first and so enters the faded list first. The restore walk eases the materials no
// longer hit in that order, and it ends as soon as it drops one that has reached 1, which leaves
// the materials behind it untouched for that frame.
TEST(RestorePass, WalksInOrderOfFirstFadingAndLetsOneMaterialGoPerFrame) {
    CameraWorld w;
    GameObject& hero = w.hero();
    GameObject& near_wall = w.wall_at("Near", -2.0f);
    GameObject& far_wall = w.wall_at("Far", -3.0f);
    // 25 × 0.02: each update covers half the remaining way, so restored alphas land on 1 exactly.
    top_down<SimpleRpgCamera>(w, hero, [](SimpleRpgCamera& s) { s.collisionFadeSpeed = 25.0f; });
    w.steps();
    ASSERT_FLOAT_EQ(alpha_of(near_wall), 0.575f);
    ASSERT_FLOAT_EQ(alpha_of(far_wall), 0.575f);

    near_wall.get_component<BoxCollider>()->set_enabled(false);
    w.steps();
    EXPECT_FLOAT_EQ(alpha_of(near_wall), 0.7875f) << "no longer hit: fades back in the same frame";
    EXPECT_FLOAT_EQ(alpha_of(far_wall), 0.3625f) << "still hit: keeps fading, the restore leaves it";
    // One more step with Far still in the ray takes it to about 0.256 while Near climbs to about
    // 0.894, so Near finishes first.
    w.steps();
    far_wall.get_component<BoxCollider>()->set_enabled(false);

    std::vector<Alphas> seen;
    for (int frame = 0; frame < 80; ++frame) {
        w.steps();
        seen.push_back({alpha_of(near_wall), alpha_of(far_wall)});
    }
    std::size_t near_done = 0;
    while (near_done < seen.size() && seen[near_done].near_alpha != 1.0f)
        ++near_done;
    // The checks below read up to two entries past near_done, so the recorded series must reach
    // that far.
    ASSERT_LT(near_done + 2, seen.size()) << "the near wall's material reaches 1 exactly";
    for (std::size_t i = 1; i <= near_done; ++i)
        EXPECT_GT(seen[i].far_alpha, seen[i - 1].far_alpha) << "frame " << i << ": both eased";
    EXPECT_EQ(seen[near_done + 1].far_alpha, seen[near_done].far_alpha)
        << "the frame that drops the near material eases nothing after it";
    EXPECT_GT(seen[near_done + 2].far_alpha, seen[near_done + 1].far_alpha) << "the next frame goes on";
    EXPECT_EQ(seen.back().far_alpha, 1.0f);

    // An alpha set by hand would climb toward 1 again if the material were still listed.
    Color dimmed = near_wall.get_component<Renderer>()->materials()[0]->color();
    dimmed.a = 0.5f;
    near_wall.get_component<Renderer>()->materials()[0]->set_color(dimmed);
    w.steps(5);
    EXPECT_EQ(alpha_of(near_wall), 0.5f) << "a material that left the list is not restored any more";
}

TEST(RestorePass, WithTheDefaultRateAMaterialComesBackToExactlyOpaque) {
    CameraWorld w;
    GameObject& hero = w.hero();
    GameObject& wall = w.wall_at("Wall", -2.0f);
    top_down<SimpleRpgCamera>(w, hero);
    w.steps();
    wall.get_component<BoxCollider>()->set_enabled(false);
    // The gap to 1 starts at 0.17 and shrinks by a factor of 0.8 per frame, so it takes about 64
    // frames to come down to the last float steps below 1; 300 leaves ample room.
    w.steps(300);
    EXPECT_EQ(alpha_of(wall), 1.0f) << "0.2 of the remaining way per frame would stall at 0.99999988";
    Color dimmed = wall.get_component<Renderer>()->materials()[0]->color();
    dimmed.a = 0.5f;
    wall.get_component<Renderer>()->materials()[0]->set_color(dimmed);
    w.steps(5);
    EXPECT_EQ(alpha_of(wall), 0.5f) << "and it left the faded list";
}

TEST(RestorePass, SwitchingToRpgFreezesTheFadedAlphasAndSwitchingBackResumes) {
    CameraWorld w;
    GameObject& hero = w.hero();
    GameObject& wall = w.wall_at("Wall", -2.0f);
    auto& cam = top_down<SimpleRpgCamera>(w, hero);
    w.steps();
    // With the collider off neither style reacts to the wall: RPG is not pulled in, and after the
    // switch back TopDown does not fade it again. What is left is a single restore step, 0.83 +
    // 0.17 × 0.2 = 0.864.
    wall.get_component<BoxCollider>()->set_enabled(false);
    cam.collisionStyle = CameraCollisionStyle::RPG;
    w.steps(20);
    EXPECT_FLOAT_EQ(alpha_of(wall), kOnceFaded);
    cam.collisionStyle = CameraCollisionStyle::TopDown;
    w.steps();
    EXPECT_FLOAT_EQ(alpha_of(wall), kOnceFaded + (1.0f - kOnceFaded) * 0.2f);
}

// The faded list holds Gone, Released and Blocking in that order. A removed material at its head
// must not block the walk for good, and losing the target must not clear the record of what was
// last hit.
TEST(RestorePass, RunsWithoutATargetAndDropsMaterialsWhoseObjectsWereRemoved) {
    CameraWorld w;
    GameObject& hero = w.hero();
    GameObject& gone_wall = w.wall_at("Gone", -2.0f);
    GameObject& released_wall = w.wall_at("Released", -3.0f);
    GameObject& blocking_wall = w.wall_at("Blocking", -4.0f);
    auto& cam = top_down<SimpleRpgCamera>(w, hero);
    w.steps();
    ASSERT_FLOAT_EQ(alpha_of(released_wall), kOnceFaded);
    released_wall.get_component<BoxCollider>()->set_enabled(false);
    w.t.world.destroy(gone_wall.ref());
    w.t.world.destroy(hero.ref());
    w.steps();  // the last step with a target: Gone and Blocking are hit, then Gone and the hero go
    const Vector3 parked = cam.game_object().position();
    // Read after the target has gone, so later changes come from the restore pass alone. Blocking
    // was hit in both steps and stands at 0.694 by now.
    const float released_before = alpha_of(released_wall);
    const float blocking_before = alpha_of(blocking_wall);
    w.steps(10);
    EXPECT_GT(alpha_of(released_wall), released_before) << "the pass goes on past the removed material";
    EXPECT_EQ(alpha_of(blocking_wall), blocking_before)
        << "hit by the last occluder step, so still counted as in the way";
    EXPECT_EQ(cam.game_object().position(), parked) << "without a target the camera stays put";
    EXPECT_TRUE(w.t.log->texts(LogLevel::kError).empty());
}

}  // namespace
}  // namespace hw::testing

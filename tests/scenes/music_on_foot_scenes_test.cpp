// The bundled "music" and "on-foot" scenes played as a player would: the music screen shows the
// track that plays and follows its sliders; the on-foot character walks, turns, climbs the ramp
// and drops off the terrace's ledge; the follow camera comes in front of what stands in its way,
// stays out of the character's head and fades its body when a wall brings it close; the right
// stick turns it as a mouse drag does; the touch layout walks to a tapped point; both "Back"
// buttons lead home.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

#include "camera/SimpleRpgCamera.h"
#include "engine/input/input_timeline.h"
#include "platform/animation.h"
#include "platform/audio/music_playlist_manager.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "support/bundled_game.h"

namespace hw {
namespace {

// Loads bundled scenes, feeds them keys, touches, clicks and slider values, steps the world at
// sixty frames a second and reads the outcome from the scene's own objects. SceneRun owns the game
// and finds objects and components by path, throwing when one is absent, so the tests use the
// references without null checks. Input takes effect as frames are stepped, which is why each test
// changes input, plays some time and then looks.
constexpr float kFrame = 1.0f / 60.0f;

/// The game started in scene `name`.
struct SceneRun {
    testing::BundledGame game;

    // A failed load is recorded and the constructor carries on, since the fatal assertions cannot
    // be used in a constructor; the first lookup by path would then throw.
    explicit SceneRun(std::string_view name) { EXPECT_TRUE(game.load(name)); }

    World& world() { return *game.world; }
    /// The object at `path` (a root's name, then children's names), switched on or not.
    GameObject& object(const std::string& path) {
        // A path without a slash is its own root, because substr takes the whole string when find
        // returns npos. For "Canvas/NowPlaying" the root is "Canvas", six characters, and the
        // child path starts at index 7.
        const std::string root = path.substr(0, path.find('/'));
        GameObject* found = nullptr;
        // If a root of the right name lacks the child, found stays null and a later root of the
        // same name is tried.
        for (GameObject* candidate : world().scene_roots())
            if (!found && candidate->name() == root)
                found = root.size() == path.size() ? candidate
                                                   : candidate->find_child(path.substr(root.size() + 1));
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    template <class T>
    T& component(const std::string& path) {
        T* found = object(path).get_component<T>();
        if (!found) throw std::runtime_error("no such component on " + path);
        return *found;
    }
    /// Alpha of the first material of the renderer at `path`.
    float alpha(const std::string& path) { return component<Renderer>(path).material()->color().a; }
    /// Holds `key` for `seconds` of play, then lets it go and plays one more frame.
    void hold(KeyCode key, float seconds) {
        // The extra step after the release lets the scene run a frame with the key up before the
        // caller looks at it.
        game.input().press_key(key);
        game.play(seconds);
        game.input().release_key(key);
        world().step(kFrame);
    }
};

/// Brightest channel of a colour.
float brightest(Color c) {
    return std::max({c.r, c.g, c.b});
}

/// Heading of an object about the up axis, degrees in [0, 360).
float yaw_of(const GameObject& object) {
    return object.rotation().euler_angles().y;
}

TEST(MusicScene, ShowsTheTrackThatPlaysAndItsPositionAndFollowsTheSliders) {
    SceneRun run("music");
    run.game.play(2.0f);
    MusicPlaylistManager& playlist = MusicPlaylistManager::instance(run.world());
    ASSERT_EQ(playlist.current_track(), 0) << "the bundled piece plays from the start";
    ASSERT_EQ(playlist.playlist().size(), 1u);
    const std::string line = run.component<Text>("Canvas/NowPlaying").text();
    // rfind with position 0 tests for a prefix. Ending it at "(00:0" accepts any position under
    // ten seconds, so the check does not hang on the exact second shown.
    EXPECT_EQ(line.rfind("1.  " + playlist.playlist().front()->name + " (00:0", 0), 0u) << line;
    const Slider& bar = run.component<Slider>("Canvas/MusicLength");
    EXPECT_GT(playlist.track_length(), 0.0f);
    EXPECT_FLOAT_EQ(bar.max_value(), playlist.track_length());
    // The tolerance of 0.05 s is three frames, room for the bar to trail the music slightly.
    EXPECT_NEAR(bar.value(), playlist.playback_position(), 0.05f);
    EXPECT_GT(bar.value(), 1.5f) << "the bar moves with the music";

    run.component<Slider>("Canvas/Brightness").set_value(0.9f);
    run.game.play(0.1f);
    const float bright = brightest(run.component<SpriteRenderer>("Visualizer/BackgroundTint").color());
    run.component<Slider>("Canvas/Brightness").set_value(0.3f);
    run.game.play(0.1f);
    const float dim = brightest(run.component<SpriteRenderer>("Visualizer/BackgroundTint").color());
    // The slider falls by 0.6, from 0.9 to 0.3, and the brightest channel must fall by more than
    // 0.4.
    EXPECT_LT(dim, bright - 0.4f) << "the brightness slider darkens the background";

    ASSERT_TRUE(run.game.click("Back"));
    run.game.play(0.1f);
    EXPECT_EQ(run.world().scene_name(), "maine menu");
}

TEST(MusicScene, TheCirclesReactToTheMusic) {
    SceneRun run("music");
    std::set<float> widths;
    // 660 frames are eleven seconds of play. The set keeps distinct widths, so a circle that never
    // changed would leave a single entry.
    for (int frame = 0; frame < 11 * 60; ++frame) {
        run.world().step(kFrame);
        widths.insert(run.object("Visualizer/BigCircle").local_scale().x);
    }
    EXPECT_GT(widths.size(), 10u) << "the big circle's width follows the spectrum";
    // The set is sorted, so its last element is the greatest width seen.
    EXPECT_GT(*widths.rbegin(), 1.0f);
}

TEST(OnFootScene, TheCharacterRunsForwardAndTurnsWithTheKeys) {
    SceneRun run("on-foot");
    run.game.play(1.0f);
    GameObject& hero = run.object("Hero");
    const Vector3 start = hero.position();
    EXPECT_NEAR(start.y, 0.0f, 0.15f) << "standing on the ground";
    EXPECT_EQ(run.component<Animation>("Hero/Model").current_name(), "idle");

    run.game.input().press_key(KeyCode::kW);
    run.game.play(1.0f);
    EXPECT_EQ(run.component<Animation>("Hero/Model").current_name(), "run");
    // The key is already down from the second before, so this carries the same run on for another
    // second and then lets go. The clip was read above, while the key was still held.
    run.hold(KeyCode::kW, 1.0f);
    const Vector3 ran = hero.position();
    EXPECT_GT(ran.z - start.z, 8.0f) << "about two seconds at running speed";
    EXPECT_LT(std::abs(ran.x - start.x), 0.5f);

    const float heading = yaw_of(hero);
    run.hold(KeyCode::kD, 0.5f);
    // Adding 360 before the remainder keeps the turn right across north: from 350 to 20 degrees
    // gives 30, not -330. A small left turn comes out near 360 and fails the upper bound.
    const float turned = std::fmod(yaw_of(hero) - heading + 360.0f, 360.0f);
    EXPECT_GT(turned, 30.0f) << "D turns the character to its right";
    EXPECT_LT(turned, 180.0f);

    GameObject& camera = run.object("Main Camera");
    run.game.play(2.0f);
    const Vector3 behind = hero.position() - camera.position();
    // The height difference is dropped so that a raised camera does not spoil the angle. A dot
    // product of 0.9 allows about 26 degrees between the camera's line to the character and its
    // heading.
    EXPECT_GT(dot(Vector3{behind.x, 0.0f, behind.z}.normalized(), hero.forward()), 0.9f)
        << "the camera swings round behind the character";
}

TEST(OnFootScene, TheRampLeadsOntoTheTerraceAndItsLedgeDropsBackToTheGround) {
    SceneRun run("on-foot");
    GameObject& hero = run.object("Hero");
    const GameObject& ramp = run.object("Ramp");
    // Starts in line with the ramp and eight units short of its centre along z, so holding W alone
    // is enough to climb it.
    hero.set_position({ramp.position().x, 0.0f, ramp.position().z - 8.0f});
    run.game.play(1.0f);

    std::set<std::string> clips;
    float highest = hero.position().y;
    run.game.input().press_key(KeyCode::kW);
    for (float t = 0.0f; t < 6.0f; t += kFrame) {
        run.world().step(kFrame);
        // Height and clip are sampled on every frame, because by the end of the run the character
        // is back on the ground and neither the climb nor the fall could be seen.
        highest = std::max(highest, hero.position().y);
        clips.insert(run.component<Animation>("Hero/Model").current_name());
    }
    run.game.input().release_key(KeyCode::kW);
    run.game.play(1.0f);
    const GameObject& terrace = run.object("Terrace");
    // Twice the centre height is the top of a block whose base rests at height 0.
    const float terrace_top = terrace.position().y * 2.0f;
    EXPECT_NEAR(highest, terrace_top, 0.3f) << "the ramp is walkable up to the terrace";
    EXPECT_TRUE(clips.contains("fall")) << "running off the far edge falls";
    EXPECT_NEAR(hero.position().y, 0.0f, 0.15f) << "back on the ground below the ledge";
    EXPECT_GT(hero.position().z, terrace.position().z) << "beyond the terrace";
}

TEST(OnFootScene, ItsTimelineWalksOffTheLedgeIntoTheYardBelowAndUpToItsWall) {
    SceneRun run("on-foot");
    InputTimelineResult walk = load_input_timeline(testing::bundled_content() / "input" / "on-foot.json");
    ASSERT_TRUE(walk.ok()) << (walk.errors.empty() ? "" : walk.errors.front());
    // The timeline is moved into the input, so the load result is checked first and not used
    // afterwards.
    run.game.input().play(std::move(walk.timeline));
    GameObject& hero = run.object("Hero");
    float lowest = hero.position().y;
    for (float t = 0.0f; t < 11.0f; t += kFrame) {
        run.world().step(kFrame);
        // The lowest point of the whole run is kept, so a dip through the yard fails even if the
        // character ends at the right height.
        lowest = std::min(lowest, hero.position().y);
    }
    const GameObject& yard = run.object("Lower yard");
    // Half a unit above the centre is the top of a slab one unit thick; the wall's near face below
    // is found the same way along x.
    const float yard_top = yard.position().y + 0.5f;
    EXPECT_NEAR(hero.position().y, yard_top, 0.15f) << "down the ledge, on the yard";
    const float wall_face = run.object("Yard wall").position().x - 0.5f;
    EXPECT_GT(hero.position().x, wall_face - 2.0f) << "ran up to the wall";
    // Together with the line above, this puts the character less than two units short of the face
    // and not past it.
    EXPECT_LT(hero.position().x, wall_face) << "and the wall held";
    EXPECT_TRUE(run.object("At the wall/Reached").active_self());
    EXPECT_GE(lowest, yard_top - 0.2f) << "never fell through the yard";
}

/// What the on-foot camera shows of the hero: what stands on the line from the camera to the
/// hero's head, how far the camera is from the head and from the hero's capsule.
struct View {
    std::string blocked_by;     ///< the first collider on that line, "" when the line is clear
    float from_head = 0.0f;     ///< the camera's distance from the point it orbits
    float from_capsule = 0.0f;  ///< its distance from the capsule's surface (negative inside)
};

View view_of_hero(SceneRun& run) {
    const GameObject& camera = run.object("Main Camera");
    const GameObject& hero = run.object("Hero");
    const auto& rig = run.component<SimpleRpgCamera>("Main Camera");
    const Vector3 head = hero.position() + Vector3{0.0f, rig.targetOffset.y, 0.0f};
    View view;
    RaycastHit hit;
    Physics* physics = run.world().service<Physics>();
    if (physics && physics->linecast(camera.position(), head, rig.collisionLayers, &hit) && hit.object.get())
        view.blocked_by = hit.object.get()->name();
    view.from_head = (camera.position() - head).magnitude();
    // The capsule: radius 0.5 around the segment from 0.5 to 1.5 above the hero's feet.
    const Vector3 low = hero.position() + Vector3{0.0f, 0.5f, 0.0f};
    const float up = std::clamp(camera.position().y - low.y, 0.0f, 1.0f);
    view.from_capsule = (camera.position() - (low + Vector3{0.0f, up, 0.0f})).magnitude() - 0.5f;
    return view;
}

TEST(OnFootScene, TheCameraKeepsPillarsOutOfSightAndItselfOutOfTheHerosHead) {
    SceneRun run("on-foot");
    run.game.play(1.0f);
    const auto& rig = run.component<SimpleRpgCamera>("Main Camera");
    const float near_clip = run.component<Camera>("Main Camera").near_clip_plane();
    EXPECT_EQ(view_of_hero(run).blocked_by, "");
    EXPECT_FLOAT_EQ(run.alpha("Ground"), 1.0f) << "the ground under the character is not faded";
    EXPECT_FLOAT_EQ(run.alpha("Hero/Model/Body"), 1.0f);

    // Zoomed all the way out, the pillar behind the hero stands where the camera would be.
    run.hold(rig.zoomOutAlt, 3.0f);
    run.game.play(0.5f);
    View view = view_of_hero(run);
    EXPECT_EQ(view.blocked_by, "") << "the camera comes in front of the pillar";
    EXPECT_LT(view.from_head, rig.maxDistance);

    // Zoomed all the way in, in the open: the hero is seen whole, from outside the head.
    run.hold(KeyCode::kW, 1.5f);
    run.hold(rig.zoomInAlt, 3.0f);
    view = view_of_hero(run);
    EXPECT_GE(view.from_head, rig.fadeDistance + 1.0f) << "close, but not in the hero's head";
    EXPECT_GT(view.from_capsule, near_clip);
    EXPECT_FLOAT_EQ(run.alpha("Hero/Model/Body"), 1.0f) << "the zoomed-in hero is drawn whole";

    // The hero's back against the pillar: the camera is pulled in so close that the hero fades.
    GameObject& hero = run.object("Hero");
    const GameObject& pillar = run.object("Pillar behind");
    hero.set_position({pillar.position().x, 0.0f, pillar.position().z + 1.4f});
    hero.set_rotation(Quaternion::kIdentity);
    run.game.play(1.0f);
    view = view_of_hero(run);
    EXPECT_EQ(view.blocked_by, "");
    EXPECT_LT(view.from_head, rig.fadeDistance);
    EXPECT_FLOAT_EQ(run.alpha("Hero/Model/Body"), 0.0f) << "a camera that close fades the hero's body";

    // Pitched fully up, the camera stays above the ground rather than under it.
    run.hold(KeyCode::kW, 1.5f);
    run.hold(rig.zoomOutAlt, 3.0f);
    run.game.input().set_axis("Look Y", 1.0f);
    run.game.play(1.5f);
    run.game.input().release_axis("Look Y");
    run.world().step(kFrame);
    EXPECT_GT(run.object("Main Camera").position().y, 0.0f);
    EXPECT_EQ(view_of_hero(run).blocked_by, "");
}

TEST(OnFootScene, TheRightStickTurnsTheCameraAndTheHeroAsARightButtonDragDoes) {
    // One second of the right stick at 0.96 moves the pointer axes 8 pixels a frame at 60 frames a
    // second: the same as dragging the mouse 8 pixels a frame with the right button held.
    struct Turned {
        float camera = 0.0f;
        float hero = 0.0f;
    };
    auto turn = [](bool stick) {
        SceneRun run("on-foot");
        run.game.play(1.0f);
        GameObject& camera = run.object("Main Camera");
        GameObject& hero = run.object("Hero");
        const float camera_before = yaw_of(camera), hero_before = yaw_of(hero);
        if (stick) {
            run.game.input().set_axis("Look X", 0.96f);
            run.game.input().set_axis("Look Y", 0.3f);
        } else {
            run.game.input().press_mouse_button(1);
        }
        for (int frame = 0; frame < 60; ++frame) {
            if (!stick) run.game.input().move_mouse({8.0f, 2.5f});
            run.world().step(kFrame);
        }
        if (stick) {
            run.game.input().release_axis("Look X");
            run.game.input().release_axis("Look Y");
        } else {
            run.game.input().release_mouse_button(1);
        }
        run.game.play(1.0f);
        EXPECT_FALSE(run.game.input().get_mouse_button(1)) << "the drag ends with the stick";
        return Turned{std::fmod(yaw_of(camera) - camera_before + 720.0f, 360.0f),
                      std::fmod(yaw_of(hero) - hero_before + 720.0f, 360.0f)};
    };
    const Turned dragged = turn(false);
    const Turned sticked = turn(true);
    EXPECT_GT(dragged.camera, 60.0f) << "the right drag turns the view for good";
    EXPECT_NEAR(sticked.camera, dragged.camera, 3.0f);
    EXPECT_NEAR(sticked.hero, dragged.hero, 3.0f) << "and the hero with it";
}

TEST(OnFootScene, TheTouchLayoutWalksToATappedPointAndBackLeadsHome) {
    SceneRun run("on-foot");
    // The keyboard character and its camera are switched off before the touch layout comes on, so
    // that the main camera found below is the touch one; the address comparison confirms it.
    run.object("Hero").set_active(false);
    run.object("Main Camera").set_active(false);
    run.object("Touch layout").set_active(true);
    run.game.play(1.0f);
    GameObject& hero = run.object("Touch layout/Touch hero");
    const Vector3 start = hero.position();
    Camera* camera = main_camera(run.world());
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(&camera->game_object(), &run.object("Touch layout/Touch camera"));

    const Vector3 goal{start.x, 0.0f, start.z + 6.0f};
    // The tap is aimed by projecting the goal through the camera, so it must be computed after the
    // settling second and before the character moves.
    const Vector3 on_screen = camera->world_to_screen_point(goal);
    run.game.input().begin_touch(0, {on_screen.x, on_screen.y});
    // One step between the start and the end of the touch lets the scene see the finger down, and
    // makes it a tap one frame long.
    run.world().step(kFrame);
    run.game.input().end_touch(0);
    run.game.play(4.0f);
    // Distance is measured on the ground plane, leaving height out. The idle clip then shows that
    // the character stopped and was not merely passing the point.
    EXPECT_LT(std::hypot(hero.position().x - goal.x, hero.position().z - goal.z), 0.5f);
    EXPECT_EQ(run.component<Animation>("Touch layout/Touch hero/Model").current_name(), "idle");

    ASSERT_TRUE(run.game.click("Back"));
    run.game.play(0.1f);
    EXPECT_EQ(run.world().scene_name(), "maine menu");
}

}  // namespace
}  // namespace hw

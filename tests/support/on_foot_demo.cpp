// The on-foot demo scene: upper mesh ground whose edge drops 12 units to lower mesh ground with a
// wall across it; the character starts at the origin facing +z, the walk in the timeline file
// takes it forward, turns it toward the ledge (+x), runs it off, jumps and stops it at the wall.

#include "on_foot_demo.h"
#include "platform/number_format.h"

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "camera/SimpleRpgCamera.h"
#include "character/SimpleRpgAnimator.h"
#include "character/SimpleRpgPlayerController.h"
#include "engine/input/input_service.h"
#include "engine/input/input_timeline.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/physics/all.h"

#ifndef HARVELWIND_CONTENT_DIR
#error "on_foot_demo.cpp needs HARVELWIND_CONTENT_DIR, the bundled content folder"
#endif

namespace hw {

namespace {

constexpr float kLowerGroundTop = -12.0f;
constexpr Vector3 kUpperGroundCentre{0.0f, 0.0f, 2.0f};
constexpr float kUpperGroundHalf = 6.0f;  ///< the ledge is the edge at x = 6
constexpr Vector3 kLowerGroundCentre{20.0f, kLowerGroundTop, 4.0f};
constexpr float kLowerGroundHalf = 16.0f;
constexpr Vector3 kWallCentre{30.5f, kLowerGroundTop + 2.0f, 4.0f};  ///< face at x = 30
constexpr Vector3 kWallSize{1.0f, 4.0f, 32.0f};
constexpr int kHeroLayer = 8;  ///< kept out of the camera's collision layers
constexpr float kCameraPivotHeight = 1.6f;

/// One clip of the character model: name, length in seconds, wrap mode.
struct ModelClip {
    std::string_view name;
    float length;
    WrapMode wrap;
};

/// Every clip the on-foot controllers ask the driver for.
constexpr std::array<ModelClip, 15> kModelClips{{
    {"idle", 2.0f, WrapMode::kLoop},
    {"walk", 1.0f, WrapMode::kLoop},
    {"run", 0.7f, WrapMode::kLoop},
    {"jump", 0.6f, WrapMode::kClampForever},
    {"fall", 0.8f, WrapMode::kLoop},
    {"shimmy_left", 1.0f, WrapMode::kLoop},
    {"shimmy_right", 1.0f, WrapMode::kLoop},
    {"walk_strafe_left_45", 1.0f, WrapMode::kLoop},
    {"walk_strafe_left_90", 1.0f, WrapMode::kLoop},
    {"walk_strafe_right_45", 1.0f, WrapMode::kLoop},
    {"walk_strafe_right_90", 1.0f, WrapMode::kLoop},
    {"run_strafe_left_45", 0.7f, WrapMode::kLoop},
    {"run_strafe_left_90", 0.7f, WrapMode::kLoop},
    {"run_strafe_right_45", 0.7f, WrapMode::kLoop},
    {"run_strafe_right_90", 0.7f, WrapMode::kLoop},
}};

/// `seconds` with two decimals.
std::string two_decimals(double seconds) {
    return format_fixed(seconds, 2);
}

/// Tells the log what the character is doing: one info line "on foot: clip <name> at <t> s" (game
/// time) each frame the current clip of `model`'s Animation differs from the one last told, and
/// "on foot: no clip at <t> s" when nothing plays any more. Without a model or an animation on it,
/// it warns once and stays quiet.
class OnFootNarrator final : public Script {
public:
    ObjectRef model;  ///< the character model carrying the Animation

    /// Every frame: compares the model's current clip with the last one told.
    void update() {
        const GameObject* shown = model.get();
        const Animation* clips = shown ? shown->get_component<Animation>() : nullptr;
        if (!clips) {
            if (!_warned) world().log().warning("OnFootNarrator: no model with an animation to watch");
            _warned = true;
            return;
        }
        std::string clip = clips->current_name();
        if (clip == _clip) return;
        _clip = std::move(clip);
        const std::string at = " at " + two_decimals(world().time()) + " s";
        world().log().info(_clip.empty() ? "on foot: no clip" + at : "on foot: clip " + _clip + at);
    }

    template <class V>
    void fields(V& v) {
        v("model", model);
    }

private:
    std::string _clip;
    bool _warned = false;
};

/// A horizontal square of two triangles at the height of `centre`, `half` units to each side.
GameObject& mesh_ground(World& world, const std::string& name, Vector3 centre, float half) {
    GameObject& object = world.create_object(name);
    object.set_position(centre);
    object.add_component<MeshCollider>().set_mesh(
        {{-half, 0.0f, -half}, {-half, 0.0f, half}, {half, 0.0f, half}, {half, 0.0f, -half}},
        {0, 1, 2, 0, 2, 3});
    return object;
}

/// The character at the origin facing +z: a capsule mover (radius 0.5, height 2, origin at the
/// feet), the animation driver, the keyboard controller and a "Model" child with every clip.
GameObject& build_character(World& world) {
    GameObject& hero = world.create_object("Hero");
    hero.set_tag("Player");
    hero.set_layer(kHeroLayer);
    hero.add_component<CharacterController>().set_center({0.0f, 1.0f, 0.0f});
    GameObject& model = world.create_object("Model");
    model.set_parent(&hero, false);
    model.set_layer(kHeroLayer);
    auto& clips = model.add_component<Animation>();
    for (const ModelClip& clip : kModelClips)
        clips.add_clip(std::string(clip.name), clip.length, clip.wrap);
    hero.add_script<SimpleRpgAnimator>().model = model.ref();
    hero.add_script<SimpleRpgPlayerController>();
    return hero;
}

/// The main camera behind the character, orbiting it with the follow camera.
void build_camera(World& world, GameObject& hero) {
    GameObject& object = world.create_object("Main Camera");
    object.set_tag(std::string(kMainCameraTag));
    object.set_position({0.0f, 3.0f, -5.0f});
    object.look_at({0.0f, kCameraPivotHeight, 0.0f});
    object.add_component<Camera>();
    auto& rig = object.add_script<SimpleRpgCamera>();
    rig.target = hero.ref();
    rig.targetOffset = {0.0f, kCameraPivotHeight};
    rig.stayBehindTarget = true;
    rig.collisionLayers = LayerMask::from_layers({0});
    rig.originRotation = {0.0f, 15.0f};
}

/// Hands the walk in `timeline_file` to the input service; logs every problem and plays nothing
/// when the file cannot be read or there is no input service.
void play_walk(World& world, const std::filesystem::path& timeline_file) {
    InputTimelineResult walk = load_input_timeline(timeline_file);
    for (const std::string& error : walk.errors)
        world.log().error(error);
    if (!walk.ok()) return;
    auto* input_service = world.service<InputService>();
    if (!input_service) {
        world.log().error("on foot: the world has no input service; the walk is not played");
        return;
    }
    input_service->play(std::move(walk.timeline));
}

/// Builds the scene's objects (called by the scene load, inside its build).
void build_on_foot_scene(World& world, const std::filesystem::path& timeline_file) {
    mesh_ground(world, "Upper Ground", kUpperGroundCentre, kUpperGroundHalf);
    mesh_ground(world, "Lower Ground", kLowerGroundCentre, kLowerGroundHalf);
    GameObject& wall = world.create_object("Wall");
    wall.set_position(kWallCentre);
    wall.add_component<BoxCollider>().set_size(kWallSize);
    GameObject& hero = build_character(world);
    build_camera(world, hero);
    GameObject* model = hero.find_child("Model");
    world.create_object("Narrator").add_script<OnFootNarrator>().model = model ? model->ref() : ObjectRef();
    play_walk(world, timeline_file);
}

}  // namespace

void register_on_foot_demo(World& world, std::filesystem::path timeline_file) {
    world.scripts().add<OnFootNarrator>("OnFootNarrator");
    world.add_code_scene("on-foot",
                         [file = std::move(timeline_file)](World& w) { build_on_foot_scene(w, file); });
}

void register_on_foot_demo(World& world) {
    register_on_foot_demo(world, std::filesystem::path(HARVELWIND_CONTENT_DIR) / kOnFootTimelinePath);
}

}  // namespace hw

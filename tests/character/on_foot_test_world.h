#pragma once
// A world with physics, input and animation for the on-foot character, the character builder,
// and a script that records every contact of the character's moves.

#include <functional>
#include <string>
#include <vector>

#include "character/MobileSimpleRpgPlayerController.h"
#include "character/SimpleRpgAnimator.h"
#include "character/SimpleRpgPlayerController.h"
#include "character/register_character_scripts.h"
#include "engine/animation/install_animation.h"
#include "engine/input/install_input.h"
#include "engine/physics/install_physics.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/physics/all.h"
#include "support/test_world.h"

namespace hw::testing {

/// Every clip name the controllers ask for.
inline const std::vector<std::string>& on_foot_clip_names() {
    static const std::vector<std::string> kNames{"idle",
                                                 "walk",
                                                 "run",
                                                 "jump",
                                                 "fall",
                                                 "shimmy_left",
                                                 "shimmy_right",
                                                 "walk_strafe_left_45",
                                                 "walk_strafe_left_90",
                                                 "walk_strafe_right_45",
                                                 "walk_strafe_right_90",
                                                 "run_strafe_left_45",
                                                 "run_strafe_left_90",
                                                 "run_strafe_right_45",
                                                 "run_strafe_right_90"};
    return kNames;
}

/// One contact of a move and the controller's state when the recorder saw it.
struct ContactRecord {
    Vector3 normal;
    std::string object;
    bool grounded = false;
    Vector3 velocity;
    float height = 0.0f;
};

/// Records every contact of the character's moves with the controller's state at that moment: the
/// builder adds one before the controller (the state the contact found) and one after it (the state
/// the controller's handler left).
template <class Controller>
class ContactRecorder final : public Script {
public:
    void on_controller_collider_hit(ControllerColliderHit& hit) {
        const Controller* controller = game_object().template get_component<Controller>();
        records.push_back({hit.normal, hit.object ? hit.object->name() : std::string(),
                           controller && controller->Grounded(),
                           controller ? controller->Velocity() : Vector3{}, game_object().position().y});
    }
    std::vector<ContactRecord> records;
};

/// The parts of one on-foot character.
template <class Controller>
struct Hero {
    GameObject& object;
    CharacterController& mover;
    SimpleRpgAnimator& animator;
    Controller& controller;
    Animation& clips;
    ContactRecorder<Controller>& contacts_before;  ///< sees each contact before the controller
    ContactRecorder<Controller>& contacts;         ///< sees each contact after the controller

    /// The clip the model shows now.
    std::string clip() const { return clips.current_name(); }
    /// The speed of the clip the driver last faded to (0 when the model lacks it).
    float clip_speed() const {
        const AnimationState* state = clips.state(animator.Action());
        return state ? state->speed() : 0.0f;
    }
};

/// A TestWorld with physics, input and animation installed and the character scripts registered;
/// frames of one physics step each.
struct OnFootWorld {
    TestWorld t;
    Physics& physics = install_physics(t.world);
    InputService& input = install_input(t.world);
    AnimationService& animation = install_animation(t.world);

    OnFootWorld() { register_character_scripts(t.world.scripts()); }

    /// Runs `count` frames of one physics step (0.02 s) each.
    void steps(int count = 1) { t.frames(count, t.world.fixed_delta_time()); }

    /// A static box of `size` centred at `center`.
    GameObject& box(const std::string& name, Vector3 center, Vector3 size,
                    const std::string& tag = "Untagged") {
        GameObject& object = t.world.create_object(name);
        object.set_tag(tag);
        object.set_position(center);
        object.add_component<BoxCollider>().set_size(size);
        return object;
    }
    /// Flat ground: a 40 x 1 x 40 slab whose top face is at height `top`, centred on (x, z).
    GameObject& ground(float top = 0.0f, float x = 0.0f, float z = 0.0f,
                       const std::string& tag = "Untagged") {
        return box("Ground", {x, top - 0.5f, z}, {40.0f, 1.0f, 40.0f}, tag);
    }
    /// A horizontal square of triangles (a MeshCollider) at height `top`, centred on `center` (its
    /// y ignored), `half` units from the centre to each side; tilted by `tilt` degrees about +x.
    GameObject& mesh_ground(const std::string& name, float top, Vector3 center = {}, float half = 20.0f,
                            const std::string& tag = "Untagged", float tilt = 0.0f) {
        GameObject& object = t.world.create_object(name);
        object.set_tag(tag);
        object.set_position({center.x, top, center.z});
        object.set_rotation(Quaternion::angle_axis(tilt, Vector3::kRight));
        object.add_component<MeshCollider>().set_mesh(
            {{-half, 0.0f, -half}, {-half, 0.0f, half}, {half, 0.0f, half}, {half, 0.0f, -half}},
            {0, 1, 2, 0, 2, 3});
        return object;
    }
    /// The scene's main camera at `position` looking at `target`.
    Camera& main_camera_at(Vector3 position, Vector3 target) {
        GameObject& object = t.world.create_object("Main Camera");
        object.set_tag(std::string(kMainCameraTag));
        object.set_position(position);
        object.look_at(target);
        return object.add_component<Camera>();
    }

    /// An on-foot character whose feet are at `feet`: a mover of radius 0.5 and height 2 with its
    /// origin at the feet, the animation driver on a "Model" child carrying every clip (1 s loops),
    /// the controller (set up by `setup` before it wakes) between two contact recorders.
    template <class Controller>
    Hero<Controller> hero(Vector3 feet, const std::function<void(Controller&)>& setup = {}) {
        auto scope = t.world.build_scope();
        GameObject& object = t.world.create_object("Hero");
        object.set_tag("Player");
        object.set_position(feet);
        auto& mover = object.add_component<CharacterController>();
        mover.set_center({0.0f, 1.0f, 0.0f});
        GameObject& model = t.world.create_object("Model");
        model.set_parent(&object, false);
        auto& clips = model.add_component<Animation>();
        for (const std::string& name : on_foot_clip_names())
            clips.add_clip(name, 1.0f, WrapMode::kLoop);
        auto& animator = object.add_script<SimpleRpgAnimator>();
        animator.model = model.ref();
        auto& contacts_before = object.add_script<ContactRecorder<Controller>>();
        auto& controller = object.add_script<Controller>();
        if (setup) setup(controller);
        auto& contacts = object.add_script<ContactRecorder<Controller>>();
        return Hero<Controller>{object, mover, animator, controller, clips, contacts_before, contacts};
    }
};

}  // namespace hw::testing

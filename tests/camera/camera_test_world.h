#pragma once
// A world with physics and input for the follow cameras: a followed object, walls made of box
// colliders with their own renderers, and the cameras built around them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/MobileSimpleRpgCamera.h"
#include "camera/SimpleRpgCamera.h"
#include "camera/register_camera_scripts.h"
#include "engine/input/install_input.h"
#include "engine/physics/install_physics.h"
#include "platform/math.h"
#include "platform/physics/all.h"
#include "platform/render/renderer.h"
#include "support/test_world.h"

namespace hw::testing {

/// A TestWorld with physics and input installed and the camera scripts registered; frames of
/// one physics step (0.02 s) each unless a test says otherwise.
struct CameraWorld {
    TestWorld t;
    Physics& physics = install_physics(t.world);
    InputService& input = install_input(t.world);

    CameraWorld() { register_camera_scripts(t.world.scripts()); }

    /// Runs `count` frames of one physics step each.
    void steps(int count = 1) { t.frames(count, t.world.fixed_delta_time()); }

    /// The followed object: no collider, standing at `at` and facing `yaw` degrees.
    GameObject& hero(Vector3 at = {}, float yaw = 0.0f) {
        GameObject& object = t.world.create_object("Hero");
        object.set_tag("Player");
        object.set_position(at);
        object.set_rotation(Quaternion::yaw_pitch(0.0f, yaw));
        return object;
    }

    /// A static box of `size` centred at `center` on physics layer `layer`.
    GameObject& box(const std::string& name, Vector3 center, Vector3 size, int layer = 0) {
        GameObject& object = t.world.create_object(name);
        object.set_layer(layer);
        object.set_position(center);
        object.add_component<BoxCollider>().set_size(size);
        return object;
    }

    /// A renderer on `object` drawing one shared material asset per colour given.
    MeshRenderer& paint(GameObject& object, const std::vector<Color>& colors) {
        auto& renderer = object.add_component<MeshRenderer>();
        std::vector<std::shared_ptr<Material>> assets;
        for (std::size_t i = 0; i < colors.size(); ++i)
            assets.push_back(std::make_shared<Material>(object.name() + " " + std::to_string(i), colors[i]));
        renderer.set_shared_materials(std::move(assets));
        return renderer;
    }

    /// A wall across the camera's line behind a hero at the origin facing +z: a 4 x 4 box, 0.1
    /// thick, whose face toward the hero lies at z = `face_z` (< 0), painted white.
    GameObject& wall_at(const std::string& name, float face_z, int layer = 0) {
        GameObject& object = box(name, {0.0f, 0.0f, face_z - 0.05f}, {4.0f, 4.0f, 0.1f}, layer);
        paint(object, {Color::kWhite});
        return object;
    }

    /// A camera object at `at` carrying camera script `Cam` that follows `followed` (none when
    /// nullptr), with `setup` applied to the script before it wakes.
    template <class Cam>
    Cam& camera(GameObject* followed, const std::function<void(Cam&)>& setup = {}, Vector3 at = {}) {
        auto scope = t.world.build_scope();
        GameObject& object = t.world.create_object("Camera");
        object.set_position(at);
        Cam& cam = object.add_script<Cam>();
        cam.target = ObjectRef(followed);
        cam.collisionLayers = LayerMask::everything();
        if (setup) setup(cam);
        return cam;
    }
};

/// Main-colour alpha of slot `slot` of the renderer's own instances.
inline float alpha_of(Renderer& renderer, std::size_t slot = 0) {
    return renderer.materials().at(slot)->color().a;
}

/// Main-colour alpha of the first renderer on `object`.
inline float alpha_of(GameObject& object, std::size_t slot = 0) {
    return alpha_of(*object.get_component<Renderer>(), slot);
}

/// The rotation the cameras use for a (yaw, pitch) pair in degrees.
inline Quaternion orbit(float yaw, float pitch) {
    return Quaternion::yaw_pitch(pitch, yaw);
}

}  // namespace hw::testing

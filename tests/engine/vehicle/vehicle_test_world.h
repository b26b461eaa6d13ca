#pragma once
// A world for the car tests: Bullet physics, input, the vehicle scripts, a ground slab, and the
// bundled car templates read from the content folder.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/install_input.h"
#include "engine/physics/install_physics.h"
#include "engine/render/install_render.h"
#include "engine/scene/content_files.h"
#include "engine/scene/file_scene_source.h"
#include "engine/vehicle/install_vehicles.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "platform/physics/all.h"
#include "support/test_world.h"

namespace hw::testing {

/// The bundled car templates, by car index.
inline const std::vector<std::string> kCarTemplates = {"Car Hatch", "Car Sedan", "Car Pickup", "Car Racer"};

/// Reads a file of the bundled content folder.
inline std::string content_file(const std::string& relative) {
    std::ifstream in(std::string(HARVELWIND_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A world with everything a car needs. Frames are 0.02 s of real time.
struct VehicleWorld {
    TestWorld t;
    InputService& input = install_input(t.world);
    Physics& physics = install_physics(t.world);

    VehicleWorld() {
        install_render(t.world);
        install_vehicles(t.world);
    }

    /// A static box of `size` centred at `position`, turned by `rotation`.
    GameObject& box(const std::string& name, Vector3 position, Vector3 size,
                    Quaternion rotation = Quaternion::kIdentity) {
        GameObject& object = t.world.create_object(name);
        object.set_position(position);
        object.set_rotation(rotation);
        object.add_component<BoxCollider>().set_size(size);
        return object;
    }
    /// A 1000 m square slab whose top face passes through the origin, tilted by `tilt`.
    GameObject& ground(Quaternion tilt = Quaternion::kIdentity) {
        return box("Ground", tilt * Vector3{0.0f, -0.5f, 0.0f}, {1000.0f, 1.0f, 1000.0f}, tilt);
    }

    /// A copy of the bundled template `name` placed at `position` facing `rotation`, named "Car",
    /// made the way a scene file places it. Fails the test when the template has problems.
    GameObject& car(const std::string& name, Vector3 position, Quaternion rotation = Quaternion::kIdentity) {
        auto files = std::make_shared<MemoryContentFiles>();
        files->put("materials.json", content_file("materials.json"));
        files->put("templates/" + name + ".json", content_file("templates/" + name + ".json"));
        const Vector3 e = rotation.euler_angles();
        std::ostringstream scene;
        scene << R"({"objects": [{"template": ")" << name << R"(", "name": "Car", "position": [)"
              << position.x << ", " << position.y << ", " << position.z << R"(], "rotation": [)" << e.x
              << ", " << e.y << ", " << e.z << "]}]}";
        files->put("scenes/garage bay.json", scene.str());
        FileSceneSource source(files);
        ProblemList problems;
        {
            auto scope = t.world.build_scope();
            problems = source.build_into(t.world, "garage bay");
        }
        EXPECT_TRUE(problems.lines().empty()) << ::testing::PrintToString(problems.lines());
        GameObject* made = nullptr;
        for (GameObject* root : t.world.scene_roots())
            if (root->name() == "Car") made = root;
        if (!made) throw std::runtime_error("the car template " + name + " did not load");
        return *made;
    }

    /// Runs frames of 0.02 s real time until `seconds` of game time have passed at the current
    /// time scale.
    void play(float seconds) {
        const float frame_game = 0.02f * t.world.time_scale();
        const int count = static_cast<int>(std::lround(seconds / frame_game));
        t.frames(count, 0.02f);
    }
    /// Holds the player's throttle and steering axes and the handbrake from the next frame on.
    void hold(float throttle, float steer = 0.0f, bool handbrake = false) {
        input.set_axis("Vertical", throttle);
        input.set_axis("Horizontal", steer);
        if (handbrake)
            input.press_button("Jump");
        else
            input.release_button("Jump");
    }
};

/// The car's controller (fails the test when there is none).
inline VehicleController& controller_of(GameObject& car) {
    auto* controller = car.get_component<VehicleController>();
    if (!controller) throw std::runtime_error("no VehicleController on " + car.name());
    return *controller;
}

/// Heading of `object` seen from above: degrees from +z toward +x.
inline float yaw_of(const GameObject& object) {
    const Vector3 f = object.forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

}  // namespace hw::testing

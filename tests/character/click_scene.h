#pragma once
// A scene for click-to-move: clickable ground, a box on the camera's way to a target point, the
// main camera, and a character standing at the origin.

#include <cmath>
#include <functional>
#include <string>

#include "on_foot_test_world.h"
#include "platform/math/mathf.h"

namespace hw::testing {

inline const Vector3 kCameraAt{0.0f, 10.0f, -10.0f};
inline const Vector3 kTarget{4.0f, 0.0f, 10.0f};         // on the clickable ground
inline const Vector3 kBlocker{2.0f, 5.0f, 0.0f};         // halfway along the camera's ray to kTarget
inline const Vector3 kBlockerEntry{1.9f, 5.25f, -0.5f};  // where that ray enters the 1-unit blocker

/// Heading from `from` to `to` in degrees, 0 along +z.
inline float heading(Vector3 from, Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * kRadToDeg;
}

/// Clickable ground (tag "Walkable"), a 1-unit box at kBlocker tagged `blocker_tag`, the main
/// camera at kCameraAt (unless left out), and a character standing at the origin after landing.
template <class C>
struct ClickScene {
    OnFootWorld w;
    Camera* camera = nullptr;
    Hero<C> hero;

    explicit ClickScene(const std::string& blocker_tag, const std::function<void(C&)>& setup,
                        bool with_camera = true)
        : hero(build(blocker_tag, setup, with_camera)) {
        w.steps(25);
    }
    /// Builds the scene's objects (called once, by the constructor).
    Hero<C> build(const std::string& blocker_tag, const std::function<void(C&)>& setup, bool with_camera) {
        w.mesh_ground("Ground", 0.0f, {}, 30.0f, "Walkable");
        w.box("Blocker", kBlocker, Vector3::kOne, blocker_tag);
        if (with_camera) camera = &w.main_camera_at(kCameraAt, {0.0f, 0.0f, 5.0f});
        return w.hero<C>({0.0f, 0.1f, 0.0f}, setup);
    }
    /// Where `point` shows on the screen.
    Vector2 pixel_of(Vector3 point) const {
        const Vector3 screen = camera->world_to_screen_point(point);
        return {screen.x, screen.y};
    }
    /// Holds the left mouse button over `point` for one frame.
    void click(Vector3 point) {
        w.input.set_mouse_position(pixel_of(point));
        w.input.press_mouse_button(0);
        w.steps(1);
        w.input.release_mouse_button(0);
    }
};

}  // namespace hw::testing

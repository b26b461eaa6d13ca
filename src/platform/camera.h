#pragma once
// The view into the scene: a perspective camera on a scene object, and the scene's main camera
// (the first active camera on an object tagged "MainCamera").

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include "platform/number_format.h"

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math/mathf.h"
#include "platform/math/ray.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/world.h"

namespace hw {

/// Tag of the object whose camera is the main camera.
inline constexpr std::string_view kMainCameraTag = "MainCamera";

/// A perspective camera looking along its object's forward (+z), its up the object's up. Screen
/// points are pixels with the origin at the bottom-left corner of a screen of screen_size().
/// Added with add_component<Camera>(); setters refuse bad values with a warning and keep the old one.
/// A camera not attached to an object (a bare copy) sits at the origin looking along +z.
class Camera final : public Component {
public:
    /// Vertical field of view, degrees.
    float field_of_view() const { return field_of_view_; }
    /// Sets the vertical field of view; must lie strictly between 0 and 180 degrees.
    bool set_field_of_view(float degrees) {
        if (degrees > 0.0f && degrees < 180.0f) {
            field_of_view_ = degrees;
            return true;
        }
        return refuse("field of view", degrees, "between 0 and 180 degrees");
    }
    /// Distance of the near clip plane, world units.
    float near_clip_plane() const { return near_; }
    /// Sets the near plane; must be greater than 0 and less than the far plane.
    bool set_near_clip_plane(float distance) {
        if (distance > 0.0f && distance < far_) {
            near_ = distance;
            return true;
        }
        return refuse("near clip plane", distance, "above 0 and below the far plane");
    }
    /// Distance of the far clip plane, world units.
    float far_clip_plane() const { return far_; }
    /// Sets the far plane; must be finite and greater than the near plane.
    bool set_far_clip_plane(float distance) {
        if (distance > near_ && std::isfinite(distance)) {
            far_ = distance;
            return true;
        }
        return refuse("far clip plane", distance, "finite and beyond the near plane");
    }
    /// Size of the screen the camera draws to, pixels (1280 x 720 until set).
    Vector2 screen_size() const { return screen_size_; }
    /// Sets the screen size; both sides must be finite and at least 1 pixel.
    bool set_screen_size(Vector2 pixels) {
        if (pixels.x >= 1.0f && pixels.y >= 1.0f && std::isfinite(pixels.x) && std::isfinite(pixels.y)) {
            screen_size_ = pixels;
            return true;
        }
        warn("Camera: screen size " + number_text(pixels.x) + " x " + number_text(pixels.y) +
             " refused (both sides must be finite and at least 1 pixel)");
        return false;
    }
    /// Width over height of the screen.
    float aspect() const { return screen_size_.x / screen_size_.y; }
    /// Draw order among the scene's cameras: lower depths are drawn first, later ones over them
    /// (cameras of the same depth in hierarchy order). 0 until set.
    float depth() const { return depth_; }
    /// Sets the draw order; must be finite.
    bool set_depth(float depth) {
        if (std::isfinite(depth)) {
            depth_ = depth;
            return true;
        }
        return refuse("depth", depth, "finite");
    }
    /// Whether the camera is switched on (a switched-off camera is never the main camera).
    bool enabled() const { return enabled_; }
    /// Switches the camera on or off.
    void set_enabled(bool enabled) { enabled_ = enabled; }

    /// The ray from the near plane through screen point `pixel` (pixels, origin bottom-left; the
    /// screen centre gives the camera's forward), unit direction in world space. A non-finite
    /// pixel is taken as the screen centre, with a warning.
    Ray screen_point_to_ray(Vector2 pixel) const {
        if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y)) {
            warn("Camera: screen point is not finite; using the screen centre");
            pixel = screen_size_ * 0.5f;
        }
        const float tan_half = std::tan(field_of_view_ * kDegToRad * 0.5f);
        const Vector3 local{(2.0f * pixel.x / screen_size_.x - 1.0f) * tan_half * aspect(),
                            (2.0f * pixel.y / screen_size_.y - 1.0f) * tan_half, 1.0f};
        const Vector3 through = eye_rotation() * local;
        return Ray{eye_position() + through * near_, through.normalized()};
    }

    /// Where world point `point` appears: x and y in screen pixels (origin bottom-left), z its
    /// depth along the camera's forward in world units. A point behind the camera has z < 0 and
    /// mirrored x and y; one on the camera's plane (z = 0) is projected from a depth of 1e-6.
    Vector3 world_to_screen_point(Vector3 point) const {
        const Vector3 local = eye_rotation().inverse() * (point - eye_position());
        const float depth = abs_value(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
        const float tan_half = std::tan(field_of_view_ * kDegToRad * 0.5f);
        return {(local.x / (depth * tan_half * aspect()) + 1.0f) * 0.5f * screen_size_.x,
                (local.y / (depth * tan_half) + 1.0f) * 0.5f * screen_size_.y, local.z};
    }

    /// A copy of the settings (lens, planes, screen size, switch).
    std::unique_ptr<Component> clone(const CloneContext&) const override {
        auto copy = std::make_unique<Camera>();
        copy->field_of_view_ = field_of_view_;
        copy->near_ = near_;
        copy->far_ = far_;
        copy->screen_size_ = screen_size_;
        copy->enabled_ = enabled_;
        copy->depth_ = depth_;
        return copy;
    }

private:
    bool attached() const { return handle_id().table != nullptr; }
    void warn(std::string_view text) const {
        if (attached()) world().log().warning(text);
    }
    bool refuse(std::string_view what, float value, std::string_view expected) const {
        warn("Camera: " + std::string(what) + " " + number_text(value) + " refused (must be " +
             std::string(expected) + ")");
        return false;
    }
    static std::string number_text(float value) { return format_number(value); }
    Vector3 eye_position() const { return attached() ? game_object().position() : Vector3::kZero; }
    Quaternion eye_rotation() const { return attached() ? game_object().rotation() : Quaternion::kIdentity; }

    float field_of_view_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Vector2 screen_size_{1280.0f, 720.0f};
    bool enabled_ = true;
    float depth_ = 0.0f;
};

/// The scene's main camera: the first switched-on camera on an active object tagged
/// "MainCamera", in creation order; nullptr when there is none. Looked up on every call.
inline Camera* main_camera(World& world) {
    for (GameObject* object : world.find_all_with_tag(kMainCameraTag))
        for (Camera* camera : object->get_components<Camera>())
            if (camera->enabled()) return camera;
    return nullptr;
}

}  // namespace hw

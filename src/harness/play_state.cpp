// The game's state as JSON for whoever watches it play.

#include "harness/play_state.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/ui/ui_service.h"
#include "harness/course_objects.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/script.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace hw {

namespace {

using nlohmann::json;

/// Compass degrees 0..360 of a direction seen from above: 0 along +z, 90 along +x.
double yaw_of(Vector3 direction) {
    // A vertical direction has no compass heading, so it reports 0. The test also catches a
    // negative zero z, for which atan2 would give 180.
    if (direction.x == 0.0f && direction.z == 0.0f) return 0.0;
    // Passing x before z measures the angle from +z towards +x: (1, 0, 0) gives 90, while (-1, 0,
    // 0) gives -90, which the next step turns into 270.
    double degrees = std::atan2(direction.x, direction.z) * 180.0 / std::numbers::pi;
    if (degrees < 0.0) degrees += 360.0;
    return degrees;
}

/// Degrees below the horizon of a direction (negative looking up).
double pitch_of(Vector3 direction) {
    const double flat = std::sqrt(static_cast<double>(direction.x) * direction.x +
                                  static_cast<double>(direction.z) * direction.z);
    // The angle comes from the ratio of height to flat length, so the direction need not be
    // normalised. With y = -1 and flat = 1, atan2 gives -45 and the sign flip makes it 45, looking
    // down.
    return -std::atan2(static_cast<double>(direction.y), flat) * 180.0 / std::numbers::pi;
}

// Walks from the object up to its root; a single ancestor without a RectTransform is enough to
// rule it out.
bool on_screen_canvas(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->parent())
        if (!at->get_component<RectTransform>()) return false;
    return true;
}

/// The first text on `object` or below it, depth first.
const Text* first_text(const GameObject& object) {
    // The object's own text wins over those below it, and neither activity nor an empty string is
    // checked here.
    if (const Text* text = object.get_component<Text>()) return text;
    for (const GameObject* child : object.children())
        if (child)
            if (const Text* text = first_text(*child)) return text;
    return nullptr;
}

// Screen y grows upwards and window y downwards, so the top edge is y + height: a rect at y 10
// with height 20 has its top-left corner taken at 30. Mapping both corners, rather than the size,
// lets the width and height follow the mapping's scale.
json window_rect(const ScreenRect& rect, const view::ScreenMapping& mapping) {
    const Vector2 top_left = mapping.screen_to_window({rect.x, rect.y + rect.height});
    const Vector2 bottom_right = mapping.screen_to_window({rect.x + rect.width, rect.y});
    return {{"x", top_left.x},
            {"y", top_left.y},
            {"width", bottom_right.x - top_left.x},
            {"height", bottom_right.y - top_left.y}};
}

bool carries(const GameObject& object, std::string_view script_class) {
    for (const Script* script : object.get_components<Script>())
        if (script->script_type().name == script_class) return true;
    return false;
}

// Objects about to be removed or inactive are passed over, so the first usable one in the world's
// order is taken, or null when none is left.
GameObject* player_object(World& world) {
    for (GameObject* object : world.find_all_with_tag("Player"))
        if (object && !object->removal_pending() && object->active_in_hierarchy()) return object;
    return nullptr;
}

json position_of(const GameObject& object) {
    const Vector3 at = object.position();
    return {{"x", at.x}, {"y", at.y}, {"z", at.z}};
}

std::string_view role_name(CourseRole role) {
    switch (role) {
        case CourseRole::kStart:
            return "start";
        case CourseRole::kCheckpoint:
            return "checkpoint";
        case CourseRole::kFinish:
            return "finish";
        case CourseRole::kNone:
            break;
    }
    // Reached for kNone. Without a default case, compilers can warn when a new role is not handled
    // above.
    return "";
}

}  // namespace

std::string play_state_json(World& world, const view::ScreenMapping& mapping,
                            const std::vector<ScreenControl>& controls) {
    json state;
    state["scene"] = world.scene_name();
    state["time_scale"] = world.time_scale();
    state["coins"] = world.prefs().get_int("AllScore");

    // Set to null first so that the key is present even when there is no main camera; player and
    // target below work the same way.
    state["camera"] = nullptr;
    if (Camera* camera = main_camera(world)) {
        const Vector3 forward = camera->game_object().forward();
        state["camera"] = {{"yaw", yaw_of(forward)}, {"pitch", pitch_of(forward)}};
    }

    state["player"] = nullptr;
    state["target"] = nullptr;
    if (GameObject* player = player_object(world)) {
        json described = position_of(*player);
        // The script on the object itself decides the kind; children are not searched, and
        // anything without it counts as a character.
        described["kind"] = carries(*player, "VehicleController") ? "car" : "character";
        described["path"] = player->path();
        described["heading"] = yaw_of(player->forward());
        state["player"] = described;
        // Distance is measured from the player, so without a player there is no target either. A
        // player with no course object left keeps the null target.
        if (GameObject* next = nearest_course_object(world, player->position())) {
            json target = position_of(*next);
            target["path"] = next->path();
            target["role"] = role_name(course_role(*next));
            state["target"] = target;
        }
    }

    // Stays an empty array, not null, when the world has no UI service.
    json buttons = json::array();
    if (const UiService* ui = world.service<UiService>()) {
        for (Button* button : ui->buttons_in_draw_order()) {
            const GameObject& object = button->game_object();
            const RectTransform* rect = object.get_component<RectTransform>();
            // The rect test comes first because the rectangle is read below, and the walk up the
            // parents comes last, so it runs only for buttons that passed the rest.
            if (!rect || !button->interactable() || !object.active_in_hierarchy() ||
                !on_screen_canvas(object))
                continue;
            json entry = window_rect(rect->screen_rect(), mapping);
            entry["path"] = object.path();
            const Text* label = first_text(object);
            entry["label"] = label ? label->text() : std::string();
            buttons.push_back(std::move(entry));
        }
    }
    state["buttons"] = std::move(buttons);

    // Unlike the buttons, these are not filtered: whatever the caller passes is listed, in its
    // order.
    json shown = json::array();
    for (const ScreenControl& control : controls) {
        json entry = window_rect(control.rect, mapping);
        entry["name"] = control.name;
        shown.push_back(std::move(entry));
    }
    state["controls"] = std::move(shown);
    return state.dump();
}

}  // namespace hw

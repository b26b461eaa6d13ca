// Switching a scene from its keyboard-and-mouse controls to its touch controls, and the touch
// driving controls.

#include "engine/window/touch_layout.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/rect_layout.h"
#include "platform/game_object.h"
#include "platform/script.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hw::window {

namespace {

/// Desktop control classes and their touch variants.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kTouchVariants{{
    {"SimpleRpgPlayerController", "MobileSimpleRpgPlayerController"},
    {"SimpleRpgCamera", "MobileSimpleRpgCamera"},
}};

constexpr const char* kPadName = "Touch drive";
constexpr int kUiLayer = 5;
constexpr Vector2 kReferenceScreen{1280.0f, 720.0f};

// Compares the exact class name of the object's own scripts; a script of a derived class does not
// match, and children are not looked at.
bool carries(const GameObject& object, std::string_view script_class) {
    for (const Script* script : object.get_components<Script>())
        if (script->script_type().name == script_class) return true;
    return false;
}

// Goes on below a match, so nested carriers are found as well, parents before their children. It
// does not test whether an object is active, which matters because the touch variants start
// switched off.
void collect(GameObject& object, std::string_view script_class, std::vector<GameObject*>& out) {
    if (carries(object, script_class)) out.push_back(&object);
    for (GameObject* child : object.children())
        collect(*child, script_class, out);
}

bool holds_script(GameObject& object, std::string_view script_class) {
    if (carries(object, script_class)) return true;
    for (GameObject* child : object.children())
        if (child && holds_script(*child, script_class)) return true;
    return false;
}

void append(std::string& list, const std::string& path) {
    list += (list.empty() ? "" : ", ") + path;
}

/// One control: a translucent face with its name on it, anchored to its corner of the screen
/// (steering bottom-left, pedals bottom-right) so it stays under the thumbs at any shape.
void add_control(GameObject& pad, const TouchHoldZone& zone, World& world) {
    GameObject& face = world.create_object(zone.name);
    face.set_layer(kUiLayer);
    face.set_parent(&pad, false);
    auto& rect = face.add_component<RectTransform>();
    // The half of the reference screen a zone starts in picks its corner: "Accelerate" at x 1110
    // is past 640 and hangs on the right, "Left" at 30 on the left.
    const bool right = zone.rect.x > kReferenceScreen.x * 0.5f;
    const Vector2 corner{right ? 1.0f : 0.0f, 0.0f};
    rect.set_anchors(corner, corner);
    rect.set_pivot(corner);
    rect.set_size({zone.rect.width, zone.rect.height});
    // A right-hand control is placed by its right edge, measured from the screen's right side:
    // "Accelerate" gives 1110 + 140 - 1280 = -30 and "Brake" gives -190. The pivot lies in the
    // same corner, so these offsets hold at any screen width.
    const float x = right ? zone.rect.x + zone.rect.width - kReferenceScreen.x : zone.rect.x;
    rect.set_anchored_position({x, zone.rect.y});
    face.add_component<Image>().set_color(Color{0.9f, 0.92f, 0.95f, 0.28f});
    GameObject& label = world.create_object("Label");
    label.set_layer(kUiLayer);
    label.set_parent(&face, false);
    auto& label_rect = label.add_component<RectTransform>();
    label_rect.set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
    label_rect.set_size({0.0f, 0.0f});
    auto& text = label.add_component<Text>(zone.name);
    text.set_font_size(26);
}

/// True when `object` or one below it is a shown full-screen panel's backdrop.
bool shows_full_screen_panel(const GameObject& object) {
    // A hidden object hides everything below it, so the whole branch can be skipped.
    if (!object.active_in_hierarchy()) return false;
    if (is_full_screen_backdrop(object)) return true;
    for (const GameObject* child : object.children())
        if (child && shows_full_screen_panel(*child)) return true;
    return false;
}

}  // namespace

std::string use_touch_layout(World& world) {
    std::string on, off;
    for (const auto& [desktop_class, touch_class] : kTouchVariants) {
        std::vector<GameObject*> desktop, touch;
        for (GameObject* root : world.scene_roots()) {
            collect(*root, desktop_class, desktop);
            collect(*root, touch_class, touch);
        }
        // Both halves of a pair are needed. Switching off a desktop control that has no touch
        // variant would leave the player without one.
        if (desktop.empty() || touch.empty()) continue;
        for (GameObject* object : touch) {
            // An object counts as active in the scene only when all its parents are, so the walk
            // goes up to the root. Other objects in a group switched on this way appear too,
            // unless they are switched off themselves.
            for (GameObject* at = object; at; at = at->parent())
                if (!at->active_self()) at->set_active(true);
            append(on, object->path());
        }
        for (GameObject* object : desktop) {
            if (object->active_self()) object->set_active(false);
            append(off, object->path());
        }
    }
    // Both lists are filled in the same pass, so an empty `on` means that no pair was found and
    // nothing was changed.
    if (on.empty()) return {};
    return "touch controls: " + on + " on; " + off + " off";
}

const std::array<TouchHoldZone, 4>& TouchDrivePad::layout() {
    // The names also serve as object names: add_control() creates each face under its name and
    // update() finds it again by that name, so they must stay unique.
    static const std::array<TouchHoldZone, 4> kZones{{
        {"Left", {30.0f, 110.0f, 140.0f, 140.0f}, "Horizontal", -1.0f},
        {"Right", {190.0f, 110.0f, 140.0f, 140.0f}, "Horizontal", 1.0f},
        {"Brake", {950.0f, 110.0f, 140.0f, 140.0f}, "Vertical", -1.0f},
        {"Accelerate", {1110.0f, 110.0f, 140.0f, 140.0f}, "Vertical", 1.0f},
    }};
    return kZones;
}

bool player_car_present(World& world) {
    for (GameObject* object : world.find_all_with_tag("Player"))
        if (object && !object->removal_pending() && object->active_in_hierarchy() &&
            carries(*object, "VehicleController"))
            return true;
    return false;
}

std::string TouchDrivePad::scene_loaded(World& world) {
    // The previous pad belonged to the previous scene, so the old reference is dropped before
    // anything can return.
    root_ = {};
    shown_ = false;
    bool drives = false;
    // Switched-off objects count as well, and so does a `createCar` script whose car does not
    // exist yet. Whether a car is really there is left to update().
    for (GameObject* root : world.scene_roots())
        if (root && (holds_script(*root, "createCar") || holds_script(*root, "VehicleController")))
            drives = true;
    if (!drives) return {};
    GameObject& pad = world.create_object(kPadName);
    pad.set_layer(kUiLayer);
    auto& rect = pad.add_component<RectTransform>();
    rect.set_pivot({0.0f, 0.0f});
    rect.set_size(kReferenceScreen);
    pad.add_component<CanvasScaler>();
    for (const TouchHoldZone& zone : layout())
        add_control(pad, zone, world);
    // Starts hidden; update() shows it once a player car is active.
    pad.set_active(false);
    root_ = pad.ref();
    return "touch controls: the car's pedals and steering on the screen";
}

std::vector<TouchHoldZone> TouchDrivePad::update(World& world) {
    GameObject* pad = root_.get();
    bool panel = false;
    // Only interface roots are searched, and the pad itself is left out so that it cannot be taken
    // for a panel covering the screen and hide itself.
    for (GameObject* root : world.scene_roots())
        if (root && root != pad && root->get_component<RectTransform>() && shows_full_screen_panel(*root))
            panel = true;
    // The test for a null pad comes first because the later ones use it. Any failing condition
    // hides the controls and returns no zones, so a finger holds no axis in a paused game or under
    // a full-screen panel.
    const bool wanted =
        pad && !pad->removal_pending() && world.time_scale() > 0.0f && !panel && player_car_present(world);
    if (pad && pad->active_self() != wanted) pad->set_active(wanted);
    shown_ = wanted;
    if (!wanted) return {};
    std::vector<TouchHoldZone> zones;
    for (const TouchHoldZone& zone : layout()) {
        // The copy starts with the reference rectangle and takes the face's real place on the
        // screen when there is one, so the touch area follows the drawn control as the window
        // changes size.
        TouchHoldZone placed = zone;
        if (GameObject* face = pad->find_child(zone.name))
            if (const auto* rect = face->get_component<RectTransform>()) placed.rect = rect->screen_rect();
        zones.push_back(placed);
    }
    return zones;
}

}  // namespace hw::window

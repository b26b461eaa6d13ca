// Switching a scene from its keyboard-and-mouse controls to its touch controls.

#include "engine/window/touch_layout.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/script.h"

namespace hw::window {

namespace {

/// Desktop control classes and their touch variants.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kTouchVariants{{
    {"SimpleRpgPlayerController", "MobileSimpleRpgPlayerController"},
    {"SimpleRpgCamera", "MobileSimpleRpgCamera"},
}};

bool carries(const GameObject& object, std::string_view script_class) {
    for (const Script* script : object.get_components<Script>())
        if (script->script_type().name == script_class) return true;
    return false;
}

void collect(GameObject& object, std::string_view script_class, std::vector<GameObject*>& out) {
    if (carries(object, script_class)) out.push_back(&object);
    for (GameObject* child : object.children())
        collect(*child, script_class, out);
}

void append(std::string& list, const std::string& path) {
    list += (list.empty() ? "" : ", ") + path;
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
        if (desktop.empty() || touch.empty()) continue;
        for (GameObject* object : touch) {
            for (GameObject* at = object; at; at = at->parent())
                if (!at->active_self()) at->set_active(true);
            append(on, object->path());
        }
        for (GameObject* object : desktop) {
            if (object->active_self()) object->set_active(false);
            append(off, object->path());
        }
    }
    if (on.empty()) return {};
    return "touch controls: " + on + " on; " + off + " off";
}

}  // namespace hw::window

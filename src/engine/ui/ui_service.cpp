// Hit tests and button look-ups of the interface service.

#include "engine/ui/ui_service.h"

#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hw {

namespace {

void collect_buttons(const GameObject& object, std::vector<Button*>& out) {
    if (!object.active_in_hierarchy()) return;
    for (Button* button : object.get_components<Button>())
        out.push_back(button);
    for (const GameObject* child : object.children())
        collect_buttons(*child, out);
}

bool has_label(const GameObject& object, std::string_view label) {
    for (const Text* text : object.get_components_in_children<Text>())
        if (text->game_object().active_in_hierarchy() && text->text() == label) return true;
    return false;
}

}  // namespace

std::vector<Button*> UiService::buttons_in_draw_order() const {
    std::vector<Button*> found;
    for (const GameObject* root : world_.scene_roots())
        collect_buttons(*root, found);
    return found;
}

Button* UiService::click_at(Vector2 screen_point) {
    Button* topmost = nullptr;
    for (Button* button : buttons_in_draw_order()) {
        if (!button->interactable()) continue;
        const RectTransform* rect = button->game_object().get_component<RectTransform>();
        if (rect && rect->contains(screen_point)) topmost = button;
    }
    if (topmost) topmost->click();
    return topmost;
}

Button* UiService::find_button(std::string_view path_or_label) const {
    if (path_or_label.empty()) return nullptr;
    if (GameObject* object = world_.find(path_or_label))
        if (Button* button = object->get_component<Button>()) return button;
    for (Button* button : buttons_in_draw_order())
        if (has_label(button->game_object(), path_or_label)) return button;
    return nullptr;
}

bool UiService::click(std::string_view path_or_label) {
    Button* button = find_button(path_or_label);
    if (!button) {
        world_.log().warning("click: no active button \"" + std::string(path_or_label) + "\"");
        return false;
    }
    if (button->click()) return true;
    world_.log().warning("click: button \"" + button->game_object().path() + "\" is not interactable");
    return false;
}

}  // namespace hw

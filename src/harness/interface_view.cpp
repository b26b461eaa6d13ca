// What the player sees of the interface.

#include "harness/interface_view.h"

#include <cctype>
#include <cstdio>
#include <functional>

#include "platform/stamped_objects.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hw {

namespace {

// Tries every start position and lowercases only the name, since kWord is already lowercase:
// "DailyNotice" matches at start 5.
bool name_mentions_notice(const std::string& name) {
    static constexpr std::string_view kWord = "notice";
    if (name.size() < kWord.size()) return false;
    for (std::size_t start = 0; start + kWord.size() <= name.size(); ++start) {
        bool match = true;
        // std::tolower is undefined for negative values, so each char goes through unsigned char
        // first.
        for (std::size_t i = 0; i < kWord.size() && match; ++i)
            match = std::tolower(static_cast<unsigned char>(name[start + i])) == kWord[i];
        if (match) return true;
    }
    return false;
}

// Depth first, each object before its children. An object that is inactive or being removed cuts
// off its whole subtree.
void walk_active(World& world, const std::function<void(GameObject&)>& visit) {
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        if (!object.active_in_hierarchy() || object.removal_pending()) return;
        visit(object);
        for (GameObject* child : object.children())
            if (child) walk(*child);
    };
    for (GameObject* root : world.scene_roots())
        if (root) walk(*root);
}

/// Every panel of `world` not being removed, active or not, found again only after its hierarchy
/// changed (the narrator looks whenever something was switched).
const std::vector<GameObject*>& panels_of(World& world) {
    thread_local StampedObjects list;
    return stamped_objects(world, list, [](const GameObject& object) { return is_panel(object); });
}

// The climb starts at the object itself, so a Text on the button's own object counts as inside.
bool inside_button(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->parent())
        if (at->get_component<Button>()) return true;
    return false;
}

}  // namespace

bool is_canvas_root(const GameObject& object) {
    return object.parent() == nullptr &&
           (object.layer() == kInterfaceLayer || object.get_component<RectTransform>() != nullptr);
}

// The name test comes first, so a notice counts at any depth, even when it is itself a button or
// label.
bool is_panel(const GameObject& object) {
    if (name_mentions_notice(object.name())) return true;
    int depth = 0;
    const GameObject* root = &object;
    // Climbs to the root counting the steps: in "Canvas/Menu/Play", Play has depth 2 and may still
    // be a panel, while a child of Play has depth 3 and is refused.
    while (root->parent()) {
        root = root->parent();
        ++depth;
    }
    if (depth > kPanelDepth || !is_canvas_root(*root)) return false;
    if (depth == 0) return true;
    return !object.get_component<Button>() && !object.get_component<Text>() &&
           !object.get_component<Slider>();
}

std::vector<std::string> visible_panels(World& world) {
    std::vector<std::string> paths;
    // The list holds inactive panels too, so activity has to be tested on each call.
    for (GameObject* panel : panels_of(world))
        if (panel->active_in_hierarchy()) paths.push_back(panel->path());
    return paths;
}

std::vector<ButtonView> active_buttons(World& world) {
    std::vector<ButtonView> buttons;
    walk_active(world, [&](GameObject& object) {
        const Button* button = object.get_component<Button>();
        if (!button) return;
        ButtonView view;
        view.path = object.path();
        if (const Text* text = object.get_component_in_children<Text>()) view.label = text->text();
        view.interactable = button->interactable();
        buttons.push_back(std::move(view));
    });
    return buttons;
}

Button* find_clickable_button(World& world, std::string_view label) {
    Button* found = nullptr;
    walk_active(world, [&](GameObject& object) {
        // The walk cannot be stopped from inside a visit, so later visits return at once and the
        // first match stays.
        if (found) return;
        Button* button = object.get_component<Button>();
        if (!button || !button->interactable()) return;
        // Looks at each Text on or below the button, not only the first: a button whose "Play"
        // text is switched off while "Resume" shows is found by "Resume".
        for (const Text* text : object.get_components_in_children<Text>())
            if (text->game_object().active_in_hierarchy() && text->text() == label) {
                found = button;
                return;
            }
    });
    return found;
}

std::vector<LabelView> visible_labels(World& world) {
    std::vector<LabelView> labels;
    walk_active(world, [&](GameObject& object) {
        if (inside_button(object)) return;
        for (const Text* text : object.get_components<Text>())
            labels.push_back({object.path(), text->text()});
    });
    return labels;
}

std::string format_number(double value) {
    // "%g" keeps six significant digits: 0.05f widened to double still prints "0.05", but 1234567
    // prints "1.23457e+06".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

}  // namespace hw

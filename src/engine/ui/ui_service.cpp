// Hit tests and button look-ups of the interface service.

#include "engine/ui/ui_service.h"

#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hw {

namespace {

// Finds the control under a point or behind a name and turns pointer events into clicks and slider
// drags. The collectors walk the scene depth first and cut off inactive subtrees, so their lists
// run from bottom to top and the last match wins a hit test. A press is remembered in references
// that later moves update and the release or a cancel clears.
void collect_buttons(const GameObject& object, std::vector<Button*>& out) {
    if (!object.active_in_hierarchy()) return;
    for (Button* button : object.get_components<Button>())
        out.push_back(button);
    for (const GameObject* child : object.children())
        collect_buttons(*child, out);
}

void collect_controls(const GameObject& object, std::vector<Component*>& out) {
    if (!object.active_in_hierarchy()) return;
    for (Button* button : object.get_components<Button>())
        out.push_back(button);
    // Sliders come after the buttons of the same object, so a slider there wins over a button
    // sharing its rectangle.
    for (Slider* slider : object.get_components<Slider>())
        out.push_back(slider);
    for (const GameObject* child : object.children())
        collect_controls(*child, out);
}

/// Sets `slider` to the value under `screen_point` along its rectangle, left end to right end.
void drag_to(Slider& slider, Vector2 screen_point) {
    const RectTransform* rect = slider.game_object().get_component<RectTransform>();
    if (!rect) return;
    const ScreenRect area = rect->screen_rect();
    // Written as a negated test so that a NaN width is turned away along with zero, before the
    // division.
    if (!(area.width > 0.0f)) return;
    // With the left edge at 100 and a width of 200, x = 150 gives 0.25. Points past either end are
    // clamped by the setter.
    slider.set_normalized_value((screen_point.x - area.x) / area.width);
}

bool has_label(const GameObject& object, std::string_view label) {
    // A label on a hidden child does not count, even when the button itself is active.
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
        // A disabled button is passed over, so an enabled one beneath it can take the click.
        if (!button->interactable()) continue;
        const RectTransform* rect = button->game_object().get_component<RectTransform>();
        if (rect && rect->contains(screen_point)) topmost = button;
    }
    if (topmost) topmost->click();
    return topmost;
}

UiService::Hit UiService::topmost_at(Vector2 screen_point) const {
    std::vector<Component*> controls;
    for (const GameObject* root : world_.scene_roots())
        collect_controls(*root, controls);
    Hit hit;
    for (Component* control : controls) {
        const RectTransform* rect = control->game_object().get_component<RectTransform>();
        if (!rect || !rect->contains(screen_point)) continue;
        if (auto* button = dynamic_cast<Button*>(control)) {
            // A disabled button leaves the earlier hit standing. Each assignment fills one member
            // and nulls the other, so a hit never names both a button and a slider.
            if (button->interactable()) hit = {button, nullptr};
        } else if (auto* slider = dynamic_cast<Slider*>(control)) {
            hit = {nullptr, slider};
        }
    }
    return hit;
}

void UiService::pointer_moved(Vector2 screen_point) {
    const Hit hit = topmost_at(screen_point);
    hovered_ = hit.button;
    // Recomputed on each move while a button is pressed: sliding off it hides the press, and
    // coming back restores it.
    if (Button* pressed = pressed_.get()) pressed_inside_ = hit.button == pressed;
    // The drag does not depend on the hit, so the slider keeps following a pointer that has left
    // its rectangle.
    if (Slider* slider = dragged_.get()) drag_to(*slider, screen_point);
}

void UiService::pointer_down(Vector2 screen_point) {
    const Hit hit = topmost_at(screen_point);
    hovered_ = hit.button;
    // A miss stores null here and in dragged_, replacing whatever an earlier press left behind.
    pressed_ = hit.button;
    pressed_inside_ = hit.button != nullptr;
    dragged_ = hit.slider;
    if (hit.slider) drag_to(*hit.slider, screen_point);
}

Button* UiService::pointer_up(Vector2 screen_point) {
    const Hit hit = topmost_at(screen_point);
    Button* pressed = pressed_.get();
    if (Slider* slider = dragged_.get()) drag_to(*slider, screen_point);
    // The press is cleared before click() runs, so code reached from the click already sees the
    // pointer as released. The local `pressed` keeps the button for the comparison below.
    pressed_ = nullptr;
    dragged_ = nullptr;
    pressed_inside_ = false;
    hovered_ = hit.button;
    if (!pressed || hit.button != pressed) return nullptr;
    return pressed->click() ? pressed : nullptr;
}

void UiService::pointer_cancelled() {
    hovered_ = nullptr;
    pressed_ = nullptr;
    dragged_ = nullptr;
    pressed_inside_ = false;
}

Button* UiService::pressed_button() const {
    return pressed_inside_ ? pressed_.get() : nullptr;
}

Button* UiService::find_button(std::string_view path_or_label) const {
    if (path_or_label.empty()) return nullptr;
    // A path or name match takes precedence, but an object without a Button falls through to the
    // label search.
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
    // The two failures get different warnings: nothing found above, found but not fired below.
    if (button->click()) return true;
    world_.log().warning("click: button \"" + button->game_object().path() + "\" is not interactable");
    return false;
}

}  // namespace hw

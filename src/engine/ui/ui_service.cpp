// Hit tests and button look-ups of the interface service.

#include "engine/ui/ui_service.h"

#include <cmath>
#include <string>

#include "engine/input/input_service.h"

#include "engine/ui/rect_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace hw {

namespace {

// Walks depth first, adding an object's own buttons before its children's, so `out` ends up in
// draw order. An inactive object ends the walk for its whole branch.
void collect_buttons(const GameObject& object, std::vector<Button*>& out) {
    if (!object.active_in_hierarchy()) return;
    for (Button* button : object.get_components<Button>())
        out.push_back(button);
    for (const GameObject* child : object.children())
        collect_buttons(*child, out);
}

/// Controls in draw order; a shown full-screen backdrop enters as its Image, which hides what
/// came before it from the pointer.
void collect_controls(const GameObject& object, std::vector<Component*>& out) {
    if (!object.active_in_hierarchy()) return;
    // The backdrop goes in ahead of this object's own buttons and sliders, so it hides what was
    // collected earlier but not the controls on or below itself.
    if (is_full_screen_backdrop(object)) out.push_back(object.get_component<Image>());
    for (Button* button : object.get_components<Button>())
        out.push_back(button);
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
    // Written as a negated test so that a NaN width is turned away along with zero and negative
    // ones, before the division.
    if (!(area.width > 0.0f)) return;
    // Only x counts. With the rectangle at x 100 and 200 wide, a point at x 150 gives 0.25; a
    // point beyond either end gives a value outside 0..1.
    slider.set_normalized_value((screen_point.x - area.x) / area.width);
}

bool has_label(const GameObject& object, std::string_view label) {
    for (const Text* text : object.get_components_in_children<Text>())
        if (text->game_object().active_in_hierarchy() && text->text() == label) return true;
    return false;
}

}  // namespace

UiScreen UiService::screen() const {
    UiScreen screen = screen_;
    // Until set_screen_size() is called, only the size comes from the input settings; the safe
    // area, reference size and CSS scale are still those of `screen_`.
    if (!screen_set_)
        if (const auto* input = dynamic_cast<const InputService*>(world_.service<Input>()))
            screen.size = input->settings().screen_size;
    return screen;
}

void UiService::set_screen_size(Vector2 pixels) {
    // Each side is checked on its own: NaN, infinity or anything below 1 becomes 1, so later
    // layout never gets an empty screen.
    const auto side = [](float v) { return std::isfinite(v) && v >= 1.0f ? v : 1.0f; };
    screen_.size = Vector2{side(pixels.x), side(pixels.y)};
    screen_set_ = true;
}

void UiService::set_safe_area(ScreenInsets insets) {
    const auto edge = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
    screen_.safe = ScreenInsets{edge(insets.left), edge(insets.right), edge(insets.bottom), edge(insets.top)};
}

void UiService::set_css_scale(float scale) {
    // An unusable scale is ignored and the previous one stays, unlike the size and insets, which
    // are replaced by a fallback.
    if (std::isfinite(scale) && scale > 0.0f) screen_.css_scale = scale;
}

std::vector<Button*> UiService::buttons_in_draw_order() const {
    std::vector<Button*> found;
    for (const GameObject* root : world_.scene_roots())
        collect_buttons(*root, found);
    return found;
}

Button* UiService::click_at(Vector2 screen_point) {
    Button* topmost = topmost_at(screen_point).button;
    if (topmost) topmost->click();
    return topmost;
}

// Goes through the controls from bottom to top and lets each match overwrite the last, so what
// remains is the topmost. At most one field of the result is set.
UiService::Hit UiService::topmost_at(Vector2 screen_point) const {
    std::vector<Component*> controls;
    for (const GameObject* root : world_.scene_roots())
        collect_controls(*root, controls);
    Hit hit;
    for (Component* control : controls) {
        const RectTransform* rect = control->game_object().get_component<RectTransform>();
        if (!rect || !rect->contains(screen_point)) continue;
        if (auto* button = dynamic_cast<Button*>(control)) {
            // A button that is not interactable leaves `hit` alone, so an interactable control
            // underneath it still receives the pointer.
            if (button->interactable()) hit = {button, nullptr};
        } else if (dynamic_cast<Image*>(control)) {
            // The backdrop wipes out whatever was hit below it. A button, then a backdrop, then no
            // further match gives an empty hit.
            hit = {};
        } else if (auto* slider = dynamic_cast<Slider*>(control)) {
            hit = {nullptr, slider};
        }
    }
    return hit;
}

void UiService::pointer_moved(Vector2 screen_point) {
    const Hit hit = topmost_at(screen_point);
    hovered_ = hit.button;
    // Sliding off the pressed button only clears the flag; `pressed_` is kept, so sliding back on
    // shows it as pressed again.
    if (Button* pressed = pressed_.get()) pressed_inside_ = hit.button == pressed;
    // Follows the slider taken at pointer_down(), not the one under the pointer, so a drag goes on
    // outside the slider's rectangle.
    if (Slider* slider = dragged_.get()) drag_to(*slider, screen_point);
}

// Overwrites all the pointer state, so a press on empty space also drops an earlier press or drag.
void UiService::pointer_down(Vector2 screen_point) {
    const Hit hit = topmost_at(screen_point);
    hovered_ = hit.button;
    pressed_ = hit.button;
    pressed_inside_ = hit.button != nullptr;
    dragged_ = hit.slider;
    if (hit.slider) drag_to(*hit.slider, screen_point);
}

Button* UiService::pointer_up(Vector2 screen_point) {
    const Hit hit = topmost_at(screen_point);
    Button* pressed = pressed_.get();
    if (Slider* slider = dragged_.get()) drag_to(*slider, screen_point);
    // The state is cleared before click() runs, so whatever the click sets off already finds
    // nothing pressed or dragged. `pressed` holds the button for the comparison below.
    pressed_ = nullptr;
    dragged_ = nullptr;
    pressed_inside_ = false;
    hovered_ = hit.button;
    if (!pressed || hit.button != pressed) return nullptr;
    return pressed->click() ? pressed : nullptr;
}

// A dragged slider keeps the value it last took; nothing is put back.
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
    // Without this, an empty string would match the first button that has an active Text with no
    // text.
    if (path_or_label.empty()) return nullptr;
    // A path or name wins over a label. An object found without a Button does not end the search;
    // the labels are tried next.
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

#pragma once
// What the player sees of the interface: shown panels, clickable buttons and their labels, texts.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/button.h"
#include "platform/world.h"

namespace hw {

/// The physics layer interface objects live on ("UI").
inline constexpr int kInterfaceLayer = 5;
/// Deepest level below a canvas root still counted as a panel (1: the canvas's children).
inline constexpr int kPanelDepth = 2;

/// True for a scene root that holds an interface: it carries a RectTransform or sits on the UI
/// layer.
bool is_canvas_root(const GameObject& object);
/// True for an object worth telling the player about when it is shown or hidden: a canvas root,
/// an object at most kPanelDepth below one that is not itself a button, a label or a slider, or
/// any object whose name holds "notice" (any case).
bool is_panel(const GameObject& object);
/// Paths of the panels that are active in the hierarchy, in draw order (roots in creation order,
/// each object before its children).
std::vector<std::string> visible_panels(World& world);

/// A button the player could click now.
struct ButtonView {
    std::string path;   ///< object path ("Canvas/Menu/Play")
    std::string label;  ///< the text on the button or below it, "" when it has none
    bool interactable = true;
};
/// Every button active in the hierarchy, in draw order.
std::vector<ButtonView> active_buttons(World& world);

/// The first button in draw order that is active in the hierarchy, interactable and shows exactly
/// `label` on an active Text on its object or below; nullptr when there is none.
Button* find_clickable_button(World& world, std::string_view label);

/// A text shown on the interface outside any button.
struct LabelView {
    std::string path;
    std::string text;
};
/// Every Text active in the hierarchy that is not part of a button, in draw order.
std::vector<LabelView> visible_labels(World& world);

/// `value` as the narration writes numbers: shortest form, no trailing zeros ("1", "0.05").
std::string format_number(double value);
/// The same for a float, so a float never reaches the exact shortest form of number_format.h.
inline std::string format_number(float value) {
    return format_number(static_cast<double>(value));
}

}  // namespace hw

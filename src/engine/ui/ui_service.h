#pragma once
// Clicks on the interface: hit tests by screen point and buttons found by path or label.

#include <string_view>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/ui/button.h"
#include "platform/world.h"

namespace hw {

/// The interface service: turns a click at a screen point, or a button named by the app or a
/// test, into Button::click(). Registered with install_ui(); lives as long as its world. Draw
/// order is the scene's hierarchy order (roots in creation order, each object before its
/// children, children in attach order): what comes later is drawn on top.
class UiService final : public WorldService {
public:
    /// A service for `world`, which must outlive it (the world owns it).
    explicit UiService(World& world) : world_(world) {}

    /// Clicks the topmost button that is active in the hierarchy, interactable and whose own
    /// RectTransform contains `screen_point` (pixels). Returns the button clicked, or nullptr
    /// when the point hits none.
    Button* click_at(Vector2 screen_point);
    /// Clicks the button found by `path_or_label`: an object path ("Canvas/Pause") or name whose
    /// object carries a Button, else the first button in draw order with a Text of exactly that
    /// text on its object or below. Returns true when the button fired; a warning is logged when
    /// no button was found or it did not fire (inactive or not interactable).
    bool click(std::string_view path_or_label);
    /// The button `click` would use, or nullptr.
    Button* find_button(std::string_view path_or_label) const;
    /// Every button of the scene's active objects in draw order.
    std::vector<Button*> buttons_in_draw_order() const;

private:
    World& world_;
};

}  // namespace hw
